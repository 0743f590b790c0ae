// Key legends read back from the graphics screen. A terminal cell is far coarser than a
// legend's pixels, so the keyboard picture's legends are recognised and shown as characters:
// a legend is a glyph of the console font (as drawn, or doubled in size) in ink of palette
// index 0 with a border of other colours around it, which is how key legends are drawn.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/terminal/render_caches.h"

struct PixelRect {  // x1, y1 inclusive; x2, y2 exclusive
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool empty() const { return x1 >= x2 || y1 >= y2; }
  bool intersects(const PixelRect& o) const {
    return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2;
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct LegendMatch {
  PixelRect ink;       // the glyph's ink
  int cell_x = 0;      // left edge of the glyph's font cell (its ink need not start there)
  int cell_y = 0;      // top edge of the glyph's font cell
  int scale = 1;       // 1 as the font has it, 2 doubled
  uint8_t ch = 0;      // the character, code page 437
  uint8_t twin = 0;    // another character of the same shape in the font, 0 for none
  uint8_t ground = 0;  // the colour it is drawn on: the commonest around it other than ink
  uint8_t unused = 0;  // every byte defined: lists of matches compare as memory
  int ink_pixels = 0;
  friend bool operator==(const LegendMatch&, const LegendMatch&) = default;
};
static_assert(std::has_unique_object_representations_v<LegendMatch>);

// Whether two lists of matches are the same, compared as memory: the lists of a keyboard
// hold a hundred matches and are compared with the ones kept at every picture.
inline bool same_matches(const std::vector<LegendMatch>& a, const std::vector<LegendMatch>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(LegendMatch)) == 0);
}

inline constexpr uint8_t legend_ink = 0;  // palette index of the legends' ink
// How far outside its ink a glyph's match looks: the widest doubled glyph and its border.
inline constexpr int legend_reach = 2 * 8 + 2;
inline constexpr int legend_reach_y = 2 * 16 + 2;

// Every glyph found with its top-left ink pixel inside `area`, on the 640x480 screen
// `pixels`. Matches may overlap; choose_legends picks among them. `row_stamps`, where given,
// are the screen's stamps of its pixel rows (a row of an unchanged stamp other than 0 holds
// what it held before). The templates and the last searches are kept in `caches`.
void find_legends(const uint8_t* pixels, const PixelRect& area, std::vector<LegendMatch>& out,
                  RenderCaches& caches, const uint64_t* row_stamps = nullptr);
// The matches to show: larger glyphs first, none overlapping another one taken. Of two
// characters with one shape (the comma and the apostrophe), the one whose place in its cell
// fits the legends beside, above or below it; where they tell neither, a key's lower legend
// is the one that a US keyboard puts under the legend above it. The list returned is kept in
// `caches`, and stays valid until the next call with them.
const std::vector<LegendMatch>& choose_legends(const std::vector<LegendMatch>& candidates,
                                               RenderCaches& caches);
