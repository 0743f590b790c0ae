// Turns the machine's screen state into RGB pixels: shared by every front end that shows
// pixels and by the snapshot writer.
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct Frame {
  int width = 0, height = 0;  // 640x400 for text mode, 640x480 for graphics
  std::vector<uint32_t> rgb;  // 0x00RRGGBB
};
// The standard 16 colours of text mode and the default graphics palette (0x00RRGGBB).
extern const uint32_t vga_default_rgb[16];
uint32_t dac_to_rgb(uint32_t bbggrr6);  // a 6-bit DAC value to 8-bit RGB

// `blink_on`: the phase of blinking text and the text cursor (shown when true).
void render_frame(Frame& frame, bool blink_on);
// Whether anything on the screen blinks (blinking text, a visible text cursor), so that a
// front end knows to show the blink phases.
bool frame_has_blink();

// The screen as last rendered into a frame, so that the next frame redraws only the rows
// that changed: a keystroke on a typing screen changes a few rows of many.
struct ShownScreen {
  int mode = -1;  // none yet
  std::vector<uint8_t> pixels;
  std::vector<uint64_t> row_stamps;  // the graphics rows' stamps when they were shown
  std::array<uint32_t, 16> palette{};
  std::vector<uint16_t> cells;
  int cursor_row = 0, cursor_col = 0, cursor_start = 0, cursor_end = 0;
  bool cursor_hidden = true;
  bool blink_on = true;
};
// A rectangle of a frame: pixels [x1, x2) x [y1, y2).
struct FrameArea {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Brings `frame` up to date from `shown` as render_frame would draw it whole. Returns the
// pixel rows redrawn as [first, last), empty when nothing changed; `areas`, when given,
// gets the rectangles that changed, top to bottom (the prompted key and the clock of a
// typing screen are two small ones far apart).
std::pair<int, int> render_changes(Frame& frame, ShownScreen& shown, bool blink_on,
                                   std::vector<FrameArea>* areas = nullptr);
