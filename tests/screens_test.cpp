// The screens that frame a run: the title sequence and introduction, the exit prompt, the
// closing text with its extra page, and the print-out of the document file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "control/closing_text.h"
#include "control/exit_prompt.h"
#include "control/title_sequence.h"
#include "control_fixture.h"
#include "platform/dos.h"
#include "services/file_locations.h"
#include "state/program_paths.h"

namespace {

namespace fs = std::filesystem;

// Adds to the control fixture what printing needs: a PATH the tests may replace and the program's
// device error handler. Both outlive a test because they belong to the whole process, so TearDown
// puts PATH back and removes the handler before the base fixture is taken down.
class Screens : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    const char* path = std::getenv("PATH");
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    old_path_ = path ? path : "";
    set_device_error_handler(device_error_handler);
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    set_device_error_handler(nullptr);
    ControlTest::TearDown();
  }
  // A print spooler on PATH that keeps what it is given, or none at all.
  void fake_spooler(bool present) {
    // PATH is set to this folder alone, so a real lp on the machine is never found and nothing
    // reaches a printer. For the same reason the script has to call cat by its full path.
    fs::create_directories(dir_ / "bin");
    if (present) {
      std::string lp = (dir_ / "bin" / "lp").string();
      std::ofstream(lp) << "#!/bin/sh\n/bin/cat > '" << file("printed") << "'\n";
      // A file made by ofstream is not executable, and without this the fake lp could not be run.
      chmod(lp.c_str(), 0755);
    }
    setenv("PATH", (dir_ / "bin").c_str(), 1);
  }
  std::string old_path_;
};

// Fills the program's data at fixed offsets with the texts and positions, then checks two screens.
// The fake front end takes a shot each time a key is asked for, so two pending keys give two
// shots: the title pause and the introduction.
TEST_F(Screens, TitleSequenceShowsItsWindowsThenTheIntroduction) {
  put_text(0x21B4, "Keystrelle 1.0");
  put_word(0x220A, 2);
  put_word(0x220C, 3);
  put_text(0x220E, "Touch typing");
  put_word(0x220A + 36, 99);
  put_word(0x232A, 1);
  put_word(0x232C, 1);
  put_text(0x232E, "Lower right");
  put_word(0x232A + 42, 99);
  put_text(0x24A4, "left one");
  put_text(0x24BA, "left two");
  put_text(0x24D0, "left three");
  put_text(0x25C2, "middle");
  put_text(0x25CF, "box");
  put_text(0x25E3, "Press a key");
  put_text(0x24E6, " Welcome ");
  put_text(0x0059, "First line of the introduction");
  put_text(0x0059 + 61, "Second line");
  fe_.pending_keys = {key_space, key_x};
  show_title_sequence();

  ASSERT_EQ(fe_.shots.size(), 2u);
  const ScreenShot& t = fe_.shots[0];  // the pause: ended by the first key at once
  // The title's earlier pauses of 0.2, 0.4 and 0.9 s add up to 1.5 s. A shot before 1.8 s shows
  // that the long pause had only just begun when the key was asked for.
  EXPECT_GE(t.at_ms, 1500u);
  EXPECT_LT(t.at_ms, 1800u);
  EXPECT_EQ(t.attr(0, 0), 0x11);
  EXPECT_EQ(t.row(4).substr(51, 14), "Keystrelle 1.0");
  EXPECT_EQ(t.attr(4, 51), 0x70);
  EXPECT_EQ(t.attr(2, 5), 0x2F);
  EXPECT_EQ(t.row(5).substr(9, 12), "Touch typing");
  EXPECT_EQ(t.attr(5, 9), 0x20);
  EXPECT_EQ(t.row(18).substr(43, 11), "Lower right");
  EXPECT_EQ(t.row(19).substr(12, 8), "left one");
  EXPECT_EQ(t.attr(19, 12), 0x17);
  EXPECT_EQ(t.row(21).substr(12, 10), "left three");
  EXPECT_EQ(t.row(23).substr(14, 11), "Press a key");
  EXPECT_EQ(t.attr(23, 14), 0x1F);
  EXPECT_EQ(t.row(12).substr(56, 6), "middle");
  EXPECT_EQ(t.row(13).substr(54, 3), "box");

  const ScreenShot& i = fe_.shots[1];  // the introduction waits for another key
  EXPECT_EQ(i.row(0), std::string(80, '\xB0'));
  EXPECT_EQ(i.attr(0, 0), 0x70);
  EXPECT_EQ(i.row(1).substr(8, 1), "\xC9");
  EXPECT_EQ(i.attr(1, 8), 0x17);
  size_t title = i.row(1).find(" Welcome ");
  ASSERT_NE(title, std::string::npos);
  // The frame's attribute 0x17 with bit 0x08 added is 0x1F.
  EXPECT_EQ(i.attr(1, int(title)), 0x1F);  // the title with the intensity bit
  EXPECT_EQ(i.row(2).substr(10, 30), "First line of the introduction");
  EXPECT_EQ(i.attr(2, 10), 0x30);
  EXPECT_EQ(i.row(3).substr(10, 11), "Second line");
  // Below the second line the data holds no more text, so the inside of the window must be blank
  // there.
  EXPECT_EQ(i.row(4).substr(9, 10), std::string(10, ' '));

  // The cell where the introduction's first line stood. Its low byte is the character 0xB0 and its
  // high byte the attribute 0x70, the same background the introduction was drawn over.
  EXPECT_EQ(machine.text.cells[2 * 80 + 10], 0x70B0) << "every window is closed again";
}

// The results checked are -1 for yes, 0 for no and 93 for the history. A key that is none of these
// is echoed in upper case, sounds the error tone and leaves the prompt waiting.
TEST_F(Screens, ExitPromptEchoesTheKeyAndSoundsAWrongOne) {
  put_text(0x26AE, "Leave Keystrelle now?");
  fe_.pending_keys = {key_x, key_y};
  EXPECT_EQ(ask_exit(), -1);
  ASSERT_EQ(fe_.shots.size(), 2u);
  const ScreenShot& s = fe_.shots[0];
  // substr without a length compares to the end of the row, so this also checks that nothing
  // stands to the right of the text.
  EXPECT_EQ(s.row(6).substr(17), "Leave Keystrelle now?");
  EXPECT_EQ(s.row(9).substr(42), "YES =  y/Y");
  EXPECT_EQ(s.row(10).substr(43), "NO =  n/N");
  EXPECT_EQ(s.row(11).substr(21), "Show Performance History =  h/H");
  EXPECT_EQ(s.row(13).substr(40), "Select: [ Y ]");
  EXPECT_EQ(fe_.shots[1].row(13).substr(40), "Select: [ X ]");
  // One wrong key gives one pair: 600 starts the tone and 0 stops it.
  EXPECT_EQ(fe_.sounds, (std::vector<int>{600, 0}));
  // "Select: [ Y ]" begins at column 40, which puts the echoed letter at column 50. The low byte
  // of a cell is its character.
  EXPECT_EQ(machine.text.cells[13 * 80 + 50] & 0xFF, 'Y');

  // The sounds add up over the whole test, so the first half's tone has to be cleared before quiet
  // mode can be shown to make none.
  fe_.sounds.clear();
  settings_record.quiet_mode = 1;
  fe_.pending_keys = {key_2, key_x, key_h};  // the "2" key is passed over
  EXPECT_EQ(ask_exit(), 93);
  EXPECT_TRUE(fe_.sounds.empty());
}

// A key without a character (an F-key, an arrow) echoes as a blank, as DOS wrote NUL.
TEST_F(Screens, ExitPromptEchoesAKeyWithoutACharacterAsABlank) {
  // The low byte of a key code is its character; here it is zero and only the scan code in the
  // high byte is set.
  constexpr uint16_t key_f3 = 0x3D00, key_up = 0x4800;
  // An X is typed before each of these keys, so the blank in shots 2 and 4 must have overwritten a
  // letter and was not just left from before.
  fe_.pending_keys = {key_x, key_f3, key_x, key_up, key_n};
  EXPECT_EQ(ask_exit(), 0);
  ASSERT_EQ(fe_.shots.size(), 5u);
  EXPECT_EQ(fe_.shots[1].row(13).substr(40), "Select: [ X ]");
  EXPECT_EQ(fe_.shots[2].row(13).substr(40), "Select: [   ]");
  EXPECT_EQ(fe_.shots[4].row(13).substr(40), "Select: [   ]");
}

TEST_F(Screens, ClosingTextWaitsForAKeyAndLowerCasePDoesNotPrint) {
  fake_spooler(true);
  put_text(0x0CB8, "Thank you for typing.");
  put_text(0x0CB8 + 75, "Goodbye.");
  paths.date_number = 20260105;
  fe_.pending_keys = {key_p};
  show_closing_text();
  ASSERT_EQ(fe_.shots.size(), 1u);
  EXPECT_EQ(fe_.shots[0].row(0), " Thank you for typing.");
  EXPECT_EQ(fe_.shots[0].row(1), " Goodbye.");
  EXPECT_EQ(fe_.shots[0].row(2), "");
  EXPECT_FALSE(fs::exists(file("printed")));
}

TEST_F(Screens, DayDivisibleByNineShowsTheExtraPageFirst) {
  set_clock(1994, 1, 3);
  take_start_date();
  ASSERT_EQ(paths.date_number, 19940103);
  put_text(0x0597, "An extra page");
  put_text(0x25E0, "Press any key");
  put_text(0x0CB8, "The closing text");
  fe_.pending_keys = {key_x, key_x};
  show_closing_text();
  ASSERT_EQ(fe_.shots.size(), 2u);
  EXPECT_EQ(fe_.shots[0].row(0), " An extra page");
  EXPECT_EQ(fe_.shots[0].row(1), "Press any key");
  EXPECT_EQ(fe_.shots[1].row(0), " The closing text");
}

TEST_F(Screens, EmptyClosingTextPrintsNothing) {
  put_text(0x0CB8 + 75, "never shown");
  paths.date_number = 20260105;
  fe_.pending_keys = {key_x};
  show_closing_text();
  ASSERT_EQ(fe_.shots.size(), 1u);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(fe_.shots[0].row(r), "") << r;
}

TEST_F(Screens, UpperCasePPrintsTheWholeDocument) {
  fake_spooler(true);
  put_text(0x25F5, "guide.txt");
  put_text(0x2602, "Make the printer ready.");
  put_text(0x2639, "Then press a key.");
  put_text(0x2679, "Printing...");
  put_text(0x2685, "The guide has been printed.");
  std::ofstream(file("guide.txt"), std::ios::binary)
      << "Keystrelle guide\r\ncaf\xC3\xA9 " << std::string(120, '-') << "\nlast line";
  paths.date_number = 20260105;
  fe_.pending_keys = {key_P, key_x};
  show_closing_text();
  ASSERT_EQ(fe_.shots.size(), 2u);
  EXPECT_EQ(fe_.shots[1].row(11).substr(11), "Make the printer ready.");
  EXPECT_EQ(fe_.shots[1].row(13).substr(24), "Then press a key.");  // after three tabs
  // Every line, the long one and the last one without a line feed too.
  EXPECT_EQ(read_bytes(file("printed")),
            "Keystrelle guide\ncaf\xC3\xA9 " + std::string(120, '-') + "\nlast line");
  EXPECT_EQ(machine.text.cells[0] & 0xFF, 'T');  // "The guide has been printed." at (1, 1)
  EXPECT_EQ(shown_error.last_error_message, "");
}

TEST_F(Screens, MissingDocumentIsSaidAndNothingPrinted) {
  fake_spooler(true);
  put_text(0x25F5, "nowhere.txt");
  put_text(0x2658, "The guide cannot be found.");
  fe_.pending_keys = {key_x};
  print_document_file();
  std::string row;
  // The message is read from screen memory after the call returns. Columns 14 to 39 are exactly
  // its 26 characters.
  for (int c = 14; c < 40; ++c) row += char(machine.text.cells[11 * 80 + c] & 0xFF);
  EXPECT_EQ(row, "The guide cannot be found.");
  EXPECT_FALSE(fs::exists(file("printed")));
}

TEST_F(Screens, NoPrinterShowsTheDeviceErrorAndNoSuccess) {
  fake_spooler(false);
  put_text(0x25F5, "guide.txt");
  put_text(0x2685, "Printed.");
  std::ofstream(file("guide.txt")) << "text\n";
  fe_.pending_keys = {key_x, key_x};
  print_document_file();
  EXPECT_EQ(shown_error.last_error_message, "DEVICE ERROR; Drive Not Ready");
  EXPECT_NE(machine.text.cells[0] & 0xFF, 'P');
}

}  // namespace
