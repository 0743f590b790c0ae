// The screen state as RGB pixels: text cells through the font, or the palette-index
// graphics screen through the palette.
#include "platform/render.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/font.h"
#include "platform/machine.h"

// The 16 colours of the VGA's default palette in 8-bit RGB.
const uint32_t vga_default_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

uint32_t dac_to_rgb(uint32_t v) {
  // Six bits a component, widened as the DAC's output is: v * 255 / 63.
  uint32_t r = (v & 0x3F) * 255 / 63, g = (v >> 8 & 0x3F) * 255 / 63,
           b = (v >> 16 & 0x3F) * 255 / 63;
  return r << 16 | g << 8 | b;
}

namespace {

bool cursor_hidden(const TextScreen& t) {
  return (t.cursor_start & 0x20) || t.cursor_row >= hw::text_rows || !machine.cursor_shown;
}

// Text rows [first, last) of the text screen.
void render_text_rows(Frame& f, bool blink_on, int first, int last) {
  f.width = hw::text_cols * hw::glyph_width;
  f.height = hw::text_rows * hw::glyph_height;
  f.rgb.resize(size_t(f.width) * size_t(f.height));
  const TextScreen& t = machine.text;
  for (int row = first; row < last; ++row) {
    for (int col = 0; col < hw::text_cols; ++col) {
      uint16_t cell = t.cells[size_t(row) * hw::text_cols + size_t(col)];
      uint8_t ch = uint8_t(cell & 0xFF), attr = uint8_t(cell >> 8);
      uint32_t fg = vga_default_rgb[attr & 15], bg = vga_default_rgb[attr >> 4 & 7];
      bool hide_fg = (attr & 0x80) && !blink_on;  // blinking text, in its off phase
      const auto& glyph = font.glyphs[ch];
      for (int y = 0; y < hw::glyph_height; ++y) {
        uint8_t bits = hide_fg ? 0 : glyph[size_t(y)];
        uint32_t* p =
            &f.rgb[size_t(row * hw::glyph_height + y) * size_t(f.width) + size_t(col * 8)];
        for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  // The cursor: scan lines given in the BIOS's 8-line terms are doubled for 16-line cells.
  if (blink_on && !cursor_hidden(t) && t.cursor_row >= first && t.cursor_row < last) {
    int start = t.cursor_start & 0x1F, end = t.cursor_end & 0x1F;
    if (start <= 7 && end <= 7) start *= 2, end = end * 2 + 1;
    if (end > 15) end = 15;
    uint16_t cell = t.cells[size_t(t.cursor_row) * hw::text_cols + size_t(t.cursor_col)];
    uint32_t fg = vga_default_rgb[cell >> 8 & 15];
    for (int y = start; y <= end; ++y) {
      uint32_t* p =
          &f.rgb[size_t(t.cursor_row * 16 + y) * size_t(f.width) + size_t(t.cursor_col * 8)];
      for (int x = 0; x < 8; ++x) p[x] = fg;
    }
  }
}

void render_text(Frame& f, bool blink_on) {
  render_text_rows(f, blink_on, 0, hw::text_rows);
}

// Redraws the text rows that differ from `shown`; returns the first and one past the last.
std::pair<int, int> render_changed_text_rows(Frame& f, const ShownScreen& shown, bool blink_on) {
  const TextScreen& t = machine.text;
  bool hidden = cursor_hidden(t);
  bool cursor_moved = hidden != shown.cursor_hidden || t.cursor_row != shown.cursor_row ||
                      t.cursor_col != shown.cursor_col || t.cursor_start != shown.cursor_start ||
                      t.cursor_end != shown.cursor_end;
  bool phase_changed = blink_on != shown.blink_on;
  int first = hw::text_rows, last = 0;
  for (int row = 0; row < hw::text_rows; ++row) {
    const uint16_t* now = &t.cells[size_t(row) * hw::text_cols];
    const uint16_t* was = &shown.cells[size_t(row) * hw::text_cols];
    bool dirty = std::memcmp(now, was, hw::text_cols * sizeof(uint16_t)) != 0;
    if (!dirty && phase_changed)
      for (int col = 0; col < hw::text_cols && !dirty; ++col) dirty = now[col] & 0x8000;
    if (!dirty && (cursor_moved || phase_changed))
      dirty = (!hidden && row == t.cursor_row) || (!shown.cursor_hidden && row == shown.cursor_row);
    if (!dirty) continue;
    render_text_rows(f, blink_on, row, row + 1);
    first = std::min(first, row);
    last = row + 1;
  }
  return {first, std::max(first, last)};
}

void render_graphics_rows(Frame& f, int first, int last) {
  f.width = hw::gfx_width;
  f.height = hw::gfx_height;
  f.rgb.resize(size_t(f.width) * size_t(f.height));
  uint32_t pal[16];
  for (int i = 0; i < 16; ++i) pal[i] = dac_to_rgb(machine.gfx.palette[size_t(i)]);
  const auto& px = machine.gfx.pixels;
  for (size_t i = size_t(first) * hw::gfx_width; i < size_t(last) * hw::gfx_width; ++i)
    f.rgb[i] = pal[px[i] & 15];
}

void render_graphics(Frame& f) {
  render_graphics_rows(f, 0, hw::gfx_height);
}

void render_graphics_area(Frame& f, const FrameArea& a) {
  uint32_t pal[16];
  for (int i = 0; i < 16; ++i) pal[i] = dac_to_rgb(machine.gfx.palette[size_t(i)]);
  for (int y = a.y1; y < a.y2; ++y)
    for (int x = a.x1; x < a.x2; ++x) {
      size_t i = size_t(y) * hw::gfx_width + size_t(x);
      f.rgb[i] = pal[machine.gfx.pixels[i] & 15];
    }
}

// The pixels [x1, x2) of a graphics row that differ between `now` and `was` (x1 == x2 when
// none do), compared eight at a time: a blink changes a key's few dozen pixels in a row of 640.
std::pair<int, int> changed_span(const uint8_t* now, const uint8_t* was) {
  constexpr int words = hw::gfx_width / 8;
  static_assert(hw::gfx_width % 8 == 0);
  auto word = [](const uint8_t* p, int i) {
    uint64_t w;
    std::memcpy(&w, p + size_t(i) * 8, 8);
    return w;
  };
  // Four words at a time where they agree, which is nearly everywhere.
  int a = 0, b = words;
  auto same4 = [&](int i) {
    return ((word(now, i) ^ word(was, i)) | (word(now, i + 1) ^ word(was, i + 1)) |
            (word(now, i + 2) ^ word(was, i + 2)) | (word(now, i + 3) ^ word(was, i + 3))) == 0;
  };
  static_assert(words % 4 == 0);
  while (a < words && same4(a)) a += 4;
  while (a < words && word(now, a) == word(was, a)) ++a;
  if (a == words) return {0, 0};
  while (b - 4 > a && same4(b - 4)) b -= 4;
  while (word(now, b - 1) == word(was, b - 1)) --b;
  int x1 = a * 8, x2 = b * 8;
  while (now[x1] == was[x1]) ++x1;
  while (now[x2 - 1] == was[x2 - 1]) --x2;
  return {x1, x2};
}

// Rows that changed next to each other, in columns near each other, make one area.
constexpr int area_join_gap = 32;

void add_changed_row(std::vector<FrameArea>& areas, int y, int x1, int x2) {
  if (!areas.empty()) {
    FrameArea& a = areas.back();
    if (a.y2 == y && x1 <= a.x2 + area_join_gap && x2 >= a.x1 - area_join_gap) {
      a.x1 = std::min(a.x1, x1);
      a.x2 = std::max(a.x2, x2);
      a.y2 = y + 1;
      return;
    }
  }
  areas.push_back({x1, y, x2, y + 1});
}

}  // namespace

void render_frame(Frame& frame, bool blink_on) {
  if (machine.video_mode == hw::mode_vga12)
    render_graphics(frame);
  else
    render_text(frame, blink_on);
}

std::pair<int, int> render_changes(Frame& frame, ShownScreen& shown, bool blink_on,
                                   std::vector<FrameArea>* areas) {
  std::vector<FrameArea> changed;
  bool graphics = machine.video_mode == hw::mode_vga12;
  int first = 0, last = graphics ? hw::gfx_height : hw::text_rows;
  bool same_kind = shown.mode == machine.video_mode &&
                   frame.rgb.size() == size_t(frame.width) * size_t(frame.height);
  const auto& px = machine.gfx.pixels;
  const TextScreen& t = machine.text;
  if (graphics) {
    const auto& stamps = machine.gfx.row_stamps;
    if (same_kind && shown.palette == machine.gfx.palette && shown.pixels.size() == px.size() &&
        shown.row_stamps.size() == stamps.size()) {
      // Only rows written since they were shown can differ; a row written back as it was
      // (a key image put twice with XOR) is not drawn again.
      first = hw::gfx_height, last = 0;
      for (int y = 0; y < hw::gfx_height; ++y) {
        if (stamps[size_t(y)] == shown.row_stamps[size_t(y)]) continue;
        size_t at = size_t(y) * hw::gfx_width;
        const uint8_t* now = &px[at];
        uint8_t* was = &shown.pixels[at];
        auto [x1, x2] = changed_span(now, was);
        if (x1 == x2) continue;
        std::memcpy(was + x1, now + x1, size_t(x2 - x1));
        add_changed_row(changed, y, x1, x2);
        first = std::min(first, y);
        last = y + 1;
      }
      first = std::min(first, last);
      for (const FrameArea& a : changed) render_graphics_area(frame, a);
    } else {
      shown.pixels.assign(px.begin(), px.end());
      render_graphics(frame);
      changed.push_back({0, 0, hw::gfx_width, hw::gfx_height});
    }
    shown.row_stamps.assign(stamps.begin(), stamps.end());
    shown.palette = machine.gfx.palette;
  } else {
    if (same_kind)
      std::tie(first, last) = render_changed_text_rows(frame, shown, blink_on);
    else
      render_text(frame, blink_on);
    shown.cells.assign(t.cells.begin(), t.cells.end());
    shown.cursor_hidden = cursor_hidden(t);
    shown.cursor_row = t.cursor_row;
    shown.cursor_col = t.cursor_col;
    shown.cursor_start = t.cursor_start;
    shown.cursor_end = t.cursor_end;
    shown.blink_on = blink_on;
    first *= hw::glyph_height;
    last *= hw::glyph_height;
    if (first < last) changed.push_back({0, first, frame.width, last});
  }
  shown.mode = machine.video_mode;
  if (areas) *areas = std::move(changed);
  return {first, last};
}

bool frame_has_blink() {
  if (machine.video_mode == hw::mode_vga12) return false;
  const TextScreen& t = machine.text;
  if (t.cursor_row < hw::text_rows && !(t.cursor_start & 0x20) && machine.cursor_shown) return true;
  for (uint16_t cell : t.cells)
    if (cell & 0x8000) return true;
  return false;
}
