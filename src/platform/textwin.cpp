// The text-window library. The screen is kept as layers: a desktop (what lies beneath
// every window) and one cell image per window, composed back to front into
// machine.text. Shadows are not stored; they darken whatever lies beneath them at
// composition time. BIOS services and console output write machine.text directly, so
// before every operation the cells that differ from the last composition are taken into
// the topmost layer that covers them: nothing written between window calls is lost when
// a window closes or moves to the front.
#include "platform/textwin.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/machine.h"

namespace {

constexpr int screen_cols = hw::text_cols;
constexpr int screen_rows = hw::text_rows;
using Cells = std::array<uint16_t, screen_cols * screen_rows>;

constexpr uint8_t shadow_attr = 0x08;  // dark grey on black; the character stays
constexpr int grow_steps = 6;          // frames of the opening animation, the last one final
constexpr uint64_t grow_frame_ms = 12;

struct Rect {  // inclusive screen coordinates
  int top, left, bottom, right;
  bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
};

uint16_t cell(uint8_t ch, uint8_t attr) {
  return uint16_t(attr << 8 | ch);
}

}  // namespace

struct Window {
  Rect outer;  // frame, or the interior of an unframed window
  Rect inner;  // interior
  bool framed = false;
  bool shadowed = false;
  uint8_t attr = 0;
  uint8_t border_attr = 0;
  uint8_t horizontal = 0;       // the frame's top line character, for redrawing under a title
  std::vector<uint16_t> image;  // the outer rectangle, row by row
  int cursor_row = 0;           // interior coordinates
  int cursor_col = 0;
  bool sync = false;
  bool wrap = false;

  int width() const { return inner.right - inner.left + 1; }
  int height() const { return inner.bottom - inner.top + 1; }
  uint16_t& at(int screen_row, int screen_col) {
    return image[size_t((screen_row - outer.top) * (outer.right - outer.left + 1) +
                        (screen_col - outer.left))];
  }
  uint16_t& inside(int row, int col) { return at(inner.top + row, inner.left + col); }
};

namespace {

struct Library {
  Cells desktop{};
  Cells composed{};                            // what the last composition put on the screen
  std::vector<std::unique_ptr<Window>> stack;  // back to front
  std::array<uint8_t, 6> box{201, 187, 205, 186, 200, 188};
  bool saved = false;
  Cells saved_cells{};
  int saved_row = 0, saved_col = 0;
  uint8_t saved_start = 0, saved_end = 0;
};

Library lib;

int find_window(const Window* w) {
  for (size_t i = 0; i < lib.stack.size(); ++i)
    if (lib.stack[i].get() == w) return int(i);
  return -1;
}

Window* open_handle(Window* w) {
  return w && find_window(w) >= 0 ? w : nullptr;
}

// The cells two columns right of the frame and one row below it, shifted down and right.
bool in_shadow(const Window& w, int r, int c) {
  if (!w.shadowed) return false;
  const Rect& o = w.outer;
  bool right_band = r >= o.top + 1 && r <= o.bottom + 1 && c >= o.right + 1 && c <= o.right + 2;
  bool bottom_band = r == o.bottom + 1 && c >= o.left + 2 && c <= o.right + 2;
  return right_band || bottom_band;
}

// Cells written straight to the screen since the last composition go into the layer
// that showed there: the topmost window covering the cell, else the desktop. A cell
// under a shadow belongs to the layer the shadow darkens.
void take_screen_changes() {
  const Cells& screen = machine.text.cells;
  if (lib.stack.empty()) {
    lib.desktop = screen;
    return;
  }
  for (int r = 0; r < screen_rows; ++r) {
    for (int c = 0; c < screen_cols; ++c) {
      size_t i = size_t(r * screen_cols + c);
      if (screen[i] == lib.composed[i]) continue;
      uint16_t* layer = &lib.desktop[i];
      for (auto it = lib.stack.rbegin(); it != lib.stack.rend(); ++it) {
        if ((*it)->outer.contains(r, c)) {
          layer = &(*it)->at(r, c);
          break;
        }
      }
      *layer = screen[i];
    }
  }
}

void compose(Cells& out) {
  out = lib.desktop;
  for (const auto& wp : lib.stack) {
    Window& w = *wp;
    if (w.shadowed) {
      for (int r = w.outer.top + 1; r <= std::min(w.outer.bottom + 1, screen_rows - 1); ++r)
        for (int c = w.outer.left + 2; c <= std::min(w.outer.right + 2, screen_cols - 1); ++c)
          if (in_shadow(w, r, c)) {
            uint16_t& v = out[size_t(r * screen_cols + c)];
            v = cell(uint8_t(v & 0xFF), shadow_attr);
          }
    }
    for (int r = w.outer.top; r <= w.outer.bottom; ++r)
      for (int c = w.outer.left; c <= w.outer.right; ++c)
        out[size_t(r * screen_cols + c)] = w.at(r, c);
  }
}

void show() {
  compose(lib.composed);
  if (machine.text.cells != lib.composed) {
    machine.text.cells = lib.composed;
    machine_mark_changed();
  }
}

// Marks a change only when the cursor moves: a polling loop that rewrites the same text
// must not look like screen activity.
void place_screen_cursor(const Window& w) {
  int row = w.inner.top + w.cursor_row, col = w.inner.left + w.cursor_col;
  if (machine.text.cursor_row == row && machine.text.cursor_col == col) return;
  machine.text.cursor_row = row;
  machine.text.cursor_col = col;
  machine_mark_changed();
}

void follow_cursor(const Window& w) {
  if (w.sync) place_screen_cursor(w);
}

// A framed box with a blank interior, each cell handed to `put` (a screen copy or a
// window image).
template <typename Put>
void draw_box(const Rect& o, const std::array<uint8_t, 6>& box, uint8_t attr, uint8_t frame_attr,
              Put put) {
  for (int r = o.top; r <= o.bottom; ++r) {
    for (int c = o.left; c <= o.right; ++c) {
      bool top = r == o.top, bottom = r == o.bottom, left = c == o.left, right = c == o.right;
      uint8_t ch = ' ';
      if (top && left)
        ch = box[0];
      else if (top && right)
        ch = box[1];
      else if (bottom && left)
        ch = box[4];
      else if (bottom && right)
        ch = box[5];
      else if (top || bottom)
        ch = box[2];
      else if (left || right)
        ch = box[3];
      put(r, c, cell(ch, top || bottom || left || right ? frame_attr : attr));
    }
  }
}

// Boxes growing from the centre of the window's frame up to one step short of it.
void animate_growth(const Window& w) {
  Cells base;
  compose(base);
  for (int step = 1; step < grow_steps; ++step) {
    int h = std::max(1, w.height() * step / grow_steps);
    int wd = std::max(1, w.width() * step / grow_steps);
    int top = w.outer.top + (w.height() - h) / 2;
    int left = w.outer.left + (w.width() - wd) / 2;
    Rect box{top, left, top + h + 1, left + wd + 1};
    Cells frame = base;
    draw_box(box, lib.box, w.attr, w.border_attr,
             [&](int r, int c, uint16_t v) { frame[size_t(r * screen_cols + c)] = v; });
    machine.text.cells = frame;
    machine_mark_changed();
    // Each frame stays its time, whatever input comes meanwhile.
    uint64_t until = machine_now_ms() + grow_frame_ms;
    while (!machine_quitting() && machine.front && machine_now_ms() < until)
      machine_wait_until(until);
  }
}

void put_cells(Window* w, int row, int col, const uint8_t* text, size_t count, uint8_t attr) {
  w = open_handle(w);
  if (!w || row < 0 || row >= w->height() || col < 0 || col >= w->width()) return;
  take_screen_changes();
  for (size_t i = 0; i < count; ++i) {
    if (col >= w->width()) {
      if (!w->wrap || row + 1 >= w->height()) break;
      ++row;
      col = 0;
    }
    w->inside(row, col++) = cell(text[i], attr);
  }
  if (col >= w->width()) {
    if (w->wrap && row + 1 < w->height()) {
      ++row;
      col = 0;
    } else {
      col = w->width() - 1;
    }
  }
  w->cursor_row = row;
  w->cursor_col = col;
  show();
  follow_cursor(*w);
}

}  // namespace

Window* open_window(int style, int row, int col, int width, int height, uint8_t attr,
                    uint8_t border_attr) {
  bool framed = style < wn_noframe;
  bool grow = framed && style >= wn_grow;
  bool shadowed = framed && style >= wn_shadow;
  int f = framed ? 1 : 0;
  if (width < 1 || height < 1 || width > screen_cols || height > screen_rows) return nullptr;
  Rect outer{row, col, row + height - 1 + 2 * f, col + width - 1 + 2 * f};
  if (outer.top < 0 || outer.left < 0 || outer.bottom >= screen_rows || outer.right >= screen_cols)
    return nullptr;

  take_screen_changes();
  auto w = std::make_unique<Window>();
  w->outer = outer;
  w->inner = Rect{outer.top + f, outer.left + f, outer.bottom - f, outer.right - f};
  w->framed = framed;
  w->shadowed = shadowed;
  w->attr = attr;
  w->border_attr = border_attr;
  w->horizontal = lib.box[2];
  w->image.assign(size_t((outer.bottom - outer.top + 1) * (outer.right - outer.left + 1)),
                  cell(' ', attr));
  if (framed)
    draw_box(outer, lib.box, attr, border_attr, [&](int r, int c, uint16_t v) { w->at(r, c) = v; });
  if (grow) animate_growth(*w);
  lib.stack.push_back(std::move(w));
  show();
  return lib.stack.back().get();
}

void wn_close(Window* w) {
  int i = find_window(w);
  if (i < 0) return;
  take_screen_changes();
  lib.stack.erase(lib.stack.begin() + i);
  show();
}

void wn_activate(Window* w) {
  int i = find_window(w);
  if (i < 0) return;
  take_screen_changes();
  std::rotate(lib.stack.begin() + i, lib.stack.begin() + i + 1, lib.stack.end());
  show();
}

void wn_title(Window* w, const char* title) {
  if (open_handle(w)) wn_titlea(w, title, w->border_attr);
}

void wn_titlea(Window* w, const char* title, uint8_t attr) {
  w = open_handle(w);
  if (!w || !w->framed || !title) return;
  take_screen_changes();
  int top = w->outer.top;
  for (int c = w->inner.left; c <= w->inner.right; ++c)
    w->at(top, c) = cell(w->horizontal, w->border_attr);
  int len = std::min(int(std::strlen(title)), w->width());
  int start = w->inner.left + (w->width() - len) / 2;
  for (int i = 0; i < len; ++i) w->at(top, start + i) = cell(uint8_t(title[i]), attr);
  show();
}

void wn_puts(Window* w, int row, int col, const char* text) {
  if (open_handle(w) && text) wn_putsa(w, row, col, text, w->attr);
}

void wn_putsa(Window* w, int row, int col, const char* text, uint8_t attr) {
  if (text) put_cells(w, row, col, reinterpret_cast<const uint8_t*>(text), std::strlen(text), attr);
}

void wn_putc(Window* w, int row, int col, uint8_t ch) {
  if (open_handle(w)) wn_putca(w, row, col, ch, w->attr);
}

void wn_putca(Window* w, int row, int col, uint8_t ch, uint8_t attr) {
  put_cells(w, row, col, &ch, 1, attr);
}

void wn_clr(Window* w) {
  w = open_handle(w);
  if (!w) return;
  take_screen_changes();
  for (int r = 0; r < w->height(); ++r)
    for (int c = 0; c < w->width(); ++c) w->inside(r, c) = cell(' ', w->attr);
  w->cursor_row = 0;
  w->cursor_col = 0;
  show();
  follow_cursor(*w);
}

void wn_locate(Window* w, int row, int col) {
  w = open_handle(w);
  if (!w) return;
  w->cursor_row = std::clamp(row, 0, w->height() - 1);
  w->cursor_col = std::clamp(col, 0, w->width() - 1);
  follow_cursor(*w);
}

void wn_fixcsr(Window* w) {
  if ((w = open_handle(w))) place_screen_cursor(*w);
}

void wn_sync(Window* w, int on) {
  if ((w = open_handle(w))) w->sync = on != 0;
}

void wn_wrap(Window* w, int on) {
  if ((w = open_handle(w))) w->wrap = on != 0;
}

void set_box_chars(uint8_t tl, uint8_t tr, uint8_t h, uint8_t v, uint8_t bl, uint8_t br) {
  lib.box = {tl, tr, h, v, bl, br};
}

void save_text_screen() {
  if (lib.saved) return;
  lib.saved = true;
  lib.saved_cells = machine.text.cells;
  lib.saved_row = machine.text.cursor_row;
  lib.saved_col = machine.text.cursor_col;
  lib.saved_start = machine.text.cursor_start;
  lib.saved_end = machine.text.cursor_end;
}

void restore_text_screen() {
  if (!lib.saved) return;
  take_screen_changes();
  lib.saved = false;
  lib.desktop = lib.saved_cells;
  machine.text.cursor_row = lib.saved_row;
  machine.text.cursor_col = lib.saved_col;
  machine.text.cursor_start = lib.saved_start;
  machine.text.cursor_end = lib.saved_end;
  show();
  machine_mark_changed();
}

void wn_reset_library() {
  lib = Library{};
}
