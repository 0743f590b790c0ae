// Video modes, the graphics primitives and text output (the graphics library).
#pragma once
#include <cstddef>
#include <cstdint>

// Modes: 0x12 VGA 640x480x16, 3 colour text 80x25, -1 the mode of start-up.
// Every switch starts from a cleared screen and the mode's default palette.
void set_video_mode(int mode);
void set_text_rows(int rows);

struct VideoConfig {
  int width, height;    // pixels (text mode: columns * 8, rows * 16)
  int text_cols, text_rows;
  int colors;
  int mode;
};
VideoConfig get_video_config();

void display_cursor(bool on);

// Text output: rows and columns count from 1.
void set_text_window(int row1, int col1, int row2, int col2);
void set_text_position(int row, int col);
struct TextPosition {
  int row, col;
};
TextPosition get_text_position();
void out_text(const char* text);
void set_text_color(int color);
void set_background_color(long color);  // text mode: background 0-7; graphics: palette entry 0
void set_wrap(bool on);
// The character last written at a text position of the current text window (space
// when none); in text mode, the character in the cell.
uint8_t read_text_char(int row, int col);

inline constexpr int clear_all = 0, clear_viewport = 1, clear_text_window = 2;
void clear_screen(int area);

// Drawing.
void set_color(int color);
int get_color();
// Sets all 16 entries, each 0x00BBGGRR with 6-bit components; 0 when refused.
int remap_palette(const uint32_t colors[16]);
void set_viewport(int x1, int y1, int x2, int y2);
void move_to(int x, int y);
void line_to(int x, int y);
inline constexpr int rect_border = 2, rect_fill = 3;
void rectangle(int kind, int x1, int y1, int x2, int y2);
void set_pixel(int x, int y);
int get_pixel(int x, int y);  // -1 outside the viewport

// Images: 4-byte header (width, height, 16-bit little-endian), then the rows, two pixels a
// byte, high nibble first, each row padded to a whole byte.
size_t image_size(int x1, int y1, int x2, int y2);
void get_image(int x1, int y1, int x2, int y2, uint8_t* buffer);
inline constexpr int put_or = 0, put_and = 1, put_preset = 2, put_pset = 3, put_xor = 4;
void put_image(int x, int y, const uint8_t* buffer, int action);
