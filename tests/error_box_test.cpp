// The error box: where the message lines go, the visible width, the covered fourth line,
// the switch from the graphics screen, the screen after the key, and the device errors.
#include "services/error_box.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "control_fixture.h"
#include "platform/bios_text.h"
#include "platform/dos.h"
#include "platform/video.h"

namespace {

// The box's frame is at row 1, column 20: interior row r is screen row r + 2, interior
// column c screen column c + 21.
constexpr int top = 2, left = 21, text_left = left + 3;

class ErrorBox : public ControlTest {
 protected:
  const ScreenShot& box() {
    EXPECT_EQ(fe_.shots.size(), 1u);
    return fe_.shots.at(0);
  }
  std::string message_row(int r) { return box().row(top + r).substr(text_left); }
};

TEST_F(ErrorBox, ThreeLinesFillRowsTwoToFourAndAFourthIsCovered) {
  fe_.pending_keys = {key_x};
  error_box("first %s\nsecond\nthird %d\nfourth", "line", 3);
  EXPECT_EQ(shown_error.last_error_message, "first line\nsecond\nthird 3\nfourth");
  EXPECT_EQ(box().row(top).substr(left + 13, 10), "Keystrelle");
  EXPECT_EQ(box().attr(top, left + 13), 0x47);
  EXPECT_EQ(box().row(top + 1).substr(left + 1, 6), "Error:");
  EXPECT_EQ(message_row(2).substr(0, 10), "first line");
  EXPECT_EQ(message_row(3).substr(0, 6), "second");
  EXPECT_EQ(message_row(4).substr(0, 7), "third 3");
  EXPECT_EQ(box().attr(top + 2, text_left), 0x4F);
  EXPECT_EQ(box().row(top + 5).substr(left, 27), " Press any key to resume...");
  EXPECT_EQ(box().attr(top + 5, left), 0x40);
  EXPECT_EQ(box().row(top + 5).find("fourth"), std::string::npos);
}

TEST_F(ErrorBox, LongLineShowsThirtyFiveCharactersThenGoesOnFromTheFortieth) {
  std::string line;
  for (int i = 0; i < 45; ++i) line += char(i < 26 ? 'A' + i : 'a' + i - 26);
  fe_.pending_keys = {key_x};
  error_box("%s", line.c_str());
  EXPECT_EQ(message_row(2), line.substr(0, 35) + "\xBA");  // then the frame
  EXPECT_EQ(message_row(3).substr(0, 6), line.substr(39, 6));
  for (char hidden : line.substr(35, 4))
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(message_row(r).find(hidden), std::string::npos);
}

TEST_F(ErrorBox, MessageIsCutAtNinetyNineCharacters) {
  fe_.pending_keys = {key_x};
  error_box("%s", std::string(150, 'x').c_str());
  EXPECT_EQ(shown_error.last_error_message, std::string(99, 'x'));
}

TEST_F(ErrorBox, GraphicsTypingScreenGivesWayToTextFirst) {
  set_video_mode(0x12);
  settings_record.screen_mode = 2;
  fe_.pending_keys = {key_x};
  error_box("Cannot go on");
  EXPECT_EQ(box().video_mode, 3);
  EXPECT_EQ(message_row(2).substr(0, 12), "Cannot go on");
  EXPECT_EQ(box().attr(0, 0), 0x00);  // the text screen was cleared to attribute 0
  EXPECT_EQ(get_video_config().mode, 3);
  EXPECT_EQ(settings_record.screen_mode, 1);
}

TEST_F(ErrorBox, AfterTheKeyTheScreenBeneathComesBack) {
  bios_put_cell(3, 30, 'Q', 0x1E);
  fe_.pending_keys = {key_x};
  error_box("gone after the key");
  EXPECT_EQ(machine.text.cells[3 * 80 + 30], 0x1E00 | 'Q');
  EXPECT_EQ(bios_get_cursor().row, 13);  // position (12, 1), then two line feeds
  EXPECT_EQ(bios_get_cursor().col, 0);
  EXPECT_TRUE(fe_.pending_keys.empty());
}

TEST_F(ErrorBox, DeviceErrorsShowTheirText) {
  struct {
    int code;
    const char* text;
  } cases[] = {{0, "DEVICE ERROR; Write Protected Disk"},
               {2, "DEVICE ERROR; Drive Not Ready"},
               {9, "DEVICE ERROR; Printer Out of Paper"},
               {12, "DEVICE ERROR; General Failure"},
               {13, "DEVICE ERROR; General Failure"}};  // no text of its own
  for (auto c : cases) {
    fe_.pending_keys = {key_x};
    device_error_handler(c.code);
    EXPECT_EQ(shown_error.last_error_message, c.text);
  }
}

TEST_F(ErrorBox, WriteToAReadOnlyFileSystemShowsTheDeviceErrorFirst) {
  set_device_error_handler(device_error_handler);
  fe_.pending_keys = {key_x};
  report_device_error(EROFS);
  EXPECT_EQ(shown_error.last_error_message, "DEVICE ERROR; Write Protected Disk");
  set_device_error_handler(nullptr);
}

}  // namespace
