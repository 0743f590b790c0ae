// Standard output written to the screen at the cursor, as DOS writes it.
#include "platform/console.h"

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace {

// Prints text into the screen cells at the cursor, or hands it to out_text in the 640x480 mode.
// Formatted output is built as one string, then con_puts feeds it byte by byte to put_char, which
// scrolls when the cursor leaves the last row. The screen is marked changed once, after the whole
// string.
void scroll_screen() {
  auto& cells = machine.text.cells;
  for (size_t i = 0; i + hw::text_cols < cells.size(); ++i) cells[i] = cells[i + hw::text_cols];
  for (size_t i = cells.size() - hw::text_cols; i < cells.size(); ++i) cells[i] = 0x0720;
}

void put_char(unsigned char ch) {
  TextScreen& t = machine.text;
  // A hidden cursor stands on row 25, which would index past the cells.
  if (t.cursor_row >= hw::text_rows) t.cursor_row = hw::text_rows - 1;
  int c = machine.out.text_color;
  // Bit 4 of the text colour moves to bit 7: colour 30 on background 1 gives 0x80 | 0x10 | 0x0E =
  // 0x9E.
  uint8_t attr = uint8_t((c & 16 ? 0x80 : 0) | (machine.out.background & 7) << 4 | (c & 15));
  switch (ch) {
    case '\n':  // the C library turns a line feed into CR LF
      t.cursor_col = 0;
      ++t.cursor_row;
      break;
    case '\r':
      t.cursor_col = 0;
      break;
    case '\t':
      // Writes at least one space. From column 78 it writes two, wraps to column 0 and stops
      // there; the nested calls have already scrolled if needed.
      do put_char(' ');
      while (t.cursor_col % 8 != 0);
      return;
    case '\b':
      if (t.cursor_col > 0) --t.cursor_col;
      return;
    case '\a':
      tone(1000, 1);
      return;
    default:
      t.cells[size_t(t.cursor_row) * hw::text_cols + size_t(t.cursor_col)] = uint16_t(attr << 8 | ch);
      if (++t.cursor_col >= hw::text_cols) {
        t.cursor_col = 0;
        ++t.cursor_row;
      }
  }
  if (t.cursor_row >= hw::text_rows) {
    scroll_screen();
    t.cursor_row = hw::text_rows - 1;
  }
}

}  // namespace

void con_puts(const char* text) {
  if (machine.video_mode == hw::mode_vga12) {  // graphics: through the text layer
    out_text(text);
    return;
  }
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) put_char(*p);
  machine_mark_changed();
}

int con_vprintf(const char* format, va_list args) {
  // Measuring uses up an argument list, so it works on a copy and leaves args for the real
  // formatting.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return n;
  std::string s(size_t(n) + 1, '\0');
  std::vsnprintf(s.data(), s.size(), format, args);
  s.resize(size_t(n));
  con_puts(s.c_str());
  return n;
}

int con_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = con_vprintf(format, args);
  va_end(args);
  return n;
}
