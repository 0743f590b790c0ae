// The screen as terminal cells. Graphics pictures are redrawn only where their pixels or
// their text changed since the picture remembered, so that a blinking key costs the cells
// of that key and nothing more.
#include "platform/terminal/terminal_screen.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/terminal/terminal_colors.h"

namespace {

constexpr int gfx_w = hw::gfx_width, gfx_h = hw::gfx_height;
constexpr int gfx_cols = hw::gfx_text_cols, gfx_rows = hw::gfx_text_rows;
constexpr int cell_w = hw::glyph_width, cell_h = hw::glyph_height;

// --- The request for a larger terminal ---------------------------------------------------

void compose_too_small(TermGrid& g) {
  const std::string lines[] = {
      "Keystrelle needs a terminal of at least",
      std::to_string(min_term_cols) + " columns and " + std::to_string(min_term_rows) + " lines.",
      "This one has " + std::to_string(g.cols) + " x " + std::to_string(g.rows) + ":",
      "please make it larger.",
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

void compose_text(TermGrid& g) {
  const TextScreen& t = machine.text;
  int left = (g.cols - hw::text_cols) / 2, top = (g.rows - hw::text_rows) / 2;
  for (int r = 0; r < hw::text_rows; ++r)
    for (int c = 0; c < hw::text_cols; ++c) {
      uint16_t cell = t.cells[size_t(r) * hw::text_cols + size_t(c)];
      uint8_t attr = uint8_t(cell >> 8);
      TermCell& out = g.at(top + r, left + c);
      out.ch = cp437_to_unicode(uint8_t(cell & 0xFF));
      out.fg = vga_default_rgb[attr & 15];
      out.bg = vga_default_rgb[attr >> 4 & 7];
      out.blink = attr & 0x80;
    }
  bool hidden = (t.cursor_start & 0x20) || t.cursor_row >= hw::text_rows || t.cursor_row < 0 ||
                !machine.cursor_shown;
  if (!hidden) {
    g.cursor_row = top + t.cursor_row;
    g.cursor_col = left + std::clamp(t.cursor_col, 0, hw::text_cols - 1);
    // The BIOS's scan lines count 0-7 (or 0-15): four lines or more make a block.
    int start = t.cursor_start & 0x1F, end = t.cursor_end & 0x1F;
    g.cursor_block = end - start >= 3;
  }
}

// --- Graphics mode: where each pixel row goes -----------------------------------------------

bool row_blank(const uint8_t* pixels, int y) {
  const uint8_t* p = pixels + size_t(y) * gfx_w;
  return std::all_of(p, p + gfx_w, [](uint8_t v) { return v == 0; });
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

// The palette's colours and distances, worked out again only when the palette changes.
const Palette& palette_for(const std::array<uint32_t, 16>& dac) {
  static std::array<uint32_t, 16> made_from{};
  static Palette made{};
  static bool valid = false;
  if (!valid || made_from != dac) {
    made = make_palette();
    made_from = dac;
    valid = true;
  }
  return made;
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
struct Changes {
  std::vector<uint8_t> rows;  // per pixel row
  std::vector<uint8_t> cols;  // per pixel row and column of cells
  explicit Changes(bool all) : rows(gfx_h, all), cols(size_t(gfx_h) * gfx_cols, all) {}
  void mark(int y, int c) {
    rows[size_t(y)] = 1;
    cols[size_t(y) * gfx_cols + size_t(c)] = 1;
  }
  bool any() const {
    return std::any_of(rows.begin(), rows.end(), [](uint8_t v) { return v != 0; });
  }
  bool in_column(int c, int y0, int y1) const {
    for (int y = y0; y < y1; ++y)
      if (cols[size_t(y) * gfx_cols + size_t(c)]) return true;
    return false;
  }
  // Per 8x16 tile of the screen (gfx_text_rows x gfx_text_cols): whether it changed.
  std::vector<uint8_t> tiles() const {
    std::vector<uint8_t> t(size_t(gfx_rows) * gfx_cols, 0);
    for (int r = 0; r < gfx_rows; ++r) {
      if (std::none_of(rows.begin() + r * cell_h, rows.begin() + (r + 1) * cell_h,
                       [](uint8_t v) { return v != 0; }))
        continue;
      for (int c = 0; c < gfx_cols; ++c)
        t[size_t(r) * gfx_cols + size_t(c)] = in_column(c, r * cell_h, (r + 1) * cell_h);
    }
    return t;
  }
};

Changes find_changes(const GraphicsMemory& m, bool fresh) {
  Changes ch(fresh);
  if (fresh) return ch;
  const uint8_t* pixels = machine.gfx.pixels.data();
  const GfxText& text = machine.gfx.text;
  const auto& stamps = machine.gfx.row_stamps;
  for (int y = 0; y < gfx_h; ++y) {
    if (stamps[size_t(y)] == m.row_stamps[size_t(y)]) continue;  // not written since
    size_t at = size_t(y) * gfx_w;
    if (std::memcmp(pixels + at, m.pixels.data() + at, gfx_w) == 0) continue;
    for (int c = 0; c < gfx_cols; ++c, at += cell_w)
      if (std::memcmp(pixels + at, m.pixels.data() + at, cell_w) != 0) ch.mark(y, c);
  }
  for (int r = 0; r < gfx_rows; ++r) {
    size_t at = size_t(r) * gfx_cols;
    if (std::memcmp(text.chars.data() + at, m.chars.data() + at, gfx_cols) == 0 &&
        std::memcmp(text.colors.data() + at, m.colors.data() + at, gfx_cols) == 0)
      continue;
    for (int c = 0; c < gfx_cols; ++c)
      if (text.chars[at + size_t(c)] != m.chars[at + size_t(c)] ||
          text.colors[at + size_t(c)] != m.colors[at + size_t(c)])
        for (int y = r * cell_h; y < (r + 1) * cell_h; ++y) ch.mark(y, c);
  }
  return ch;
}

// The legends that came and went between two pictures (compared in an order of their own: a
// keyboard has a hundred of them, and a blink moves one). A blinking key goes through the
// same few pictures over and over: the last answers are kept.
struct LegendChanges {
  std::vector<LegendMatch> was, now, came, went;
};

const LegendChanges& legend_changes(const std::vector<LegendMatch>& was,
                                    const std::vector<LegendMatch>& now) {
  constexpr size_t changes_kept = 8;
  static std::vector<LegendChanges> kept;
  static size_t next = 0;
  for (const LegendChanges& c : kept)
    if (c.was == was && c.now == now) return c;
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
  size_t at = kept.size() < changes_kept ? kept.size() : next;
  if (at == kept.size())
    kept.push_back(std::move(c));
  else
    kept[at] = std::move(c);
  next = (at + 1) % changes_kept;
  return kept[at];
}

// Phase 2: the legends of the new picture. Matches touching a changed area are looked for
// again, the others kept; the legends that came and went have their ink taken out of the
// picture or put back (their characters stand for it), and their cells count as changed.
std::vector<LegendMatch> update_legends(GraphicsMemory& m, bool fresh, Changes& ch,
                                        std::vector<LegendMatch>& candidates) {
  const uint8_t* pixels = machine.gfx.pixels.data();
  std::vector<PixelRect> areas = changed_areas(ch.tiles());
  auto touches_changed = [&](const LegendMatch& l) {
    PixelRect around{l.ink.x1 - 1, l.ink.y1 - 1, l.ink.x2 + 1, l.ink.y2 + 1};
    return std::any_of(areas.begin(), areas.end(),
                       [&](const PixelRect& t) { return t.intersects(around); });
  };
  if (!fresh)
    for (const LegendMatch& l : m.candidates)
      if (!touches_changed(l)) candidates.push_back(l);
  size_t kept = candidates.size();
  std::vector<LegendMatch> found;
  if (fresh)
    find_legends(pixels, PixelRect{0, 0, gfx_w, gfx_h}, found);
  else
    for (const PixelRect& t : areas)
      find_legends(
          pixels, PixelRect{t.x1 - legend_reach, t.y1 - legend_reach_y, t.x2 + 1, t.y2 + 1}, found);
  for (const LegendMatch& l : found)
    if ((fresh || touches_changed(l)) &&
        std::find(candidates.begin() + long(kept), candidates.end(), l) == candidates.end())
      candidates.push_back(l);
  std::vector<LegendMatch> legends = choose_legends(candidates);

  std::vector<LegendMatch> came, went;
  if (fresh || m.erased.size() != size_t(gfx_w) * gfx_h) {
    m.erased.assign(size_t(gfx_w) * gfx_h, 0);
    came = legends;
  } else {
    const LegendChanges& c = legend_changes(m.legends, legends);
    came = c.came;
    went = c.went;
  }
  for (const LegendMatch& l : went)
    for (int y = l.ink.y1; y < l.ink.y2; ++y)
      std::fill_n(m.erased.begin() + y * gfx_w + l.ink.x1, l.ink.x2 - l.ink.x1, uint8_t(0));
  for (const LegendMatch& l : came)
    for (int y = l.ink.y1; y < l.ink.y2; ++y)
      for (int x = l.ink.x1; x < l.ink.x2; ++x)
        if (pixels[size_t(y) * gfx_w + size_t(x)] == legend_ink)
          m.erased[size_t(y) * gfx_w + size_t(x)] = uint8_t(l.ground + 1);
  if (!fresh)
    for (const auto* list : {&came, &went})
      for (const LegendMatch& l : *list)
        for (int y = l.ink.y1; y < l.ink.y2; ++y)
          for (int c = l.ink.x1 / cell_w; c <= (l.ink.x2 - 1) / cell_w; ++c) ch.mark(y, c);
  return legends;
}

// Phase 3: the legends' cells: the column under the middle of each glyph's font cell, the
// row under the middle of its capitals (so that the letters of a word share a row). When
// two lines of a key fall on one row, the upper one moves up or the lower one down,
// whichever moves less.
struct LegendPlace {
  int index;  // row * cols + col
  uint8_t ch, ground;
};

std::vector<LegendPlace> place_legends(const std::vector<LegendMatch>& legends,
                                       const std::vector<RowSpan>& spans, int left, int top,
                                       int cols) {
  std::vector<int> row_of_y(gfx_h, -1);
  for (size_t r = 0; r < spans.size(); ++r)
    for (int y = spans[r].y0; y < spans[r].y1; ++y) row_of_y[size_t(y)] = int(r);
  auto centre = [&](int r) { return (spans[size_t(r)].y0 + spans[size_t(r)].y1) / 2; };
  struct Placed {
    const LegendMatch* l;
    int row, col, mid;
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
    placed.push_back({l, row, col, mid});
  }
  std::vector<LegendPlace> out;
  for (const Placed& pl : placed)
    out.push_back({(top + pl.row) * cols + left + pl.col, pl.l->ch, pl.l->ground});
  return out;
}

// The few pictures of a blinking key come round again and again: their places are kept.
const std::vector<LegendPlace>& place_legends_kept(const std::vector<LegendMatch>& legends,
                                                   const std::vector<RowSpan>& spans, int left,
                                                   int top, int cols) {
  struct Placement {
    std::vector<LegendMatch> legends;
    std::vector<RowSpan> spans;
    int left, top, cols;
    std::vector<LegendPlace> places;
  };
  constexpr size_t placements_kept = 8;
  static std::vector<Placement> placements;
  static size_t next = 0;
  for (const Placement& p : placements)
    if (p.left == left && p.top == top && p.cols == cols && p.spans == spans &&
        p.legends == legends)
      return p.places;
  Placement p{legends, spans, left, top, cols, place_legends(legends, spans, left, top, cols)};
  size_t at = placements.size() < placements_kept ? placements.size() : next;
  if (at == placements.size())
    placements.push_back(std::move(p));
  else
    placements[at] = std::move(p);
  next = (at + 1) % placements_kept;
  return placements[at].places;
}

// Phase 4: every cell of the picture from its source, then the picture remembered.
void draw_cells(TermGrid& g, BlockChars blocks, GraphicsMemory& m, const Changes& ch,
                const Palette& pal, const std::vector<LegendPlace>& places) {
  const uint8_t* pixels = machine.gfx.pixels.data();
  const GfxText& text = machine.gfx.text;
  Picture pic{pixels, pal, m.erased};
  std::vector<int16_t> legend_at(g.cells.size(), -1);  // index into places
  for (size_t i = 0; i < places.size(); ++i) legend_at[size_t(places[i].index)] = int16_t(i);
  std::vector<uint8_t> showed_legend(g.cells.size(), 0);
  for (int i : m.legend_cells) showed_legend[size_t(i)] = 1;
  m.legend_cells.clear();
  for (size_t r = 0; r < m.spans.size(); ++r) {
    const RowSpan& s = m.spans[r];
    bool aligned = s.y0 % cell_h == 0 && s.y1 - s.y0 == cell_h;
    int tr = s.y0 / cell_h;
    int row_start = (m.top + int(r)) * g.cols + m.left;
    bool row_changed =
        std::any_of(ch.rows.begin() + s.y0, ch.rows.begin() + s.y1, [](uint8_t v) { return v; });
    for (int c = 0; c < gfx_cols; ++c) {
      size_t index = size_t(row_start + c);
      bool changed = row_changed && ch.in_column(c, s.y0, s.y1);
      bool here = legend_at[index] >= 0;
      if (!changed && !here && !showed_legend[index]) continue;
      bool text_shown = aligned && text_cell_shown(pixels, tr, c);
      TermCell& out = g.cells[index];
      switch (cell_source(changed, showed_legend[index], here, text_shown)) {
        case CellSource::kept:
          break;
        case CellSource::legend: {
          const LegendPlace& p = places[size_t(legend_at[index])];
          out = TermCell{cp437_to_unicode(p.ch), pal.rgb[legend_ink], pal.rgb[p.ground], false};
          m.legend_cells.push_back(int(index));
          break;
        }
        case CellSource::text: {
          size_t i = size_t(tr) * gfx_cols + size_t(c);
          out = TermCell{cp437_to_unicode(text.chars[i]), pal.rgb[text.colors[i] & 15], pal.rgb[0],
                         false};
          break;
        }
        case CellSource::blocks:
          out = block_cell(count_cell(pic, c, s), pal, blocks);
          break;
      }
    }
  }
}

void remember(GraphicsMemory& m, const TermGrid& g, BlockChars blocks, const Changes& ch) {
  const uint8_t* pixels = machine.gfx.pixels.data();
  m.valid = true;
  m.cols = g.cols;
  m.rows = g.rows;
  m.blocks = blocks;
  for (int y = 0; y < gfx_h; ++y)
    if (ch.rows[size_t(y)])
      std::memcpy(m.pixels.data() + size_t(y) * gfx_w, pixels + size_t(y) * gfx_w, gfx_w);
  m.row_stamps = machine.gfx.row_stamps;
  m.chars = machine.gfx.text.chars;
  m.colors = machine.gfx.text.colors;
  m.palette = machine.gfx.palette;
}

void compose_graphics(TermGrid& g, BlockChars blocks, GraphicsMemory& m, bool fresh_grid) {
  const uint8_t* pixels = machine.gfx.pixels.data();
  const Palette& pal = palette_for(machine.gfx.palette);

  // A picture made for another terminal, palette or block set is drawn afresh.
  int used = std::max(m.valid ? m.text_rows_used : 0, text_rows_written());
  std::vector<RowSpan> spans =
      plan_rows(g.rows, used, [&](int y) { return row_blank_kept(m, pixels, y); });
  bool fresh = fresh_grid || !m.valid || m.cols != g.cols || m.rows != g.rows ||
               m.blocks != blocks || m.palette != machine.gfx.palette || m.spans != spans;

  Changes ch = find_changes(m, fresh);
  m.text_rows_used = used;
  if (!fresh && !ch.any()) {  // nothing to draw again: the cells stay as they are
    m.row_stamps = machine.gfx.row_stamps;
    return;
  }
  std::vector<LegendMatch> candidates;
  std::vector<LegendMatch> legends = update_legends(m, fresh, ch, candidates);

  if (fresh)
    for (TermCell& c : g.cells) c = TermCell{U' ', pal.rgb[0], pal.rgb[0], false};
  m.spans = spans;
  m.left = (g.cols - gfx_cols) / 2;
  m.top = (g.rows - int(spans.size())) / 2;
  if (fresh) m.legend_cells.clear();
  draw_cells(g, blocks, m, ch, pal, place_legends_kept(legends, spans, m.left, m.top, g.cols));
  remember(m, g, blocks, ch);
  m.candidates = std::move(candidates);
  m.legends = std::move(legends);
}

}  // namespace

CellSource cell_source(bool changed, bool showed_legend, bool legend_here, bool text_shown) {
  if (legend_here && !text_shown) return CellSource::legend;  // a text character keeps its cell
  if (!changed && !showed_legend) return CellSource::kept;
  return text_shown ? CellSource::text : CellSource::blocks;
}

// Runs of changed tiles along a row as one rectangle, and rectangles one above the other
// that overlap as one: the legends are looked for in each once (a key spans several rows,
// and a search reaches above its rectangle).
std::vector<PixelRect> changed_areas(const std::vector<uint8_t>& tiles) {
  std::vector<PixelRect> runs;
  for (int r = 0; r < gfx_rows; ++r)
    for (int c = 0; c < gfx_cols; ++c) {
      if (!tiles[size_t(r) * gfx_cols + size_t(c)]) continue;
      PixelRect t{c * cell_w, r * cell_h, (c + 1) * cell_w, (r + 1) * cell_h};
      if (!runs.empty() && runs.back().y1 == t.y1 && runs.back().x2 == t.x1)
        runs.back().x2 = t.x2;
      else
        runs.push_back(t);
    }
  std::vector<PixelRect> areas;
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
  return areas;
}

std::vector<RowSpan> plan_rows(int rows, int text_rows, const std::function<bool(int)>& blank) {
  std::vector<RowSpan> spans;
  if (rows >= gfx_rows) {
    for (int r = 0; r < gfx_rows; ++r) spans.push_back({r * cell_h, (r + 1) * cell_h});
    return spans;
  }
  if (text_rows >= rows) {  // the text alone does not fit: everything drawn closer
    for (int r = 0; r < rows; ++r) spans.push_back({gfx_h * r / rows, gfx_h * (r + 1) / rows});
    return spans;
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
  return spans;
}

void compose_screen(TermGrid& grid, int cols, int rows, BlockChars blocks, GraphicsMemory& memory) {
  bool graphics = machine.video_mode == hw::mode_vga12;
  bool fresh_grid = grid.cols != cols || grid.rows != rows;
  if (fresh_grid || !graphics || !memory.valid) grid.resize(cols, rows);
  grid.cursor_row = grid.cursor_col = -1;
  grid.cursor_block = false;
  if (cols < min_term_cols || rows < min_term_rows) {
    memory = GraphicsMemory{};
    compose_too_small(grid);
    return;
  }
  if (!graphics) {
    memory.valid = false;
    memory.text_rows_used = 0;
    compose_text(grid);
    return;
  }
  compose_graphics(grid, blocks, memory, fresh_grid);
}
