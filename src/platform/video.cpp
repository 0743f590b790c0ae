// Video modes, the graphics primitives over the 640x480 palette-index screen, and text
// output in both modes.
#include "platform/video.h"

#include <algorithm>
#include <cstring>

#include "platform/font.h"
#include "platform/machine.h"
#include "platform/render.h"

namespace {

GraphicsScreen& g() {
  return machine.gfx;
}
TextOutput& out() {
  return machine.out;
}
bool graphics() {
  return machine.video_mode == hw::mode_vga12;
}

int screen_text_rows() {
  return graphics() ? hw::gfx_text_rows : hw::text_rows;
}

// The VGA DAC values of the 16 default colours (6 bits a component, 0x00BBGGRR).
uint32_t default_dac(int i) {
  // The table keeps red in the high byte, and the DAC order keeps it in the low one. Dropping two
  // bits turns 8-bit components into 6-bit ones: 0xAA5500 gives red 0x2A, green 0x15 and blue 0,
  // stored as 0x00152A.
  uint32_t rgb = vga_default_rgb[i];
  uint32_t r = (rgb >> 16 & 0xFF) >> 2, gr = (rgb >> 8 & 0xFF) >> 2, b = (rgb & 0xFF) >> 2;
  return b << 16 | gr << 8 | r;
}

// Looks at the current mode for the row count and the colour, so machine.video_mode must be set
// before the call.
void reset_text_output() {
  out() = TextOutput{};
  out().win_row2 = screen_text_rows();
  out().text_color = graphics() ? 15 : 7;
}

// --- Pixels ---------------------------------------------------------------------------

uint64_t last_stamp = 0;  // never reset: a stamp stays unique over screen copies and clears

// Marks the pixel rows y1..y2 (inclusive, clamped to the screen) as written.
void stamp_rows(int y1, int y2) {
  y1 = std::max(y1, 0), y2 = std::min(y2, hw::gfx_height - 1);
  // A range wholly off the screen ends up reversed here and uses no stamp.
  if (y1 > y2) return;
  ++last_stamp;
  for (int y = y1; y <= y2; ++y) g().row_stamps[size_t(y)] = last_stamp;
}

// Takes screen coordinates. set_viewport keeps the clip edges on the screen, so a point that
// passes can also index the pixel array.
bool in_clip(int x, int y) {
  return x >= g().clip_x1 && x <= g().clip_x2 && y >= g().clip_y1 && y <= g().clip_y2;
}

// Only writes and stamps; the public callers report the change once, when the whole shape is
// drawn.
void plot(int vx, int vy, int color) {  // viewport coordinates
  int x = vx + g().origin_x, y = vy + g().origin_y;
  if (!in_clip(x, y)) return;
  g().pixels[size_t(y) * hw::gfx_width + size_t(x)] = uint8_t(color & 15);
  stamp_rows(y, y);
}

// Takes screen coordinates and knows nothing of the viewport, so rectangle cuts to the clip before
// calling. Reporting the change is also left to the caller.
void fill_physical(int x1, int y1, int x2, int y2, int color) {
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, hw::gfx_width - 1), y2 = std::min(y2, hw::gfx_height - 1);
  if (x1 <= x2) stamp_rows(y1, y2);
  for (int y = y1; y <= y2; ++y)
    std::memset(&g().pixels[size_t(y) * hw::gfx_width + size_t(x1)], color & 15,
                size_t(std::max(0, x2 - x1 + 1)));
}

// --- Text cells -------------------------------------------------------------------------

uint8_t text_attr() {
  int c = out().text_color;
  // Bit 4 of the colour moves to the attribute's top bit, which is why text colours run to 31.
  // Colour 30 on background 1 gives 0x80 | 0x10 | 14 = 0x9E.
  return uint8_t((c & 16 ? 0x80 : 0) | (out().background & 7) << 4 | (c & 15));
}

// Draws a character cell opaquely; false when the cell showed that already (the clock of a
// typing screen is written again on every pass of the key loop).
bool put_gfx_char(int row0, int col0, uint8_t ch, int color) {
  int x0 = col0 * hw::glyph_width, y0 = row0 * hw::glyph_height;
  const auto& glyph = font.glyphs[ch];
  uint8_t fg = uint8_t(color & 15);
  size_t cell = size_t(row0) * hw::gfx_text_cols + size_t(col0);
  auto pixel_row = [&](int y) { return &g().pixels[size_t(y0 + y) * hw::gfx_width + size_t(x0)]; };
  // The record of characters is not enough to tell: lines and images change pixels without
  // touching it, so the cell's pixels are compared too. A cell marked 0xFF never matches, because
  // fg is at most 15.
  bool same = g().text.chars[cell] == ch && g().text.colors[cell] == fg;
  for (int y = 0; y < hw::glyph_height && same; ++y) {
    const uint8_t* p = pixel_row(y);
    for (int x = 0; x < hw::glyph_width && same; ++x)
      same = p[x] == ((glyph[size_t(y)] & (0x80 >> x)) ? fg : 0);
  }
  if (same) return false;
  // Reached only when something differs, so writing the same text again leaves the row stamps as
  // they were.
  stamp_rows(y0, y0 + hw::glyph_height - 1);
  for (int y = 0; y < hw::glyph_height; ++y) {
    uint8_t bits = glyph[size_t(y)];
    uint8_t* p = pixel_row(y);
    for (int x = 0; x < hw::glyph_width; ++x) p[x] = (bits & (0x80 >> x)) ? fg : 0;
  }
  g().text.chars[cell] = ch;
  g().text.colors[cell] = fg;
  return true;
}

void clear_gfx_cells(int r1, int c1, int r2, int c2) {  // 0-based, inclusive
  // The cell range is inclusive, so the far edge is the pixel before the next cell: columns 2..3
  // cover x 16..31.
  fill_physical(c1 * hw::glyph_width, r1 * hw::glyph_height, (c2 + 1) * hw::glyph_width - 1,
                (r2 + 1) * hw::glyph_height - 1, 0);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) {
      size_t cell = size_t(r) * hw::gfx_text_cols + size_t(c);
      // 0xFF is no drawable colour and marks a cell without text; read_text_char and put_gfx_char
      // both rely on it.
      g().text.chars[cell] = ' ';
      g().text.colors[cell] = 0xFF;
    }
}

void clear_text_cells(int r1, int c1, int r2, int c2, uint8_t attr) {
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c)
      machine.text.cells[size_t(r) * hw::text_cols + size_t(c)] = uint16_t(attr << 8 | ' ');
}

// Moves the text window's contents up one text row and blanks the last one.
void scroll_text_window() {
  // The window's edges are kept 1-based and inclusive; everything below works with 0-based cells.
  int r1 = out().win_row1 - 1, r2 = out().win_row2 - 1, c1 = out().win_col1 - 1,
      c2 = out().win_col2 - 1;
  if (graphics()) {
    stamp_rows(r1 * hw::glyph_height, (r2 + 1) * hw::glyph_height - 1);
    // Rows are moved from the top down, so each source row is read before it is overwritten.
    for (int r = r1; r < r2; ++r) {
      for (int y = 0; y < hw::glyph_height; ++y) {
        size_t dst = size_t(r * hw::glyph_height + y) * hw::gfx_width + size_t(c1 * 8);
        size_t src = dst + size_t(hw::glyph_height) * hw::gfx_width;
        std::memmove(&g().pixels[dst], &g().pixels[src], size_t(c2 - c1 + 1) * 8);
      }
      // The character record has to move with the pixels, or read_text_char would answer with what
      // stood there before the scroll.
      for (int c = c1; c <= c2; ++c) {
        size_t cell = size_t(r) * hw::gfx_text_cols + size_t(c);
        g().text.chars[cell] = g().text.chars[cell + hw::gfx_text_cols];
        g().text.colors[cell] = g().text.colors[cell + hw::gfx_text_cols];
      }
    }
    clear_gfx_cells(r2, c1, r2, c2);
  } else {
    for (int r = r1; r < r2; ++r)
      for (int c = c1; c <= c2; ++c)
        machine.text.cells[size_t(r) * hw::text_cols + size_t(c)] =
            machine.text.cells[size_t(r + 1) * hw::text_cols + size_t(c)];
    // The new line takes the current text colour and background, unlike clear_screen, which uses
    // colour 7.
    clear_text_cells(r2, c1, r2, c2, text_attr());
  }
}

int window_rows() {
  return out().win_row2 - out().win_row1 + 1;
}
int window_cols() {
  return out().win_col2 - out().win_col1 + 1;
}

// In text mode the BIOS cursor follows the text position; true when it moved.
bool sync_text_cursor() {
  if (graphics()) return false;
  // After the last column is filled, col stands one past the window. The cursor is held on the
  // last cell: in an 80-column window, col 81 shows at 0-based column 79.
  int col = std::min(out().col, window_cols());
  int row0 = out().win_row1 + out().row - 2, col0 = out().win_col1 + col - 2;
  bool moved = machine.text.cursor_row != row0 || machine.text.cursor_col != col0;
  machine.text.cursor_row = row0;
  machine.text.cursor_col = col0;
  return moved;
}

}  // namespace

// --- Modes -----------------------------------------------------------------------------

void set_video_mode(int mode) {
  if (mode == hw::mode_startup) mode = hw::mode_text;
  // An unknown mode is ignored, and the screen and text state stay as they are.
  if (mode != hw::mode_text && mode != hw::mode_vga12) return;
  machine.video_mode = mode;
  // Only the screen of the mode being entered is rebuilt, even when that mode is already set. The
  // other screen's data is left alone.
  if (mode == hw::mode_vga12) {
    g() = GraphicsScreen{};
    for (int i = 0; i < 16; ++i) g().palette[size_t(i)] = default_dac(i);
    g().text.chars.fill(' ');
    g().text.colors.fill(0xFF);
  } else {
    machine.text = TextScreen{};
    clear_text_cells(0, 0, hw::text_rows - 1, hw::text_cols - 1, 0x07);
  }
  // Must follow the change of video_mode, since the window height and text colour are chosen by
  // it.
  reset_text_output();
  machine_mark_changed();
}

void set_text_rows(int rows) {
  (void)rows;
}  // the screens have 25 (text) and 30 rows only

VideoConfig get_video_config() {
  if (graphics())
    return {hw::gfx_width, hw::gfx_height, hw::gfx_text_cols, hw::gfx_text_rows, 16, 0x12};
  // The text screen has no pixels of its own; the size is worked out from 8x16 cells, so 80x25
  // gives 640x400.
  return {hw::text_cols * 8, hw::text_rows * 16, hw::text_cols, hw::text_rows, 16, 3};
}

void display_cursor(bool on) {
  machine.cursor_shown = on;
  machine_mark_changed();
}

// --- Text output ---------------------------------------------------------------------------

void set_text_window(int row1, int col1, int row2, int col2) {
  int rows = screen_text_rows();
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  // With the corners already in order, clamping leaves at least one row and one column: rows 0..40
  // in text mode become 1..25.
  out().win_row1 = std::clamp(row1, 1, rows);
  out().win_row2 = std::clamp(row2, 1, rows);
  out().win_col1 = std::clamp(col1, 1, hw::text_cols);
  out().win_col2 = std::clamp(col2, 1, hw::text_cols);
  // The position counts from the window's own corner, so an old one would mean another place on
  // the screen.
  out().row = out().col = 1;
  if (sync_text_cursor()) machine_mark_changed();
}

void set_text_position(int row, int col) {
  // Rows and columns are relative to the text window. A position set here is inside it, whereas
  // out_text can leave the column one past the right edge.
  out().row = std::clamp(row, 1, window_rows());
  out().col = std::clamp(col, 1, window_cols());
  if (sync_text_cursor()) machine_mark_changed();
}

TextPosition get_text_position() {
  return {out().row, out().col};
}

void out_text(const char* text) {
  if (!text) return;
  bool changed = false;  // text written over the same text changes nothing on the screen
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    // The newline is the only control character acted on, and it also returns to column 1. Others,
    // such as a carriage return, are written as characters.
    if (*p == '\n') {
      out().col = 1;
      if (out().row >= window_rows())
        scroll_text_window(), changed = true;
      else
        ++out().row;
      continue;
    }
    // Wrapping waits for the next character, so filling the last cell does not scroll by itself.
    // After 80 characters in an 80-column window col is 81, and a newline then moves down one
    // line, not two.
    if (out().col > window_cols()) {
      if (!out().wrap) continue;  // without wrap the rest of the line is cut off
      out().col = 1;
      if (out().row >= window_rows())
        scroll_text_window(), changed = true;
      else
        ++out().row;
    }
    // Window edge and position both count from 1, hence the 2: window row 5 and position row 1
    // give screen row 4, counted from 0.
    int r0 = out().win_row1 + out().row - 2, c0 = out().win_col1 + out().col - 2;
    if (graphics()) {
      changed |= put_gfx_char(r0, c0, *p, out().text_color);
    } else {
      uint16_t& cell = machine.text.cells[size_t(r0) * hw::text_cols + size_t(c0)];
      uint16_t word = uint16_t(text_attr() << 8 | *p);
      changed |= cell != word;
      cell = word;
    }
    ++out().col;
  }
  // sync_text_cursor stands first because the || would skip it when `changed` is already true, and
  // the cursor would stay behind.
  if (sync_text_cursor() || changed) machine_mark_changed();
}

void set_text_color(int color) {
  // Text mode keeps a fifth bit, which text_attr puts in the attribute's top bit.
  out().text_color = color & (graphics() ? 15 : 31);
}

void set_background_color(long color) {
  if (graphics()) {
    // Changes the look of every pixel of index 0 at once without writing any, so the change is
    // reported although no row is stamped. In text mode the colour only affects what is written or
    // cleared later.
    g().palette[0] = uint32_t(color) & 0x3F3F3F;
    machine_mark_changed();
  } else {
    out().background = color & 7;
  }
}

void set_wrap(bool on) {
  out().wrap = on;
}

uint8_t read_text_char(int row, int col) {
  if (row < 1 || col < 1 || row > window_rows() || col > window_cols()) return ' ';
  int r0 = out().win_row1 + row - 2, c0 = out().win_col1 + col - 2;
  if (graphics()) {
    size_t cell = size_t(r0) * hw::gfx_text_cols + size_t(c0);
    // The colour mark decides, not the character: clearing the viewport sets only the mark and
    // leaves the old character in the record.
    return g().text.colors[cell] == 0xFF ? uint8_t(' ') : g().text.chars[cell];
  }
  return uint8_t(machine.text.cells[size_t(r0) * hw::text_cols + size_t(c0)] & 0xFF);
}

void clear_screen(int area) {
  if (graphics()) {
    if (area == clear_viewport) {
      fill_physical(g().clip_x1, g().clip_y1, g().clip_x2, g().clip_y2, 0);
      // Only cells lying wholly inside the viewport lose their text record. With clip_x1 at 4,
      // column 0 (pixels 0..7) keeps its record and column 1 (8..15) can lose it.
      for (int r = 0; r < hw::gfx_text_rows; ++r)
        for (int c = 0; c < hw::gfx_text_cols; ++c)
          if (c * 8 >= g().clip_x1 && c * 8 + 7 <= g().clip_x2 && r * 16 >= g().clip_y1 &&
              r * 16 + 15 <= g().clip_y2)
            g().text.colors[size_t(r) * hw::gfx_text_cols + size_t(c)] = 0xFF;
    } else if (area == clear_text_window) {
      clear_gfx_cells(out().win_row1 - 1, out().win_col1 - 1, out().win_row2 - 1,
                      out().win_col2 - 1);
    } else {
      g().pixels.fill(0);
      stamp_rows(0, hw::gfx_height - 1);
      g().text.chars.fill(' ');
      g().text.colors.fill(0xFF);
    }
  } else {
    // The background is the current one, but the foreground is fixed at 7 whatever the text
    // colour. In text mode, clear_viewport clears the whole screen.
    uint8_t attr = uint8_t((out().background & 7) << 4 | 7);
    if (area == clear_text_window)
      clear_text_cells(out().win_row1 - 1, out().win_col1 - 1, out().win_row2 - 1,
                       out().win_col2 - 1, attr);
    else
      clear_text_cells(0, 0, hw::text_rows - 1, hw::text_cols - 1, attr);
  }
  // The position returns to the text window's top-left whichever area was cleared.
  out().row = out().col = 1;
  sync_text_cursor();
  machine_mark_changed();
}

// --- Drawing -----------------------------------------------------------------------------------

void set_color(int color) {
  g().color = color & 15;
}
int get_color() {
  return g().color;
}

int remap_palette(const uint32_t colors[16]) {
  // All the entries are checked before any is stored, so a refused call leaves the palette
  // untouched.
  for (int i = 0; i < 16; ++i)
    if (colors[i] & ~0x3F3F3Fu) return 0;  // the DAC takes six bits a component
  for (int i = 0; i < 16; ++i) g().palette[size_t(i)] = colors[i];
  machine_mark_changed();
  return 1;
}

void set_viewport(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // The origin keeps the corner as given and only the clip is limited to the screen. With x1 =
  // -10, viewport x 10 falls on screen column 0, and smaller x are cut off.
  g().origin_x = x1;
  g().origin_y = y1;
  g().clip_x1 = std::clamp(x1, 0, hw::gfx_width - 1);
  g().clip_y1 = std::clamp(y1, 0, hw::gfx_height - 1);
  g().clip_x2 = std::clamp(x2, 0, hw::gfx_width - 1);
  g().clip_y2 = std::clamp(y2, 0, hw::gfx_height - 1);
}

// The position is in viewport coordinates and may lie outside the viewport; plot does the cutting.
void move_to(int x, int y) {
  g().pos_x = x;
  g().pos_y = y;
}

void line_to(int x, int y) {
  // Bresenham, both ends drawn. Coordinates far off screen are limited first so that the
  // loop stays short.
  auto lim = [](int v) { return std::clamp(v, -4096, 4096); };
  int x0 = lim(g().pos_x), y0 = lim(g().pos_y), x1 = lim(x), y1 = lim(y);
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // dy is kept negative, so err weighs both directions in one sum. From (0,0) to (3,1), dx is 3,
  // dy is -1 and err starts at 2; the pixels drawn are (0,0), (1,0), (2,1) and (3,1).
  int err = dx + dy;
  for (;;) {
    plot(x0, y0, g().color);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
  // The position takes the end as given, not the limited one.
  move_to(x, y);
  machine_mark_changed();
}

void rectangle(int kind, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int ox = g().origin_x, oy = g().origin_y;
  if (kind == rect_fill) {
    // fill_physical cuts only to the screen, so the viewport's clip is applied here.
    int px1 = std::max(x1 + ox, g().clip_x1), py1 = std::max(y1 + oy, g().clip_y1);
    int px2 = std::min(x2 + ox, g().clip_x2), py2 = std::min(y2 + oy, g().clip_y2);
    if (px1 <= px2 && py1 <= py2) fill_physical(px1, py1, px2, py2, g().color);
  } else if (kind == rect_border) {
    // line_to moves the drawing position; it is saved and put back so that a border leaves it
    // unchanged, as a fill does.
    int sx = g().pos_x, sy = g().pos_y;
    move_to(x1, y1);
    line_to(x2, y1);
    line_to(x2, y2);
    line_to(x1, y2);
    line_to(x1, y1);
    move_to(sx, sy);
  }
  machine_mark_changed();
}

void set_pixel(int x, int y) {
  plot(x, y, g().color);
  machine_mark_changed();
}

int get_pixel(int x, int y) {
  int px = x + g().origin_x, py = y + g().origin_y;
  if (!in_clip(px, py)) return -1;
  return g().pixels[size_t(py) * hw::gfx_width + size_t(px)];
}

size_t image_size(int x1, int y1, int x2, int y2) {
  size_t w = size_t(std::abs(x2 - x1)) + 1, h = size_t(std::abs(y2 - y1)) + 1;
  // An odd width is rounded up to a whole byte: 9x16 pixels take 5 bytes a row, 4 + 5 * 16 = 84 in
  // all.
  return 4 + (w + 1) / 2 * h;
}

// The buffer must hold image_size bytes for the same corners. The viewport's origin applies but
// its clip does not, so pixels outside the viewport are read as well.
void get_image(int x1, int y1, int x2, int y2, uint8_t* buffer) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int w = x2 - x1 + 1, h = y2 - y1 + 1;
  buffer[0] = uint8_t(w), buffer[1] = uint8_t(w >> 8);
  buffer[2] = uint8_t(h), buffer[3] = uint8_t(h >> 8);
  size_t stride = size_t(w + 1) / 2;
  uint8_t* row = buffer + 4;
  for (int y = 0; y < h; ++y, row += stride) {
    // The nibbles are ORed in below, so the row has to start at zero. Pixels off the screen and
    // the padding nibble stay 0.
    std::memset(row, 0, stride);
    int py = y1 + y + g().origin_y;
    if (py < 0 || py >= hw::gfx_height) continue;
    for (int x = 0; x < w; ++x) {
      int px = x1 + x + g().origin_x;
      if (px < 0 || px >= hw::gfx_width) continue;
      uint8_t v = g().pixels[size_t(py) * hw::gfx_width + size_t(px)];
      // Even pixels go in the high nibble: a 5 followed by a 12 is stored as 0x5C.
      row[x / 2] |= (x & 1) ? v : uint8_t(v << 4);
    }
  }
}

namespace {

// One row of an image put with `op`: the image keeps two pixels a byte, high nibble first.
template <typename Op>
void put_row(uint8_t* line, int px0, const uint8_t* row, int xa, int xb, Op op) {
  // Image pixel ix goes to the screen's pixel px0 + ix; xa..xb are those on the screen.
  auto at = [&](int ix) -> uint8_t& { return line[px0 + ix]; };
  int ix = xa;
  // A cut at the left edge can start on an odd pixel, the low half of a byte. It is done alone so
  // that the loop starts on a byte: for xa = 1 and xb = 4 come pixel 1, the pair 2 and 3, then
  // pixel 4.
  if (ix & 1 && ix <= xb) {
    at(ix) = op(at(ix), uint8_t(row[ix / 2] & 15));
    ++ix;
  }
  for (; ix + 1 <= xb; ix += 2) {  // a byte's two pixels together
    uint8_t pair = row[ix / 2];
    at(ix) = op(at(ix), uint8_t(pair >> 4));
    at(ix + 1) = op(at(ix + 1), uint8_t(pair & 15));
  }
  if (ix <= xb) at(ix) = op(at(ix), uint8_t(row[ix / 2] >> 4));
}

template <typename Op>
void put_rows(const uint8_t* buffer, size_t stride, int px0, int py0, int xa, int xb, int ya,
              int yb, Op op) {
  // px0 may be negative for an image that starts left of the screen; xa is then large enough to
  // keep px0 + ix on the line. The 4 skips the header.
  for (int iy = ya; iy <= yb; ++iy)
    put_row(g().pixels.data() + size_t(py0 + iy) * hw::gfx_width, px0,
            buffer + 4 + size_t(iy) * stride, xa, xb, op);
}

}  // namespace

void put_image(int x, int y, const uint8_t* buffer, int action) {
  int w = buffer[0] | buffer[1] << 8, h = buffer[2] | buffer[3] << 8;
  size_t stride = size_t(w + 1) / 2;
  int px0 = x + g().origin_x, py0 = y + g().origin_y;
  // The visible part, in the image's own coordinates. With the whole screen as viewport, an
  // 8-pixel-wide image at x 636 has xb = 3, and one at x -3 has xa = 3. Nothing visible gives xa >
  // xb or ya > yb, and the loops do not run.
  int xa = std::max(0, g().clip_x1 - px0), xb = std::min(w - 1, g().clip_x2 - px0);
  int ya = std::max(0, g().clip_y1 - py0), yb = std::min(h - 1, g().clip_y2 - py0);
  if (xa <= xb) stamp_rows(py0 + ya, py0 + yb);
  // The action chosen once, not at every pixel: a key's image is put several times a blink.
  auto put = [&](auto op) { put_rows(buffer, stride, px0, py0, xa, xb, ya, yb, op); };
  switch (action) {
    case put_pset:
      put([](uint8_t, uint8_t s) { return s; });
      break;
    case put_preset:
      // Inverts within the four colour bits: 5 becomes 10.
      put([](uint8_t, uint8_t s) { return uint8_t(~s & 15); });
      break;
    case put_and:
      put([](uint8_t d, uint8_t s) { return uint8_t(d & s); });
      break;
    case put_or:
      put([](uint8_t d, uint8_t s) { return uint8_t(d | s); });
      break;
    case put_xor:
      // Putting the same image twice at the same place restores what was there.
      put([](uint8_t d, uint8_t s) { return uint8_t(d ^ s); });
      break;
    default:
      break;
  }
  machine_mark_changed();
}
