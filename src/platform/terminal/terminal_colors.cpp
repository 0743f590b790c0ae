#include "platform/terminal/terminal_colors.h"

#include <array>
#include <type_traits>

#include "platform/render.h"

namespace {

// The VGA numbers its colours blue = 1, red = 4; ANSI the other way round.
constexpr int vga_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The RGB of xterm's colours 16-255: a 6x6x6 cube, then 24 greys.
uint32_t xterm256_rgb(int i) {
  if (i >= 232) {
    uint32_t v = uint32_t(8 + 10 * (i - 232));
    return v << 16 | v << 8 | v;
  }
  static constexpr uint32_t level[6] = {0, 95, 135, 175, 215, 255};
  int c = i - 16;
  return level[c / 36] << 16 | level[c / 6 % 6] << 8 | level[c % 6];
}

}  // namespace

int colour_distance(uint32_t a, uint32_t b) {
  int dr = int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF), dg = int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF),
      db = int(a & 0xFF) - int(b & 0xFF);
  return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

int nearest_xterm256(uint32_t rgb, RenderCaches& caches) {
  // A screen holds 16 colours at a time and every cell asks: the answers are kept, each in
  // the first free place from the one its colour hashes to, so that two colours of one
  // screen do not keep pushing each other out.
  auto& kept = caches.colours;
  constexpr size_t places = std::tuple_size_v<std::decay_t<decltype(kept)>>, tries = 8;
  size_t home = size_t(rgb * 0x9E3779B1u >> 24);
  ColourAnswer* free = nullptr;
  for (size_t k = 0; k < tries; ++k) {
    ColourAnswer& a = kept[(home + k) % places];
    if (a.rgb == rgb) return a.index;
    if (a.rgb == 0xFFFFFFFF && !free) free = &a;
  }
  int best = 16, best_d = colour_distance(rgb, xterm256_rgb(16));
  for (int i = 17; i < 256; ++i)
    if (int d = colour_distance(rgb, xterm256_rgb(i)); d < best_d) best = i, best_d = d;
  *(free ? free : &kept[home]) = ColourAnswer{rgb, best};
  return best;
}

int nearest_vga(uint32_t rgb) {
  int best = 0, best_d = colour_distance(rgb, vga_default_rgb[0]);
  for (int i = 1; i < 16; ++i)
    if (int d = colour_distance(rgb, vga_default_rgb[i]); d < best_d) best = i, best_d = d;
  return best;
}

char32_t complement_block(char32_t ch) {
  // Each block character and the one that fills the rest of its cell.
  static constexpr char32_t complements[][2] = {
      {U' ', U'\u2588'},      {U'\u2580', U'\u2584'}, {U'\u258C', U'\u2590'},
      {U'\u2598', U'\u259F'}, {U'\u259D', U'\u2599'}, {U'\u2596', U'\u259C'},
      {U'\u2597', U'\u259B'}, {U'\u259A', U'\u259E'},
  };
  for (const auto& pair : complements)
    for (int side = 0; side < 2; ++side)
      if (ch == pair[side]) return pair[1 - side];
  return 0;
}

TermCell bright_in_front(const TermCell& cell) {
  if (nearest_vga(cell.bg) < 8) return cell;
  if (cell.ch == U' ') return TermCell{U'\u2588', cell.bg, cell.bg, cell.blink};
  if (nearest_vga(cell.fg) >= 8) return cell;
  if (char32_t other = complement_block(cell.ch)) {
    TermCell out = cell;
    out.ch = other;
    out.fg = cell.bg;
    out.bg = cell.fg;
    return out;
  }
  return cell;
}

TermColors terminal_colors(uint32_t fg_rgb, uint32_t bg_rgb, ColorDepth depth,
                           RenderCaches& caches) {
  TermColors c;
  switch (depth) {
    case ColorDepth::direct:
      // Numbers below 8 name the terminal's own ANSI colours there, which a theme may have
      // changed: black is sent as the next thing to it.
      c.fg = int(fg_rgb < 8 ? 0x010101 : fg_rgb);
      c.bg = int(bg_rgb < 8 ? 0x010101 : bg_rgb);
      break;
    case ColorDepth::indexed256:
      c.fg = nearest_xterm256(fg_rgb, caches);
      c.bg = nearest_xterm256(bg_rgb, caches);
      break;
    case ColorDepth::ansi16: {
      int f = nearest_vga(fg_rgb), b = nearest_vga(bg_rgb);
      c.fg = vga_to_ansi[f & 7] + (f & 8);
      c.bg = vga_to_ansi[b & 7] + (b & 8);
      break;
    }
    case ColorDepth::ansi8: {
      // Bright backgrounds become their dark colour; light grey stays light grey.
      int f = nearest_vga(fg_rgb), b = nearest_vga(bg_rgb);
      c.fg = vga_to_ansi[f & 7];
      c.bold = f & 8;
      c.bg = vga_to_ansi[b & 7];
      break;
    }
  }
  return c;
}
