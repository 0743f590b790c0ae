// The screen as terminal cells. Graphics pictures are redrawn only where their pixels or
// their text changed since the picture remembered, so that a blinking key costs the cells
// of that key and nothing more.
#include "platform/terminal/terminal_screen.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/terminal/kept_answers.h"
#include "platform/terminal/terminal_colors.h"

namespace {

constexpr int gfx_w = hw::gfx_width, gfx_h = hw::gfx_height;
constexpr int gfx_cols = hw::gfx_text_cols, gfx_rows = hw::gfx_text_rows;
constexpr int cell_w = hw::glyph_width, cell_h = hw::glyph_height;

// --- The request for a larger terminal ---------------------------------------------------

void compose_too_small(TermGrid& g) {
  g.touch_all();
  const std::string lines[] = {
      "Keystrelle needs a terminal of at least",
      std::to_string(min_term_cols) + " columns and " + std::to_string(min_term_rows) + " lines.",
      "This one has " + std::to_string(g.cols) + " x " + std::to_string(g.rows) + ":",
      "please make it larger.",
      "",
      "Keystrelle waits until then; Esc leaves it.",
  };
  // Lines wider than the terminal are cut into pieces that fit.
  std::vector<std::string> shown;
  for (const std::string& l : lines)
    for (size_t at = 0; at < l.size(); at += size_t(std::max(g.cols, 1)))
      shown.push_back(l.substr(at, size_t(std::max(g.cols, 1))));
  int top = std::max(0, (g.rows - int(shown.size())) / 2);
  for (size_t i = 0; i < shown.size() && top + int(i) < g.rows; ++i) {
    int left = std::max(0, (g.cols - int(shown[i].size())) / 2);
    for (size_t k = 0; k < shown[i].size(); ++k) {
      TermCell& c = g.at(top + int(i), left + int(k));
      c.ch = char32_t(uint8_t(shown[i][k]));
      c.fg = vga_default_rgb[15];
    }
  }
}

// --- Text mode -------------------------------------------------------------------------

}  // namespace

bool text_row_plain(const TextScreen& t, int r) {
  const uint16_t* row = &t.cells[size_t(r) * hw::text_cols];
  auto blank = [](uint16_t c) {
    uint8_t ch = uint8_t(c & 0xFF);
    return ch == 0 || ch == ' ' || ch == 0xFF;
  };
  auto ground = [](uint16_t c) { return c >> 12 & 7; };
  if (blank(row[0]))
    return std::all_of(row, row + hw::text_cols,
                       [&](uint16_t c) { return blank(c) && ground(c) == ground(row[0]); });
  uint8_t ch = uint8_t(row[0] & 0xFF);
  return ch >= 0xB0 && ch <= 0xB2 &&
         std::all_of(row, row + hw::text_cols, [&](uint16_t c) { return c == row[0]; });
}

namespace {

bool rows_same(const TextScreen& t, int a, int b) {
  return b >= 0 && b < hw::text_rows &&
         std::memcmp(&t.cells[size_t(a) * hw::text_cols], &t.cells[size_t(b) * hw::text_cols],
                     hw::text_cols * sizeof(uint16_t)) == 0;
}

bool row_can_go(const TextScreen& t, int r, int cursor_row) {
  return r != cursor_row &&
         (text_row_plain(t, r) || rows_same(t, r, r - 1) || rows_same(t, r, r + 1));
}

void compose_text(TermGrid& g, GraphicsMemory& m) {
  g.touch_all();
  const TextScreen& t = machine.text;
  bool hidden = (t.cursor_start & 0x20) || t.cursor_row >= hw::text_rows || t.cursor_row < 0 ||
                !machine.cursor_shown;
  // On a terminal of 24 lines one row is left out; the rows below it move up a line.
  int out = -1;
  if (g.rows < hw::text_rows)
    out = m.text_left_out = text_row_left_out(t, hidden ? -1 : t.cursor_row, m.text_left_out);
  auto line = [&](int r) { return out >= 0 && r > out ? r - 1 : r; };
  int left = (g.cols - hw::text_cols) / 2, top = std::max(0, (g.rows - hw::text_rows) / 2);
  for (int r = 0; r < hw::text_rows; ++r) {
    if (r == out) continue;
    for (int c = 0; c < hw::text_cols; ++c) {
      uint16_t cell = t.cells[size_t(r) * hw::text_cols + size_t(c)];
      uint8_t attr = uint8_t(cell >> 8);
      TermCell& shown = g.at(top + line(r), left + c);
      shown.ch = cp437_to_unicode(uint8_t(cell & 0xFF));
      shown.fg = vga_default_rgb[attr & 15];
      shown.bg = vga_default_rgb[attr >> 4 & 7];
      shown.blink = attr & 0x80;
    }
  }
  if (!hidden && t.cursor_row != out) {
    g.cursor_row = top + line(t.cursor_row);
    g.cursor_col = left + std::clamp(t.cursor_col, 0, hw::text_cols - 1);
    // The BIOS's scan lines count 0-7 (or 0-15): four lines or more make a block.
    int start = t.cursor_start & 0x1F, end = t.cursor_end & 0x1F;
    g.cursor_block = end - start >= 3;
  }
}

// --- Graphics mode: where each pixel row goes -----------------------------------------------

bool row_blank(const uint8_t* pixels, int y) {
  static constexpr std::array<uint8_t, gfx_w> blank{};
  return std::memcmp(pixels + size_t(y) * gfx_w, blank.data(), gfx_w) == 0;
}

// --- Graphics mode: one cell from its pixels -------------------------------------------------

// Block characters by the quadrants they fill: bit 0 top left, 1 top right, 2 bottom left,
// 3 bottom right. Only the canonical half of the sixteen is used (see block_cell).
constexpr char32_t quadrant_chars[16] = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
};

struct Palette {
  uint32_t rgb[16];
  int weight[16];  // colourful pixels count more: thin coloured lines stay visible
  int distance[16][16];
};

Palette make_palette() {
  Palette p{};
  for (int i = 0; i < 16; ++i) {
    uint32_t c = dac_to_rgb(machine.gfx.palette[size_t(i)]);
    p.rgb[i] = c;
    int r = int(c >> 16 & 0xFF), gr = int(c >> 8 & 0xFF), b = int(c & 0xFF);
    int saturation = std::max({r, gr, b}) - std::min({r, gr, b});  // 0-255
    p.weight[i] = 4 + 12 * saturation / 255;
  }
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) p.distance[i][j] = colour_distance(p.rgb[i], p.rgb[j]);
  return p;
}

// Colour counts of the four quadrants of a cell.
struct QuadCounts {
  int n[4][16] = {};
};

// The cell for its pixels: the one or two of their colours, and the split between them,
// that show the (weighted) pixels with the least difference. Halves only: top over bottom
// or left beside right.
TermCell block_cell(const QuadCounts& q, const Palette& pal, BlockChars blocks) {
  static constexpr int quadrant_masks[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  static constexpr int half_masks[] = {3, 12, 5, 10};
  int present[16], count = 0;
  for (int c = 0; c < 16; ++c)
    if (q.n[0][c] || q.n[1][c] || q.n[2][c] || q.n[3][c]) present[count++] = c;
  // cost[k][i]: quadrant k shown in colour present[i]. An even choice goes to the colour
  // with more pixels in the whole cell, so that the quadrants of an edge agree.
  int in_cell[16] = {};
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 16; ++c) in_cell[c] += q.n[k][c];
  int64_t cost[4][16] = {};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < count; ++i) {
      for (int j = 0; j < count; ++j) {
        int c = present[j];
        cost[k][i] += int64_t(q.n[k][c]) * pal.weight[c] * pal.distance[c][present[i]];
      }
      cost[k][i] = cost[k][i] * 1024 + (1024 - in_cell[present[i]]);
    }
  int64_t best = INT64_MAX;
  int fg = 0, bg = 0, mask = 0;
  for (int i = 0; i < count; ++i) {
    int64_t alone = cost[0][i] + cost[1][i] + cost[2][i] + cost[3][i];
    if (alone < best) best = alone, fg = bg = present[i], mask = 0;
    for (int j = i + 1; j < count; ++j) {
      auto try_masks = [&](const auto& masks) {
        for (int m : masks) {
          int64_t c = 0;
          for (int k = 0; k < 4; ++k) c += (m >> k & 1) ? cost[k][i] : cost[k][j];
          if (c < best) best = c, fg = present[i], bg = present[j], mask = m;
        }
      };
      if (blocks == BlockChars::quadrants)
        try_masks(quadrant_masks);
      else
        try_masks(half_masks);
    }
  }
  TermCell cell;
  if (mask == 0) {
    cell.fg = cell.bg = pal.rgb[bg];
    return cell;
  }
  // Fill at most two quadrants with the foreground, and only the upper or left half of a
  // split: the lower and right halves are the same cells the other way round.
  if (std::popcount(unsigned(mask)) > 2 || mask == 10 || mask == 12) {
    mask = ~mask & 15;
    std::swap(fg, bg);
  }
  cell.ch = quadrant_chars[mask];
  cell.fg = pal.rgb[fg];
  cell.bg = pal.rgb[bg];
  return cell;
}

// --- Graphics mode: the whole picture -------------------------------------------------------

struct Picture {
  const uint8_t* pixels;
  const Palette& pal;
  const std::vector<uint8_t>& erased;  // per pixel: 0, or 1 + the colour under a legend's ink
};

QuadCounts count_cell(const Picture& p, int col, const RowSpan& s) {
  QuadCounts q;
  int mid = (s.y0 + s.y1 + 1) / 2, x0 = col * cell_w;
  for (int y = s.y0; y < s.y1; ++y) {
    const uint8_t* row = p.pixels + size_t(y) * gfx_w + size_t(x0);
    const uint8_t* er = p.erased.data() + size_t(y) * gfx_w + size_t(x0);
    int half = y < mid ? 0 : 2;
    for (int x = 0; x < cell_w; ++x) {
      uint8_t v = er[x] ? uint8_t(er[x] - 1) : row[x];
      ++q.n[half + (x >= cell_w / 2)][v & 15];
    }
  }
  return q;
}

uint64_t word_at(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The pixels a cell's blocks are chosen from: 8 a row, with legends' ink taken out. They,
// the cell's height and the palette are all that the choice depends on.
constexpr int kept_cell_rows = 32;
struct CellPixels {
  int rows = 0;
  std::array<uint64_t, kept_cell_rows> row{};
  uint64_t hash = 0;  // of the rows
};

bool cell_pixels(const Picture& p, int col, const RowSpan& s, CellPixels& out) {
  if (s.y1 - s.y0 > kept_cell_rows) return false;
  out.rows = s.y1 - s.y0;
  uint64_t h = uint64_t(out.rows);
  for (int y = s.y0; y < s.y1; ++y) {
    size_t at = size_t(y) * gfx_w + size_t(col * cell_w);
    // Byte by byte within the word: where `erased` holds 1 + a colour, that colour.
    uint64_t px = word_at(p.pixels + at), er = word_at(p.erased.data() + at);
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu, high = 0x8080808080808080u;
    uint64_t ones = ((((er & low7) + low7) | er) & high) >> 7;  // 1 in each byte that is not 0
    uint64_t mask = ones * 0xFF;
    uint64_t shown = (px & ~mask) | (er - ones);
    out.row[size_t(y - s.y0)] = shown;
    h = (h ^ shown) * 0x9E3779B97F4A7C15u;
  }
  out.hash = h;
  return true;
}

// The palette's colours and distances, worked out again only when the palette changes;
// `times` counts the times, for what is kept for one palette.
struct PaletteAnswer {
  std::array<uint32_t, 16> made_from{};
  Palette made{};
  bool valid = false;
  unsigned times = 0;
};
const Palette& palette_for(PaletteAnswer& kept, const std::array<uint32_t, 16>& dac) {
  if (!kept.valid || kept.made_from != dac) {
    kept.made = make_palette();
    kept.made_from = dac;
    kept.valid = true;
    ++kept.times;
  }
  return kept.made;
}

// The cells of blocks chosen lately, by their pixels: a blinking key's cells come round
// picture after picture, and choosing their blocks costs far more than looking them up.
class BlockCells {
 public:
  // `palette_made`: the palette's count of PaletteAnswer::times.
  TermCell cell(const Picture& p, int col, const RowSpan& s, BlockChars blocks,
                unsigned palette_made) {
    CellPixels px;
    if (!cell_pixels(p, col, s, px)) return block_cell(count_cell(p, col, s), p.pal, blocks);
    if (palette_ != palette_made) {
      for (Entry& e : entries_) e.used = false;
      palette_ = palette_made;
    }
    // Four places for each hash, so that the few cells of a blink do not push each other out.
    size_t set = size_t(px.hash >> (64 - std::countr_zero(sets))) * ways;
    for (size_t w = 0; w < ways; ++w) {
      const Entry& e = entries_[set + w];
      if (e.used && e.blocks == blocks && e.pixels.rows == px.rows &&
          std::memcmp(e.pixels.row.data(), px.row.data(), size_t(px.rows) * sizeof(uint64_t)) == 0)
        return e.cell;
    }
    Entry& e = entries_[set + next_[set / ways]++ % ways];
    e = Entry{true, blocks, px, block_cell(count_cell(p, col, s), p.pal, blocks)};
    return e.cell;
  }

 private:
  struct Entry {
    bool used = false;
    BlockChars blocks = BlockChars::quadrants;
    CellPixels pixels;
    TermCell cell;
  };
  static constexpr size_t sets = 32, ways = 4;
  std::array<Entry, sets * ways> entries_{};
  std::array<uint8_t, sets> next_{};  // per set: the place to take next
  unsigned palette_ = 0;
};

// Whether a cell of the graphics text layer still shows the character written there: the
// glyph in its colour on colour 0, exactly as the text output draws it.
bool text_cell_shown(const uint8_t* pixels, int row, int col) {
  size_t i = size_t(row) * gfx_cols + size_t(col);
  uint8_t color = machine.gfx.text.colors[i];
  if (color == 0xFF) return false;
  const auto& glyph = font.glyphs[machine.gfx.text.chars[i]];
  for (int y = 0; y < cell_h; ++y) {
    const uint8_t* p = pixels + size_t(row * cell_h + y) * gfx_w + size_t(col * cell_w);
    for (int x = 0; x < cell_w; ++x)
      if (p[x] != ((glyph[size_t(y)] & (0x80 >> x)) ? color : 0)) return false;
  }
  return true;
}

int text_rows_written() {
  const auto& colors = machine.gfx.text.colors;
  for (int r = gfx_rows; r > 0; --r)
    for (int c = 0; c < gfx_cols; ++c)
      if (colors[size_t(r - 1) * gfx_cols + size_t(c)] != 0xFF) return r;
  return 0;
}

// Whether pixel row `y` is blank, looked at again only when the row was written since.
bool row_blank_kept(GraphicsMemory& m, const uint8_t* pixels, int y) {
  uint64_t stamp = machine.gfx.row_stamps[size_t(y)];
  // Stamp 0 (untouched since the screen was cleared) names no one content: always looked at.
  if (stamp != 0 && m.blank_stamps[size_t(y)] == stamp) return m.blank_rows[size_t(y)];
  bool blank = row_blank(pixels, y);
  m.blank_stamps[size_t(y)] = stamp;
  m.blank_rows[size_t(y)] = blank;
  return blank;
}

// Phase 1: what changed since the picture remembered. Pixel rows, and within them the
// 8-pixel columns; a changed character of the text layer counts as a change of its cell.
void clear_marks(ChangeMarks& ch, bool all) {
  for (int y = ch.lo; y < ch.hi; ++y) ch.rows[size_t(y)] = {};
  ch.lo = gfx_h;
  ch.hi = 0;
  ch.all = all;
}

void mark(ChangeMarks& ch, int y, const ColumnSet& cols) {
  if (cols.empty()) return;
  ch.rows[size_t(y)] |= cols;
  ch.lo = std::min(ch.lo, y);
  ch.hi = std::max(ch.hi, y + 1);
}

void mark(ChangeMarks& ch, int y, int c) {
  ColumnSet one;
  one.add(c);
  mark(ch, y, one);
}

bool any_change(const ChangeMarks& ch) {
  return ch.all || ch.lo < ch.hi;
}

// The columns that changed in any of the pixel rows [y0, y1).
ColumnSet changed_columns(const ChangeMarks& ch, int y0, int y1) {
  ColumnSet s;
  if (ch.all) {
    for (int c = 0; c < gfx_cols; ++c) s.add(c);
    return s;
  }
  for (int y = std::max(y0, ch.lo); y < std::min(y1, ch.hi); ++y) s |= ch.rows[size_t(y)];
  return s;
}

// Per 8x16 tile of the screen, row by row of tiles: the columns that changed.
using Tiles = std::array<ColumnSet, gfx_rows>;

Tiles changed_tiles(const ChangeMarks& ch) {
  Tiles t{};
  for (int y = ch.lo; y < ch.hi; ++y) t[size_t(y / cell_h)] |= ch.rows[size_t(y)];
  return t;
}

// Marks the columns of pixel row `y` whose 8 pixels differ from the ones remembered. The
// columns that differed when the row last changed are compared one by one and the rest of
// the row at once; where the rest differs too, every column is compared.
void mark_changed_columns(GraphicsMemory& m, const uint8_t* pixels, int y) {
  const uint8_t* now = pixels + size_t(y) * gfx_w;
  const uint8_t* was = m.pixels.data() + size_t(y) * gfx_w;
  int lo = m.differed_lo[size_t(y)], hi = m.differed_hi[size_t(y)];
  if (lo < hi) {
    size_t left = size_t(lo) * cell_w, right = size_t(hi) * cell_w;
    if (std::memcmp(now, was, left) == 0 &&
        std::memcmp(now + right, was + right, size_t(gfx_w) - right) == 0) {
      ColumnSet differ;
      for (int c = lo; c < hi; ++c)
        if (word_at(now + c * cell_w) != word_at(was + c * cell_w)) differ.add(c);
      mark(m.changes, y, differ);
      return;
    }
  } else if (std::memcmp(now, was, gfx_w) == 0) {
    return;
  }
  int first = gfx_cols, last = -1;
  ColumnSet differ;
  for (int c = 0; c < gfx_cols; ++c)
    if (word_at(now + c * cell_w) != word_at(was + c * cell_w)) {
      differ.add(c);
      first = std::min(first, c);
      last = c;
    }
  mark(m.changes, y, differ);
  m.differed_lo[size_t(y)] = uint8_t(last < 0 ? 0 : first);
  m.differed_hi[size_t(y)] = uint8_t(last + 1);
}

void find_changes(GraphicsMemory& m, bool fresh, bool text_same) {
  clear_marks(m.changes, fresh);
  if (fresh) return;
  const uint8_t* pixels = machine.gfx.pixels.data();
  const GfxText& text = machine.gfx.text;
  // The rows written since, found a group at a time: most are not.
  const auto& stamps = machine.gfx.row_stamps;
  constexpr int group = 16;
  static_assert(gfx_h % group == 0);
  for (int y0 = 0; y0 < gfx_h; y0 += group) {
    if (std::memcmp(&stamps[size_t(y0)], &m.row_stamps[size_t(y0)], group * sizeof stamps[0]) == 0)
      continue;
    for (int y = y0; y < y0 + group; ++y)
      if (stamps[size_t(y)] != m.row_stamps[size_t(y)]) mark_changed_columns(m, pixels, y);
  }
  if (text_same) return;
  for (int r = 0; r < gfx_rows; ++r) {
    size_t at = size_t(r) * gfx_cols;
    if (std::memcmp(text.chars.data() + at, m.chars.data() + at, gfx_cols) == 0 &&
        std::memcmp(text.colors.data() + at, m.colors.data() + at, gfx_cols) == 0)
      continue;
    for (int c = 0; c < gfx_cols; ++c)
      if (text.chars[at + size_t(c)] != m.chars[at + size_t(c)] ||
          text.colors[at + size_t(c)] != m.colors[at + size_t(c)])
        for (int y = r * cell_h; y < (r + 1) * cell_h; ++y) mark(m.changes, y, c);
  }
}

// Runs of changed tiles along a row as one rectangle, and rectangles one above the other
// that overlap as one: the legends are looked for in each once (a key spans several rows,
// and a search reaches above its rectangle).
// Into `areas`, with `runs` for scratch (both kept by the caller, so that their room stays).
void areas_of(const Tiles& tiles, int r0, int r1, std::vector<PixelRect>& runs,
              std::vector<PixelRect>& areas) {
  runs.clear();
  areas.clear();
  for (int r = r0; r < r1; ++r)
    tiles[size_t(r)].each([&](int c) {
      PixelRect t{c * cell_w, r * cell_h, (c + 1) * cell_w, (r + 1) * cell_h};
      if (!runs.empty() && runs.back().y1 == t.y1 && runs.back().x2 == t.x1)
        runs.back().x2 = t.x2;
      else
        runs.push_back(t);
    });
  for (const PixelRect& t : runs) {
    auto above = std::find_if(areas.begin(), areas.end(), [&](const PixelRect& a) {
      return a.y2 == t.y1 && a.x1 < t.x2 && t.x1 < a.x2;
    });
    if (above == areas.end()) {
      areas.push_back(t);
      continue;
    }
    above->x1 = std::min(above->x1, t.x1);
    above->x2 = std::max(above->x2, t.x2);
    above->y2 = t.y2;
  }
}

// The legends that came and went between two pictures (compared in an order of their own: a
// keyboard has a hundred of them, and a blink moves one). A blinking key goes through the
// same few pictures over and over: the last answers are kept, and the newest looked at first.
struct LegendChanges {
  std::vector<LegendMatch> was, now, came, went;
};

const LegendChanges& legend_changes(KeptAnswers<LegendChanges, 8>& kept,
                                    const std::vector<LegendMatch>& was,
                                    const std::vector<LegendMatch>& now) {
  if (const LegendChanges* c = kept.find([&](const LegendChanges& c) {
        return same_matches(c.was, was) && same_matches(c.now, now);
      }))
    return *c;
  auto key = [](const LegendMatch& l) {
    return std::tie(l.ink.y1, l.ink.x1, l.ink.y2, l.ink.x2, l.cell_x, l.cell_y, l.scale, l.ch,
                    l.twin, l.ground, l.ink_pixels);
  };
  auto before = [&](const LegendMatch& a, const LegendMatch& b) { return key(a) < key(b); };
  LegendChanges c{was, now, {}, {}};
  std::vector<LegendMatch> a = now, b = was;
  std::sort(a.begin(), a.end(), before);
  std::sort(b.begin(), b.end(), before);
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(c.came), before);
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(c.went), before);
  return kept.keep(std::move(c));
}

// Phase 2: the legends of the new picture. Matches touching a changed area are looked for
// again, the others kept; the legends that came and went have their ink taken out of the
// picture or put back (their characters stand for it), and their cells count as changed.
// The list returned stays valid until the next picture.
const std::vector<LegendMatch>& update_legends(GraphicsMemory& m, bool fresh, RenderCaches& caches,
                                               KeptAnswers<LegendChanges, 8>& kept_changes) {
  const uint8_t* pixels = machine.gfx.pixels.data();
  std::vector<PixelRect>& areas = m.areas;
  areas.clear();
  if (!fresh && any_change(m.changes))
    areas_of(changed_tiles(m.changes), m.changes.lo / cell_h, (m.changes.hi + cell_h - 1) / cell_h,
             m.runs, areas);
  // Most matches lie far from every area: the rectangle around them all turns those away.
  PixelRect around_all{gfx_w, gfx_h, 0, 0};
  for (const PixelRect& t : areas)
    around_all = PixelRect{std::min(around_all.x1, t.x1), std::min(around_all.y1, t.y1),
                           std::max(around_all.x2, t.x2), std::max(around_all.y2, t.y2)};
  auto touches_changed = [&](const LegendMatch& l) {
    PixelRect around{l.ink.x1 - 1, l.ink.y1 - 1, l.ink.x2 + 1, l.ink.y2 + 1};
    if (!around_all.intersects(around)) return false;
    return std::any_of(areas.begin(), areas.end(),
                       [&](const PixelRect& t) { return t.intersects(around); });
  };
  std::vector<LegendMatch>& candidates = m.candidates;
  if (fresh)
    candidates.clear();
  else
    std::erase_if(candidates, touches_changed);
  size_t kept = candidates.size();
  std::vector<LegendMatch>& found = m.found;
  found.clear();
  if (fresh)
    find_legends(pixels, PixelRect{0, 0, gfx_w, gfx_h}, found, caches);
  else
    for (const PixelRect& t : areas)
      find_legends(pixels,
                   PixelRect{t.x1 - legend_reach, t.y1 - legend_reach_y, t.x2 + 1, t.y2 + 1}, found,
                   caches, machine.gfx.row_stamps.data());
  for (const LegendMatch& l : found)
    if ((fresh || touches_changed(l)) &&
        std::find(candidates.begin() + long(kept), candidates.end(), l) == candidates.end())
      candidates.push_back(l);
  const std::vector<LegendMatch>& legends = choose_legends(candidates, caches);

  const std::vector<LegendMatch> none;
  const std::vector<LegendMatch>* came = &legends;
  const std::vector<LegendMatch>* went = &none;
  if (fresh || m.erased.size() != size_t(gfx_w) * gfx_h) {
    m.erased.assign(size_t(gfx_w) * gfx_h, 0);
  } else {
    const LegendChanges& c = legend_changes(kept_changes, m.legends, legends);
    came = &c.came;
    went = &c.went;
  }
  for (const LegendMatch& l : *went)
    for (int y = l.ink.y1; y < l.ink.y2; ++y)
      std::fill_n(m.erased.begin() + y * gfx_w + l.ink.x1, l.ink.x2 - l.ink.x1, uint8_t(0));
  for (const LegendMatch& l : *came)
    for (int y = l.ink.y1; y < l.ink.y2; ++y)
      for (int x = l.ink.x1; x < l.ink.x2; ++x)
        if (pixels[size_t(y) * gfx_w + size_t(x)] == legend_ink)
          m.erased[size_t(y) * gfx_w + size_t(x)] = uint8_t(l.ground + 1);
  if (!fresh)
    for (const auto* list : {came, went})
      for (const LegendMatch& l : *list) {
        ColumnSet cols;
        for (int c = l.ink.x1 / cell_w; c <= (l.ink.x2 - 1) / cell_w; ++c) cols.add(c);
        for (int y = l.ink.y1; y < l.ink.y2; ++y) mark(m.changes, y, cols);
      }
  return legends;
}

// Phase 3: the legends' cells: the column under the middle of each glyph's font cell, the
// row under the middle of its capitals (so that the letters of a word share a row). When
// two lines of a key fall on one row, the upper one moves up or the lower one down,
// whichever moves less; the letters of a word that were split so follow the ones that
// moved, where their cells are free.
std::vector<LegendPlace> place_legends(const std::vector<LegendMatch>& legends,
                                       const std::vector<RowSpan>& spans, int left, int top,
                                       int cols) {
  std::vector<int> row_of_y(gfx_h, -1);
  for (size_t r = 0; r < spans.size(); ++r)
    for (int y = spans[r].y0; y < spans[r].y1; ++y) row_of_y[size_t(y)] = int(r);
  auto centre = [&](int r) { return (spans[size_t(r)].y0 + spans[size_t(r)].y1) / 2; };
  struct Placed {
    const LegendMatch* l;
    int row, col, mid, first_row;  // first_row: before it moved
  };
  std::vector<Placed> placed;
  std::vector<const LegendMatch*> order;
  for (const LegendMatch& l : legends) order.push_back(&l);
  auto mid_of = [](const LegendMatch* l) { return l->cell_y + l->scale * 13 / 2; };
  std::sort(order.begin(), order.end(), [&](const LegendMatch* a, const LegendMatch* b) {
    return mid_of(a) != mid_of(b) ? mid_of(a) < mid_of(b) : a->ink.x1 < b->ink.x1;
  });
  int shown_rows = int(spans.size());
  for (const LegendMatch* l : order) {
    int col = (l->cell_x + l->scale * cell_w / 2) / cell_w,
        mid = std::clamp(mid_of(l), 0, gfx_h - 1);
    int row = row_of_y[size_t(mid)];
    if (col < 0 || col >= gfx_cols || row < 0) continue;
    auto holder = [&](int r) {
      auto it = std::find_if(placed.begin(), placed.end(),
                             [&](const Placed& o) { return o.row == r && o.col == col; });
      return it == placed.end() ? nullptr : &*it;
    };
    if (Placed* other = holder(row)) {
      bool up_free = other->row > 0 && !holder(other->row - 1);
      bool down_free = row + 1 < shown_rows && !holder(row + 1);
      int up_cost = up_free ? std::abs(other->mid - centre(other->row - 1)) : INT_MAX;
      int down_cost = down_free ? std::abs(mid - centre(row + 1)) : INT_MAX;
      if (up_cost == INT_MAX && down_cost == INT_MAX) continue;
      if (up_cost < down_cost)
        --other->row;
      else
        ++row;
    }
    placed.push_back({l, row, col, mid, row_of_y[size_t(mid)]});
  }
  auto free_cell = [&](int r, int c) {
    return std::none_of(placed.begin(), placed.end(),
                        [&](const Placed& o) { return o.row == r && o.col == c; });
  };
  for (bool moved = true; moved;) {
    moved = false;
    for (Placed& a : placed)
      for (const Placed& b : placed)
        if (a.row == a.first_row && b.row != b.first_row && a.mid == b.mid &&
            a.first_row == b.first_row && std::abs(a.col - b.col) == 1 && free_cell(b.row, a.col)) {
          a.row = b.row;
          moved = true;
        }
  }
  std::vector<LegendPlace> out;
  for (const Placed& pl : placed)
    out.push_back({(top + pl.row) * cols + left + pl.col, int16_t(pl.row), int16_t(pl.col),
                   pl.l->ch, pl.l->ground});
  return out;
}

// The few pictures of a blinking key come round again and again: their places are kept, and
// the newest looked at first. Each placement made has a serial number of its own.
struct Placement {
  std::vector<LegendMatch> legends;
  std::vector<RowSpan> spans;
  int left, top, cols;
  std::vector<LegendPlace> places;
  uint64_t serial;
};

struct PlacementAnswers {
  KeptAnswers<Placement, 8> placements;
  uint64_t made = 0;  // the serial number of the last placement made
};

const Placement& place_legends_kept(PlacementAnswers& kept, const std::vector<LegendMatch>& legends,
                                    const std::vector<RowSpan>& spans, int left, int top,
                                    int cols) {
  if (const Placement* p = kept.placements.find([&](const Placement& p) {
        return p.left == left && p.top == top && p.cols == cols && p.spans == spans &&
               same_matches(p.legends, legends);
      }))
    return *p;
  return kept.placements.keep(Placement{legends, spans, left, top, cols,
                                        place_legends(legends, spans, left, top, cols),
                                        ++kept.made});
}

// What a cell's legend is, as GraphicsMemory::legend_here keeps it.
uint16_t legend_code(const LegendPlace& p) {
  return uint16_t(0x1000 | p.ground << 8 | p.ch);
}

// The cells whose legend differs between the placement the memory holds and `now`: those
// whose legend went, and those whose legend came or changed, with what they hold now. A
// blinking key goes from one placement to the other and back: the answers are kept.
struct PlaceChange {
  int index;
  int16_t row, col;
  uint16_t here;
};

struct Changes {
  uint64_t from, to;
  std::vector<PlaceChange> changes;
};
struct ChangeAnswers {
  KeptAnswers<Changes, 8> kept;
  // Scratch space: each cell's legend now (the last place on a cell counts, as it is drawn),
  // and each cell listed once.
  std::vector<uint16_t> here_now;
  std::vector<uint8_t> listed;
};

const std::vector<PlaceChange>& place_changes(ChangeAnswers& answers, const GraphicsMemory& m,
                                              const Placement& now) {
  KeptAnswers<Changes, 8>& kept = answers.kept;
  if (const Changes* c =
          kept.find([&](const Changes& c) { return c.from == m.placement && c.to == now.serial; }))
    return c->changes;
  std::vector<uint16_t>& here_now = answers.here_now;
  std::vector<uint8_t>& listed = answers.listed;
  if (here_now.size() < m.legend_here.size()) {
    here_now.resize(m.legend_here.size());
    listed.resize(m.legend_here.size());
  }
  Changes c{m.placement, now.serial, {}};
  for (const LegendPlace& p : now.places) here_now[size_t(p.index)] = legend_code(p);
  for (const LegendPlace& p : m.places)
    if (here_now[size_t(p.index)] == 0 && !listed[size_t(p.index)]) {
      listed[size_t(p.index)] = 1;
      c.changes.push_back({p.index, p.row, p.col, 0});
    }
  for (const LegendPlace& p : m.places) listed[size_t(p.index)] = 0;
  for (const LegendPlace& p : now.places) {
    uint16_t h = here_now[size_t(p.index)];
    if (h == 0) continue;
    if (h != m.legend_here[size_t(p.index)]) c.changes.push_back({p.index, p.row, p.col, h});
    here_now[size_t(p.index)] = 0;
  }
  return kept.keep(std::move(c)).changes;
}

}  // namespace

// What the screen's composition keeps in the render caches.
struct ScreenAnswers {
  PaletteAnswer palette;
  BlockCells block_cells;
  KeptAnswers<LegendChanges, 8> legend_changes;
  PlacementAnswers placements;
  ChangeAnswers place_changes;
};

void forget_answers(ScreenAnswers* answers) {
  delete answers;
}

namespace {

ScreenAnswers& screen_answers(RenderCaches& caches) {
  if (!caches.screen) caches.screen.reset(new ScreenAnswers);
  return *caches.screen;
}

// Phase 4: the cells of the picture that changed, and those whose legend came, went or
// changed, each from its source. The others show what they showed.
void draw_cells(TermGrid& g, BlockChars blocks, GraphicsMemory& m, const Palette& pal,
                const Placement& placement, bool fresh, ScreenAnswers& answers) {
  const uint8_t* pixels = machine.gfx.pixels.data();
  const GfxText& text = machine.gfx.text;
  Picture pic{pixels, pal, m.erased};
  if (fresh || m.legend_here.size() != g.cells.size()) {
    m.legend_here.assign(g.cells.size(), 0);
    m.legend_shown.assign(g.cells.size(), 0);
    m.placement = 0;
    m.places.clear();
  }
  const std::vector<PlaceChange>& moved = place_changes(answers.place_changes, m, placement);
  for (const PlaceChange& c : moved) m.legend_here[size_t(c.index)] = c.here;
  m.placement = placement.serial;
  m.places = placement.places;

  auto draw = [&](size_t r, int c, bool changed) {
    const RowSpan& s = m.spans[r];
    bool aligned = s.y0 % cell_h == 0 && s.y1 - s.y0 == cell_h;
    int tr = s.y0 / cell_h;
    size_t index = size_t((m.top + int(r)) * g.cols + m.left + c);
    uint16_t here = m.legend_here[index];
    bool text_shown = aligned && text_cell_shown(pixels, tr, c);
    TermCell cell;
    CellSource source = cell_source(changed, m.legend_shown[index], here != 0, text_shown);
    switch (source) {
      case CellSource::kept:
        return;
      case CellSource::legend:
        cell = TermCell{cp437_to_unicode(uint8_t(here)), pal.rgb[legend_ink],
                        pal.rgb[here >> 8 & 15], false};
        break;
      case CellSource::text: {
        size_t i = size_t(tr) * gfx_cols + size_t(c);
        cell = TermCell{cp437_to_unicode(text.chars[i]), pal.rgb[text.colors[i] & 15], pal.rgb[0],
                        false};
        break;
      }
      case CellSource::blocks:
        cell = answers.block_cells.cell(pic, c, s, blocks, answers.palette.times);
        break;
    }
    m.legend_shown[index] = source == CellSource::legend;
    if (!(g.cells[index] == cell)) {
      g.cells[index] = cell;
      g.touch(m.top + int(r), m.left + c);
    }
  };
  std::array<ColumnSet, gfx_rows> changed{};
  for (size_t r = 0; r < m.spans.size(); ++r) {
    changed[r] = changed_columns(m.changes, m.spans[r].y0, m.spans[r].y1);
    changed[r].each([&](int c) { draw(r, c, true); });
  }
  for (const PlaceChange& c : moved)
    if (!changed[size_t(c.row)].has(c.col)) draw(size_t(c.row), c.col, false);
}

void remember(GraphicsMemory& m, const TermGrid& g, BlockChars blocks, bool text_same,
              int text_written) {
  const uint8_t* pixels = machine.gfx.pixels.data();
  m.valid = true;
  m.cols = g.cols;
  m.rows = g.rows;
  m.blocks = blocks;
  // Only the columns marked can differ from the pixels remembered.
  const ChangeMarks& ch = m.changes;
  if (ch.all) m.pixels = machine.gfx.pixels;
  for (int y = ch.lo; y < ch.hi; ++y)
    ch.rows[size_t(y)].each([&](int c) {
      size_t at = size_t(y) * gfx_w + size_t(c) * cell_w;
      std::memcpy(m.pixels.data() + at, pixels + at, cell_w);
    });
  m.row_stamps = machine.gfx.row_stamps;
  if (!text_same) {
    m.chars = machine.gfx.text.chars;
    m.colors = machine.gfx.text.colors;
  }
  m.text_rows_written = text_written;
  m.palette = machine.gfx.palette;
}

void compose_graphics(TermGrid& g, BlockChars blocks, GraphicsMemory& m, bool fresh_grid,
                      RenderCaches& caches) {
  ScreenAnswers& answers = screen_answers(caches);
  const uint8_t* pixels = machine.gfx.pixels.data();
  const Palette& pal = palette_for(answers.palette, machine.gfx.palette);
  const GfxText& text = machine.gfx.text;

  // The text layer, looked through again only when it changed.
  bool text_same = m.valid && text.chars == m.chars && text.colors == m.colors;
  int written = text_same ? m.text_rows_written : text_rows_written();
  // A picture made for another terminal, palette or block set is drawn afresh.
  int used = std::max(m.valid ? m.text_rows_used : 0, written);
  std::vector<RowSpan>& spans = m.planned;
  plan_rows(
      g.rows, used, [&](int y) { return row_blank_kept(m, pixels, y); }, spans);
  bool fresh = fresh_grid || !m.valid || m.cols != g.cols || m.rows != g.rows ||
               m.blocks != blocks || m.palette != machine.gfx.palette || m.spans != spans;

  find_changes(m, fresh, text_same);
  m.text_rows_used = used;
  if (!fresh && !any_change(m.changes)) {  // nothing to draw again: the cells stay as they are
    m.row_stamps = machine.gfx.row_stamps;
    return;
  }
  const std::vector<LegendMatch>& legends =
      update_legends(m, fresh, caches, answers.legend_changes);

  if (fresh) {
    for (TermCell& c : g.cells) c = TermCell{U' ', pal.rgb[0], pal.rgb[0], false};
    g.touch_all();
  }
  if (fresh) m.spans.swap(spans);  // else they are the same
  m.left = (g.cols - gfx_cols) / 2;
  m.top = (g.rows - int(m.spans.size())) / 2;
  draw_cells(g, blocks, m, pal,
             place_legends_kept(answers.placements, legends, m.spans, m.left, m.top, g.cols), fresh,
             answers);
  remember(m, g, blocks, text_same, written);
  m.legends = legends;
}

}  // namespace

int text_row_left_out(const TextScreen& t, int cursor_row, int before) {
  if (before >= 0 && before < hw::text_rows && row_can_go(t, before, cursor_row)) return before;
  for (int r = hw::text_rows - 1; r >= 0; --r)
    if (row_can_go(t, r, cursor_row)) return r;
  return cursor_row == 0 ? hw::text_rows - 1 : 0;
}

CellSource cell_source(bool changed, bool showed_legend, bool legend_here, bool text_shown) {
  if (legend_here && !text_shown) return CellSource::legend;  // a text character keeps its cell
  if (!changed && !showed_legend) return CellSource::kept;
  return text_shown ? CellSource::text : CellSource::blocks;
}

std::vector<PixelRect> changed_areas(const std::vector<uint8_t>& tiles) {
  Tiles t{};
  for (int r = 0; r < gfx_rows; ++r)
    for (int c = 0; c < gfx_cols; ++c)
      if (tiles[size_t(r) * gfx_cols + size_t(c)]) t[size_t(r)].add(c);
  std::vector<PixelRect> runs, areas;
  areas_of(t, 0, gfx_rows, runs, areas);
  return areas;
}

void compose_screen(TermGrid& grid, int cols, int rows, BlockChars blocks, GraphicsMemory& memory,
                    RenderCaches& caches) {
  bool graphics = machine.video_mode == hw::mode_vga12;
  bool fresh_grid = grid.cols != cols || grid.rows != rows;
  if (fresh_grid || !graphics || !memory.valid) grid.resize(cols, rows);
  grid.cursor_row = grid.cursor_col = -1;
  grid.cursor_block = false;
  if (terminal_too_small(cols, rows)) {
    memory = GraphicsMemory{};
    compose_too_small(grid);
    return;
  }
  if (!graphics) {
    memory.valid = false;
    memory.text_rows_used = 0;
    compose_text(grid, memory);
    return;
  }
  memory.text_left_out = -1;
  compose_graphics(grid, blocks, memory, fresh_grid, caches);
}
