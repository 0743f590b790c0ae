// The text-window library: overlapping windows on the 80x25 text screen that restore
// what lies beneath them. Rows and columns inside a window count from 0.
#pragma once
#include <cstdint>

struct Window;  // opaque; handles stay valid until wn_close

// Styles: a page number (always 0 here) plus one of these.
inline constexpr int wn_framed = 0;
inline constexpr int wn_shadow = 400;  // framed, with a shadow to the right and below
inline constexpr int wn_grow = 800;    // framed, shadowed, opened growing from its centre
inline constexpr int wn_noframe = 1000;

// `row`, `col`: top-left of the frame (of the interior when unframed) on the screen;
// `width`, `height`: the interior. Returns null when the window cannot be made.
Window* open_window(int style, int row, int col, int width, int height, uint8_t attr,
                    uint8_t border_attr);
void wn_close(Window* w);
void wn_activate(Window* w);  // to the front

void wn_title(Window* w, const char* title);  // centred in the top frame, border attribute
void wn_titlea(Window* w, const char* title, uint8_t attr);
void wn_puts(Window* w, int row, int col, const char* text);  // cut at the right edge
void wn_putsa(Window* w, int row, int col, const char* text, uint8_t attr);
void wn_putc(Window* w, int row, int col, uint8_t ch);
void wn_putca(Window* w, int row, int col, uint8_t ch, uint8_t attr);
void wn_clr(Window* w);
void wn_locate(Window* w, int row, int col);  // the window's own cursor
void wn_fixcsr(Window* w);                    // screen cursor to the window's cursor
void wn_sync(Window* w, int on);              // non-zero: the screen cursor follows it
void wn_wrap(Window* w, int on);

// The six frame characters for windows opened from now on: top-left, top-right,
// horizontal, vertical, bottom-left, bottom-right. Starts as 201 187 205 186 200 188.
void set_box_chars(uint8_t tl, uint8_t tr, uint8_t h, uint8_t v, uint8_t bl, uint8_t br);

// Keeps the whole screen and cursor (once; a second call does nothing until restored)
// and puts them back.
void save_text_screen();
void restore_text_screen();

// Forgets every window and the saved screen, and goes back to the double-line frame;
// what the screen shows becomes the desktop. For start-up and tests.
void wn_reset_library();
