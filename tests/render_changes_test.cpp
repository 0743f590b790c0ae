// A frame brought up to date row by row must equal the frame rendered whole, whatever
// changed in between: a cell, the cursor, the blink phase, pixels, the palette, the mode.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fake_frontend.h"
#include "platform/bios_text.h"
#include "platform/render.h"
#include "platform/video.h"

namespace {

// The top left 16x16 pixels with a diagonal line drawn across them, as an image.
std::vector<uint8_t> diagonal_image() {
  set_color(12);
  move_to(0, 0);
  line_to(15, 15);
  std::vector<uint8_t> image(image_size(0, 0, 15, 15));
  get_image(0, 0, 15, 15, image.data());
  return image;
}

struct Change {
  const char* name;
  bool graphics;
  std::function<void()> act;
  bool blink_after = true;
};

class RenderChanges : public ::testing::TestWithParam<Change> {
 protected:
  void SetUp() override { start_machine(&fe_); }
  FakeFrontEnd fe_;
};

TEST_P(RenderChanges, MatchTheWholeFrame) {
  const Change& c = GetParam();
  if (c.graphics) set_video_mode(hw::mode_vga12);
  machine.text.cells[0] = 0x8741;  // a blinking A
  machine.text.cells[5 * hw::text_cols + 3] = 0x1E42;
  bios_set_cursor(0, 4, 10);
  Frame frame;
  ShownScreen shown;
  render_changes(frame, shown, true);
  c.act();
  auto [first, last] = render_changes(frame, shown, c.blink_after);
  Frame whole;
  render_frame(whole, c.blink_after);
  ASSERT_EQ(frame.width, whole.width);
  ASSERT_EQ(frame.height, whole.height);
  EXPECT_EQ(frame.rgb, whole.rgb);
  EXPECT_LE(first, last);
  // Once up to date, a frame has nothing left to redraw.
  auto [again_first, again_last] = render_changes(frame, shown, c.blink_after);
  EXPECT_EQ(again_first, again_last) << "nothing changed since";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderChanges,
    testing::Values(
        Change{"Cell", false, [] { machine.text.cells[20 * hw::text_cols + 7] = 0x4F43; }},
        Change{"CursorMoved", false, [] { bios_set_cursor(0, 12, 40); }},
        Change{"CursorHidden", false, [] { bios_hide_cursor(); }},
        Change{"BlinkPhase", false, [] {}, false},
        Change{"ToGraphics", false, [] { set_video_mode(hw::mode_vga12); }},
        Change{"Pixel", true,
               [] {
                 set_color(9);
                 move_to(17, 300);
                 line_to(17, 300);
               }},
        Change{"RowEnds", true,  // the first and the last pixel of one row
               [] {
                 set_color(9);
                 move_to(0, 50);
                 line_to(0, 50);
                 move_to(639, 50);
                 line_to(639, 50);
               }},
        Change{"EightPixelEdges", true,  // each side of the edges the rows are compared by
               [] {
                 set_color(14);
                 for (auto [x, y] : {std::pair{7, 60}, {8, 61}, {631, 62}, {632, 63}}) {
                   move_to(x, y);
                   line_to(x, y);
                 }
               }},
        Change{"ImageCopied", true, [] { put_image(100, 401, diagonal_image().data(), put_pset); }},
        Change{"ImageXoredTwice", true,
               [] {
                 std::vector<uint8_t> image = diagonal_image();
                 put_image(3, 2, image.data(), put_xor);
                 put_image(3, 2, image.data(), put_xor);
               }},
        Change{"Palette", true, [] { machine.gfx.palette[0] = 0x003F0000; }},
        Change{"ToText", true, [] { set_video_mode(hw::mode_text); }}),
    [](const testing::TestParamInfo<Change>& i) { return std::string(i.param.name); });

}  // namespace
