#include "platform/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "fake_frontend.h"

namespace {

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    start_machine(nullptr);
    set_video_mode(0x12);
  }
  static int px(int x, int y) { return machine.gfx.pixels[size_t(y) * 640 + size_t(x)]; }
};

// One image pixel of value `src` put over a screen pixel of value `dst`.
struct PutCase {
  int action, dst, src, expect;
};

TEST_F(Graphics, PutImageActionsCombinePaletteIndices) {
  const PutCase cases[] = {
      {put_pset, 0x5, 0xA, 0xA},   {put_preset, 0x5, 0xA, 0x5}, {put_and, 0xC, 0xA, 0x8},
      {put_or, 0xC, 0xA, 0xE},     {put_xor, 0xC, 0xA, 0x6},    {put_xor, 0xF, 0xF, 0x0},
      {put_preset, 0x0, 0x0, 0xF}, {put_and, 0xF, 0x0, 0x0},
  };
  for (const PutCase& c : cases) {
    set_color(c.dst);
    rectangle(rect_fill, 10, 10, 12, 11);
    uint8_t image[4 + 2 * 2] = {3, 0, 2, 0};
    for (int i = 4; i < 8; ++i) image[i] = uint8_t(c.src << 4 | c.src);
    put_image(10, 10, image, c.action);
    for (int y = 10; y <= 11; ++y)
      for (int x = 10; x <= 12; ++x)
        EXPECT_EQ(px(x, y), c.expect) << "action " << c.action << " at " << x << "," << y;
    EXPECT_EQ(px(13, 10), 0);  // the padding nibble of an odd width is not drawn
  }
}

TEST_F(Graphics, GetImagePacksTwoPixelsAByteAndXorTwiceRestores) {
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 40; ++y)
      machine.gfx.pixels[size_t(y) * 640 + size_t(x)] = uint8_t((x + y) & 15);
  std::vector<uint8_t> before(machine.gfx.pixels.begin(), machine.gfx.pixels.end());
  std::vector<uint8_t> img(image_size(5, 3, 9, 6));
  ASSERT_EQ(img.size(), 4u + 3 * 4);
  get_image(9, 6, 5, 3, img.data());  // corners in either order
  EXPECT_EQ(img[0], 5);
  EXPECT_EQ(img[2], 4);
  EXPECT_EQ(img[4], uint8_t(px(5, 3) << 4 | px(6, 3)));
  EXPECT_EQ(img[6] & 0x0F, 0);  // padding
  put_image(100, 20, img.data(), put_xor);
  EXPECT_NE(std::vector<uint8_t>(machine.gfx.pixels.begin(), machine.gfx.pixels.end()), before);
  put_image(100, 20, img.data(), put_xor);
  EXPECT_EQ(std::vector<uint8_t>(machine.gfx.pixels.begin(), machine.gfx.pixels.end()), before);
}

// An image cut by the screen's edges at an odd or an even pixel of its own keeps each pixel in
// its place: the two pixels of a byte may be split by the edge.
TEST_F(Graphics, PutImageCutAtEitherEdgeKeepsEachPixel) {
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 4; ++y)
      machine.gfx.pixels[size_t(y) * 640 + size_t(x)] = uint8_t((x * 3 + y) & 15);
  std::vector<uint8_t> img(image_size(0, 0, 6, 3));  // 7 wide: a padding nibble
  get_image(0, 0, 6, 3, img.data());
  auto source = [](int ix, int iy) { return (ix * 3 + iy) & 15; };
  for (int at : {-1, -2, -3, 2, 3, 633, 634, 635, 636}) {
    for (size_t i = 640 * 10; i < 640 * 20; ++i) machine.gfx.pixels[i] = 0;
    put_image(at, 10, img.data(), put_pset);
    for (int y = 10; y < 14; ++y)
      for (int x = std::max(0, at - 1); x <= std::min(639, at + 7); ++x) {
        bool inside = x >= at && x < at + 7;
        EXPECT_EQ(px(x, y), inside ? source(x - at, y - 10) : 0)
            << "image at " << at << ", pixel " << x << "," << y;
      }
  }
}

TEST_F(Graphics, ViewportClipsAndMovesTheOrigin) {
  set_viewport(200, 100, 100, 50);  // swapped corners
  set_color(9);
  rectangle(rect_fill, -50, -50, 500, 500);
  EXPECT_EQ(px(100, 50), 9);
  EXPECT_EQ(px(200, 100), 9);
  EXPECT_EQ(px(99, 50), 0);
  EXPECT_EQ(px(201, 100), 0);
  EXPECT_EQ(px(100, 49), 0);
  set_color(4);
  move_to(0, 0);
  line_to(3, 0);  // relative to the origin (100, 50)
  EXPECT_EQ(px(100, 50), 4);
  EXPECT_EQ(px(103, 50), 4);
  EXPECT_EQ(get_pixel(0, 0), 4);
  EXPECT_EQ(get_pixel(101, 0), -1);
  clear_screen(clear_viewport);
  EXPECT_EQ(px(150, 75), 0);
}

TEST_F(Graphics, DrawingOffScreenIsClippedNotWritten) {
  set_viewport(0, 0, 639, 479);
  set_color(15);
  move_to(-100000, -100000);
  line_to(100000, 100000);
  rectangle(rect_border, -10, -10, 700, 500);
  std::vector<uint8_t> big(image_size(0, 0, 999, 799));
  get_image(-200, -200, 799, 599, big.data());  // larger than the screen
  put_image(-300, -300, big.data(), put_pset);
  put_image(639, 479, big.data(), put_or);
  SUCCEED();  // the sanitizer build catches any write outside the buffers
}

TEST_F(Graphics, TextWrapsScrollsAndReadsBack) {
  set_text_window(3, 11, 4, 20);  // two rows of ten columns
  set_text_color(13);
  set_wrap(true);
  set_text_position(1, 1);
  out_text("abcdefghijKLMNOPQRSTuv");  // 22 characters: the third row scrolls the window
  EXPECT_EQ(read_text_char(1, 1), 'K');
  EXPECT_EQ(read_text_char(2, 1), 'u');
  EXPECT_EQ(read_text_char(2, 3), ' ');
  EXPECT_EQ(machine.gfx.text.colors[size_t(2) * 80 + 10], 13);  // screen row 3, column 11
  EXPECT_EQ(machine.gfx.text.chars[size_t(3) * 80 + 11], 'v');
  set_wrap(false);
  set_text_position(1, 8);
  out_text("xyz123");
  EXPECT_EQ(read_text_char(1, 10), 'z');
  EXPECT_EQ(read_text_char(2, 1), 'u');  // nothing wrapped onto the next row
  EXPECT_EQ(machine.gfx.text.colors[size_t(2) * 80 + 20], 0xFF);  // nothing beyond the window
  set_text_position(2, 10);
  out_text("\n");  // a line feed on the last row scrolls
  EXPECT_EQ(read_text_char(1, 1), 'u');
  clear_screen(clear_text_window);
  EXPECT_EQ(read_text_char(1, 1), ' ');
}

TEST_F(Graphics, TextPixelsUseTheColourOverBackgroundZero) {
  set_text_window(1, 1, 30, 80);
  set_text_color(14);
  set_text_position(1, 1);
  out_text("\xDB");  // the full block
  EXPECT_EQ(px(0, 0), 14);
  EXPECT_EQ(px(7, 15), 14);
  out_text(" ");
  EXPECT_EQ(px(8, 0), 0);
}

TEST(Modes, EverySwitchStartsFromAClearedScreen) {
  start_machine(nullptr);
  set_video_mode(0x12);
  set_color(3);
  rectangle(rect_fill, 0, 0, 639, 479);
  uint32_t pal[16] = {};
  pal[1] = 0x3F0000;
  EXPECT_EQ(remap_palette(pal), 1);
  pal[2] = 0x400000;  // more than six bits
  EXPECT_EQ(remap_palette(pal), 0);
  set_video_mode(3);
  EXPECT_EQ(machine.text.cells[0], 0x0720);
  set_text_color(4);
  set_text_position(2, 3);
  out_text("Hi");
  EXPECT_EQ(machine.text.cells[80 + 2], 0x0448);
  EXPECT_EQ(machine.text.cursor_col, 4);
  set_video_mode(-1);
  EXPECT_EQ(machine.video_mode, 3);
  EXPECT_EQ(machine.text.cells[80 + 2], 0x0720);
  set_video_mode(0x12);
  EXPECT_EQ(machine.gfx.pixels[0], 0);
  EXPECT_NE(machine.gfx.palette[1], 0x3F0000u);  // the default palette again
  VideoConfig vc = get_video_config();
  EXPECT_EQ(vc.width, 640);
  EXPECT_EQ(vc.height, 480);
}

}  // namespace
