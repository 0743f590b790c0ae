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
// A terminal below 80x25 shows a request to make it larger.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/hardware.h"
#include "platform/terminal/legend_glyphs.h"
#include "platform/terminal/terminal_grid.h"

inline constexpr int min_term_cols = hw::text_cols, min_term_rows = hw::text_rows;

enum class BlockChars : uint8_t { quadrants, halves };

struct RowSpan {  // the pixel rows [y0, y1) that one terminal row shows
  int y0 = 0, y1 = 0;
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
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
  std::vector<int> legend_cells;        // terminal cells (row * cols + col) showing a legend
  std::vector<uint8_t> erased;          // per pixel: 0, or 1 + the colour under a legend's ink
  // Whether each pixel row is blank, and the row's stamp when that was found.
  std::array<uint64_t, hw::gfx_height> blank_stamps{};
  std::array<uint8_t, hw::gfx_height> blank_rows{};
};

// Fills `grid` (resized to cols x rows) with the machine's screen.
void compose_screen(TermGrid& grid, int cols, int rows, BlockChars blocks, GraphicsMemory& memory);

// --- The phases of a graphics picture, for their tests --------------------------------------

// The pixel rows each terminal row shows: one text row of 16 pixels a line on a terminal of
// 30 lines or more. With fewer, the `text_rows` in use keep a line each and the rest of the
// screen is fitted below them: its blank pixel rows (`blank(y)`) above and below the
// picture go first, then it is drawn closer.
std::vector<RowSpan> plan_rows(int rows, int text_rows, const std::function<bool(int)>& blank);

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
