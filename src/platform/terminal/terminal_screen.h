// The machine's screen as terminal cells: a pure function of the machine's state and the
// terminal's size, kept apart from ncurses so that it is tested on its own.
//
// Text mode maps cell for cell: code page 437 as Unicode, the attribute's colours, blinking
// text, the cursor and its shape. Graphics mode is drawn 8 pixels a column: the cells of the
// graphics text layer that still show what was written there become those characters, key
// legends recognised in the picture become characters on their keys, and everything else
// becomes block characters in the palette's colours (quadrants, or halves where the
// terminal's font has only code page 437's blocks). On a terminal of 30 lines or more the
// screen is shown 16 pixels a line; on fewer the part below the text is drawn closer.
// On a terminal of 24 lines the 25-row text screen leaves out one row that shows nothing
// of its own (see text_row_left_out). A terminal below 80x24 shows a request to make it
// larger.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/hardware.h"
#include "platform/terminal/legend_glyphs.h"
#include "platform/terminal/render_caches.h"
#include "platform/terminal/terminal_grid.h"

struct TextScreen;

inline constexpr int min_term_cols = hw::text_cols, min_term_rows = hw::text_rows - 1;

enum class BlockChars : uint8_t { quadrants, halves };

struct RowSpan {  // the pixel rows [y0, y1) that one terminal row shows
  int y0 = 0, y1 = 0;
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// A set of the graphics screen's columns of cells.
struct ColumnSet {
  static_assert(hw::gfx_text_cols <= 128);
  std::array<uint64_t, 2> bits{};
  void add(int c) { bits[size_t(c >> 6)] |= uint64_t(1) << (c & 63); }
  bool has(int c) const { return bits[size_t(c >> 6)] >> (c & 63) & 1; }
  bool empty() const { return (bits[0] | bits[1]) == 0; }
  ColumnSet& operator|=(const ColumnSet& o) {
    bits[0] |= o.bits[0];
    bits[1] |= o.bits[1];
    return *this;
  }
  template <typename F>
  void each(F f) const {  // f(column), left to right
    for (size_t w = 0; w < bits.size(); ++w)
      for (uint64_t b = bits[w]; b; b &= b - 1) f(int(w * 64) + std::countr_zero(b));
  }
};

// Which columns of cells of each pixel row changed in the picture being made. Kept from one
// picture to the next, so that only the rows marked are cleared.
struct ChangeMarks {
  bool all = false;                 // everything: the picture is drawn afresh
  int lo = hw::gfx_height, hi = 0;  // the rows marked lie in [lo, hi)
  std::array<ColumnSet, hw::gfx_height> rows{};
};

// A legend's character on a terminal cell.
struct LegendPlace {
  int index;         // row * cols + col of the terminal
  int16_t row, col;  // of the picture
  uint8_t ch, ground;
};

// What the last graphics picture was made from, so that the next one redraws only the cells
// whose pixels changed. Reset it (= {}) to have everything drawn afresh.
struct GraphicsMemory {
  bool valid = false;
  int cols = 0, rows = 0;
  BlockChars blocks = BlockChars::quadrants;
  std::array<uint8_t, hw::gfx_width * hw::gfx_height> pixels{};
  std::array<uint64_t, hw::gfx_height> row_stamps{};  // the machine's, when the rows were taken
  std::array<uint8_t, hw::gfx_text_cols * hw::gfx_text_rows> chars{}, colors{};
  std::array<uint32_t, 16> palette{};
  int text_rows_used = 0;      // rows of the text layer written to since graphics mode began
  std::vector<RowSpan> spans;  // what each terminal row of the picture shows
  int left = 0, top = 0;       // the picture's first column and row on the terminal
  std::vector<LegendMatch> candidates;  // every glyph match found in the picture
  std::vector<LegendMatch> legends;     // the ones shown
  // Per terminal cell: its legend's place (0: none; else 0x1000 | ground << 8 | character),
  // and whether it shows that legend. The places are those of `placement` (0: none).
  std::vector<uint16_t> legend_here;
  std::vector<uint8_t> legend_shown;
  uint64_t placement = 0;
  std::vector<LegendPlace> places;
  std::vector<uint8_t> erased;  // per pixel: 0, or 1 + the colour under a legend's ink
  // Whether each pixel row is blank, and the row's stamp when that was found.
  std::array<uint64_t, hw::gfx_height> blank_stamps{};
  std::array<uint8_t, hw::gfx_height> blank_rows{};
  int text_rows_written = 0;  // of the text layer remembered in `chars` and `colors`
  // Per pixel row, the columns [lo, hi) of cells that differed when it last changed: a
  // blinking key changes the same ones picture after picture.
  std::array<uint8_t, hw::gfx_height> differed_lo{}, differed_hi{};

  // Scratch space of each picture, kept so that it is neither allocated nor cleared whole.
  ChangeMarks changes;
  std::vector<LegendMatch> found;      // the matches found in the changed areas
  std::vector<RowSpan> planned;        // the spans of the picture being made
  std::vector<PixelRect> areas, runs;  // the changed areas, and their runs of tiles

  // On a terminal of 24 lines: the row of the text screen the last text picture left out
  // (-1: none yet), kept while it can go so that a screen that stays up does not move.
  int text_left_out = -1;
};

// Whether a terminal of `cols` x `rows` is too small to show the program: the request to make
// it larger is shown instead.
inline bool terminal_too_small(int cols, int rows) {
  return cols < min_term_cols || rows < min_term_rows;
}

// Fills `grid` (resized to cols x rows) with the machine's screen; `caches` keep what the
// pictures may ask again.
void compose_screen(TermGrid& grid, int cols, int rows, BlockChars blocks, GraphicsMemory& memory,
                    RenderCaches& caches);

// The row of the text screen `t` that a terminal of 24 lines leaves out: the one left out
// before (`before`, -1 for none) while it still can go, else the bottom-most that can. A row can
// go when it does not hold the cursor (`cursor_row`, -1 for none) and shows nothing of its
// own: blanks on one background or one shade across, or the same
// cells as the row above or below it. Where no row can, the top row goes (the bottom one
// when the cursor is on the top row), as if the screen were scrolled by a line.
int text_row_left_out(const TextScreen& t, int cursor_row, int before);

// Whether row `r` of the text screen `t` shows nothing of its own: blanks on one background
// (whatever their foreground), or one shade character across in one colour.
bool text_row_plain(const TextScreen& t, int r);

// --- The phases of a graphics picture, for their tests --------------------------------------

// The pixel rows each terminal row shows: one text row of 16 pixels a line on a terminal of
// 30 lines or more. With fewer, the `text_rows` in use keep a line each and the rest of the
// screen is fitted below them: its blank pixel rows (`blank(y)`) above and below the
// picture go first, then it is drawn closer. (A template: it is planned at every picture,
// and asks `blank` of a few hundred rows.)
template <typename Blank>
void plan_rows(int rows, int text_rows, const Blank& blank, std::vector<RowSpan>& spans) {
  constexpr int gfx_rows = hw::gfx_text_rows, gfx_h = hw::gfx_height, cell_h = hw::glyph_height;
  spans.clear();
  if (rows >= gfx_rows) {
    for (int r = 0; r < gfx_rows; ++r) spans.push_back({r * cell_h, (r + 1) * cell_h});
    return;
  }
  if (text_rows >= rows) {  // the text alone does not fit: everything drawn closer
    for (int r = 0; r < rows; ++r) spans.push_back({gfx_h * r / rows, gfx_h * (r + 1) / rows});
    return;
  }
  for (int r = 0; r < text_rows; ++r) spans.push_back({r * cell_h, (r + 1) * cell_h});
  int avail = rows - text_rows, below = text_rows * cell_h;
  int top = below, bottom = gfx_h;
  while (top < bottom && blank(top)) ++top;
  while (bottom > top && blank(bottom - 1)) --bottom;
  if (top == bottom) top = bottom = below;
  if (bottom - top <= avail * cell_h) {
    int y = std::max(below, bottom - avail * cell_h);
    for (int r = 0; r < avail; ++r, y += cell_h) spans.push_back({y, std::min(y + cell_h, gfx_h)});
  } else {
    int h = bottom - top;
    for (int r = 0; r < avail; ++r)
      spans.push_back({top + h * r / avail, top + h * (r + 1) / avail});
  }
}

template <typename Blank>
std::vector<RowSpan> plan_rows(int rows, int text_rows, const Blank& blank) {
  std::vector<RowSpan> spans;
  plan_rows(rows, text_rows, blank, spans);
  return spans;
}

// The areas of the screen to look for legends in, from which of its 8x16 tiles changed
// (hw::gfx_text_rows x hw::gfx_text_cols, row by row).
std::vector<PixelRect> changed_areas(const std::vector<uint8_t>& tiles);

// Where a cell of the picture comes from: left as it was, a legend's character, the graphics
// text layer's character, or block characters made from its pixels.
enum class CellSource : uint8_t { kept, legend, text, blocks };
// `changed`: its pixels or text changed; `showed_legend`: it showed a legend last time;
// `legend_here`: a legend falls on it now; `text_shown`: it still shows the text layer's
// character, as written.
CellSource cell_source(bool changed, bool showed_legend, bool legend_here, bool text_shown);
