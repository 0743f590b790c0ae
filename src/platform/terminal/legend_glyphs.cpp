// Glyph matching over the palette indices of the graphics screen. Each glyph of the font
// becomes a template cut to its ink; a match needs every ink pixel of the template in ink,
// every other pixel of it in any other colour, and no stroke running on past it. Doubled
// glyphs allow the right half of the last pixel of a stroke either way, as enlarged legends
// are drawn with strokes a little thinner than doubled.
#include "platform/terminal/legend_glyphs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/hardware.h"
#include "platform/keymap.h"
#include "platform/terminal/kept_answers.h"

namespace {

constexpr int8_t paper = 0, ink = 1, either = 2;
constexpr int min_ink_beyond_ascii = 8;
constexpr int longest_run = 2 * hw::glyph_width;

struct Template {
  uint8_t ch = 0;
  uint8_t twin = 0;  // a later character of the same shape
  int scale = 1;
  int w = 0, h = 0;
  std::vector<int8_t> px;        // w * h of paper, ink, either
  int cell_dx = 0, cell_dy = 0;  // the ink's top-left corner within the glyph's font cell
  int anchor_x = 0;              // first ink pixel of the top row
  int run_min = 0, run_max = 0;  // ink run from the anchor: at least run_min, at most run_max
  int ink_pixels = 0;
  bool lone = false;  // a mark of a few pixels: only where its cell holds nothing else
};

struct Templates {
  std::array<std::array<uint8_t, 16>, 256> font_seen{};  // the font they were made from
  bool made = false;
  std::vector<Template> all;
  std::array<std::vector<int>, longest_run + 1> by_run;  // templates that an anchor run fits
};

bool glyph_ink(uint8_t ch, int x, int y) {
  if (x < 0 || x >= hw::glyph_width || y < 0 || y >= hw::glyph_height) return false;
  return font.glyphs[ch][size_t(y)] & (0x80 >> x);
}

// The glyph at `scale`, cut to its ink; false when it has none.
bool make_template(uint8_t ch, int scale, Template& t) {
  int gw = hw::glyph_width * scale, gh = hw::glyph_height * scale;
  std::vector<int8_t> full(size_t(gw * gh), paper);
  int x1 = gw, y1 = gh, x2 = -1, y2 = -1;
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      int sx = x / scale, sy = y / scale;
      if (!glyph_ink(ch, sx, sy)) continue;
      bool thinned = scale > 1 && x % scale == scale - 1 && glyph_ink(ch, sx - 1, sy) &&
                     !glyph_ink(ch, sx + 1, sy);
      full[size_t(y * gw + x)] = thinned ? either : ink;
      if (!thinned)
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
  if (x2 < 0) return false;
  t.ch = ch;
  t.scale = scale;
  t.w = x2 - x1 + 1;
  t.h = y2 - y1 + 1;
  t.cell_dx = x1;
  t.cell_dy = y1;
  t.px.resize(size_t(t.w * t.h));
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      int8_t v = full[size_t((y1 + y) * gw + x1 + x)];
      // An "either" pixel past the cut border is simply not looked at.
      t.px[size_t(y * t.w + x)] = v;
      t.ink_pixels += v == ink;
    }
  while (t.px[size_t(t.anchor_x)] != ink) ++t.anchor_x;
  int x = t.anchor_x;
  while (x < t.w && t.px[size_t(x)] == ink) ++x;
  t.run_min = x - t.anchor_x;
  while (x < t.w && t.px[size_t(x)] != paper) ++x;
  t.run_max = x - t.anchor_x;
  return true;
}

// Whether `c` is the capital of one of code page 437's small letters (Ä, Ç, É ...).
bool accented_capital(int c) {
  if (c < 0x80) return false;
  for (int s = 0x80; s < 0x100; ++s)
    if (cp437_has_capital(uint8_t(s)) && cp437_capital(uint8_t(s)) == c) return true;
  return false;
}

// Whether a character can be a legend: every glyph of the font but the blank ones and the
// line and block pieces (0xB0-0xDF), which join up with their neighbours and the keys'
// outlines. Only letters and digits are looked for doubled: ASCII's, and the accented
// capitals that a letter key shows enlarged.
bool legend_char(int c, int scale) {
  if (scale == 2)
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           accented_capital(c);
  return c != 0 && c != ' ' && c != 0x7F && !(c >= 0xB0 && c <= 0xDF) && c != 0xFF;
}

// A blinking key shows a few pictures over and over, so the matches of an area are kept
// with the pixels they were found in, and looked for again only when those pixels differ.
struct Search {
  PixelRect area;                // clipped to the screen
  PixelRect seen;                // every pixel that a match anchored in `area` looks at
  std::vector<uint8_t> rows;     // those pixels
  std::vector<uint64_t> stamps;  // the stamps of their rows, where known
  std::vector<LegendMatch> found;
};

// The last results of choose_legends, for the same reason.
struct Choice {
  std::vector<LegendMatch> candidates, chosen;
};

}  // namespace

// What the legend search keeps in the render caches: the templates of the font they were
// made from, and the last searches and choices.
struct LegendAnswers {
  Templates templates;
  KeptAnswers<Search, 8> searches;
  KeptAnswers<Choice, 4> choices;
};

void forget_answers(LegendAnswers* answers) {
  delete answers;
}

namespace {

LegendAnswers& legend_answers(RenderCaches& caches) {
  if (!caches.legends) caches.legends.reset(new LegendAnswers);
  return *caches.legends;
}

// The templates of the font in use: made again when the font changed, which also forgets
// the searches and the choices.
const Templates& make_templates(LegendAnswers& answers) {
  Templates& templates = answers.templates;
  static_assert(sizeof templates.font_seen == sizeof font.glyphs);
  if (templates.made &&
      std::memcmp(templates.font_seen.data(), font.glyphs.data(), sizeof font.glyphs) == 0)
    return templates;
  answers.searches.clear();
  answers.choices.clear();
  templates = Templates{};
  templates.font_seen = font.glyphs;
  templates.made = true;
  for (int scale = 1; scale <= 2; ++scale)
    for (int c = 0; c < 256; ++c) {
      if (!legend_char(c, scale)) continue;
      Template t;
      if (!make_template(uint8_t(c), scale, t)) continue;
      // A dot of a few pixels beyond ASCII's (the middle dot) would be found in every speck
      // of ink: it is looked for only alone in its cell, and not at all when another
      // character has its shape.
      t.lone = c >= 0x80 && t.ink_pixels < min_ink_beyond_ascii;
      // Two characters of the same shape are one template that knows the other.
      auto same = std::find_if(templates.all.begin(), templates.all.end(), [&](const Template& o) {
        return o.w == t.w && o.h == t.h && o.px == t.px;
      });
      if (same != templates.all.end() && t.lone) continue;
      if (same == templates.all.end())
        templates.all.push_back(std::move(t));
      else if (!same->twin)
        same->twin = t.ch;
    }
  for (size_t i = 0; i < templates.all.size(); ++i) {
    const Template& t = templates.all[i];
    for (int r = t.run_min; r <= std::min(t.run_max, longest_run); ++r)
      templates.by_run[size_t(r)].push_back(int(i));
  }
  return templates;
}

bool is_ink(const uint8_t* pixels, int x, int y) {
  if (x < 0 || y < 0 || x >= hw::gfx_width || y >= hw::gfx_height) return false;
  return pixels[size_t(y) * hw::gfx_width + size_t(x)] == legend_ink;
}

// The sides of a glyph's font cell where its strokes may meet the next glyph's.
constexpr int touch_left = 1, touch_right = 2;

// Whether template `t` lies with its top-left corner at (x0, y0): its ink in ink, its paper
// in other colours, and none of its strokes going on past its edges. Ink beside an edge that
// the template leaves blank there is a neighbouring glyph (letters of a word may touch).
// Where a stroke meets ink beside it on a side of its font cell that `may_touch` names (as
// M and a do in a word), it matches too and that side is added to `touched`.
bool matches(const uint8_t* pixels, const Template& t, int x0, int y0, int may_touch = 0,
             int* touched = nullptr) {
  if (x0 < 0 || y0 < 0 || x0 + t.w > hw::gfx_width || y0 + t.h > hw::gfx_height) return false;
  auto at = [&](int x, int y) { return t.px[size_t(y * t.w + x)]; };
  for (int y = 0; y < t.h; ++y) {
    const uint8_t* row = pixels + size_t(y0 + y) * hw::gfx_width + size_t(x0);
    const int8_t* tp = t.px.data() + size_t(y * t.w);
    for (int x = 0; x < t.w; ++x) {
      if (tp[x] == either) continue;
      if ((row[x] == legend_ink) != (tp[x] == ink)) return false;
    }
    for (int side : {touch_left, touch_right}) {
      int edge = side == touch_left ? 0 : t.w - 1, beside = side == touch_left ? x0 - 1 : x0 + t.w;
      if (at(edge, y) != ink || !is_ink(pixels, beside, y0 + y)) continue;
      if (!(may_touch & side)) return false;
      *touched |= side;
    }
  }
  for (int x = 0; x < t.w; ++x)
    if ((at(x, 0) == ink && is_ink(pixels, x0 + x, y0 - 1)) ||
        (at(x, t.h - 1) == ink && is_ink(pixels, x0 + x, y0 + t.h)))
      return false;
  return true;
}

// The sides of its font cell that template `t` reaches: only there can it meet the next
// glyph of a word.
int cell_sides(const Template& t) {
  if (t.scale != 1) return 0;
  return (t.cell_dx == 0 ? touch_left : 0) | (t.cell_dx + t.w == hw::glyph_width ? touch_right : 0);
}

// Whether a glyph of the font lies in the cell at (cell_x, cell_y), meeting the glyph beside
// it on `side` (and maybe the one on its other side as well).
bool glyph_in_cell(const Templates& templates, const uint8_t* pixels, int cell_x, int cell_y,
                   int side) {
  for (const Template& u : templates.all) {
    int sides = cell_sides(u);
    if (!(sides & side) || u.lone) continue;
    int touched = 0;
    if (matches(pixels, u, cell_x + u.cell_dx, cell_y + u.cell_dy, sides, &touched) &&
        (touched & side))
      return true;
  }
  return false;
}

// The first and the last row of its font cell that hold a character's ink.
int first_ink_row(uint8_t ch) {
  for (int y = 0; y < hw::glyph_height; ++y)
    if (font.glyphs[ch][size_t(y)]) return y;
  return 0;
}
int last_ink_row(uint8_t ch) {
  for (int y = hw::glyph_height - 1; y > 0; --y)
    if (font.glyphs[ch][size_t(y)]) return y;
  return 0;
}

// Whether the cell of a mark of a few pixels at (x0, y0) holds no other ink in a capital's
// rows (those of H).
bool alone_in_cell(const uint8_t* pixels, const Template& t, int x0, int y0) {
  int cx = x0 - t.cell_dx, cy = y0 - t.cell_dy, n = 0;
  for (int y = cy + first_ink_row('H'); y <= cy + last_ink_row('H'); ++y)
    for (int x = cx; x < cx + hw::glyph_width; ++x) n += is_ink(pixels, x, y);
  return n == t.ink_pixels;
}

int ground_of(const uint8_t* pixels, const PixelRect& r) {
  int n[16] = {};
  for (int y = std::max(r.y1 - 1, 0); y < std::min(r.y2 + 1, hw::gfx_height); ++y)
    for (int x = std::max(r.x1 - 1, 0); x < std::min(r.x2 + 1, hw::gfx_width); ++x)
      ++n[pixels[size_t(y) * hw::gfx_width + size_t(x)] & 15];
  n[legend_ink] = 0;
  return int(std::max_element(n, n + 16) - n);
}

}  // namespace

namespace {

// A match anchored at (x, y) reads from 17 pixels left of it to 17 right of it (a doubled
// glyph, its border, or the glyph in the next cell) and from 17 rows above it (the glyph in
// the next cell) to 33 rows below it (a doubled glyph, its border and the ground around it).
PixelRect pixels_seen(const PixelRect& a) {
  return PixelRect{std::max(a.x1 - 20, 0), std::max(a.y1 - 18, 0),
                   std::min(a.x2 + 20, hw::gfx_width), std::min(a.y2 + 36, hw::gfx_height)};
}

// Rows whose stamp is the one they had then are not compared.
bool same_pixels(const uint8_t* pixels, const uint64_t* row_stamps, const Search& s) {
  size_t w = size_t(s.seen.x2 - s.seen.x1);
  const uint64_t* stamps = row_stamps && !s.stamps.empty() ? s.stamps.data() : nullptr;
  for (int y = s.seen.y1; y < s.seen.y2; ++y) {
    size_t i = size_t(y - s.seen.y1);
    if (stamps && row_stamps[y] != 0 && row_stamps[y] == stamps[i]) continue;
    if (std::memcmp(pixels + size_t(y) * hw::gfx_width + size_t(s.seen.x1), s.rows.data() + i * w,
                    w) != 0)
      return false;
  }
  return true;
}

void search(const Templates& templates, const uint8_t* pixels, int x1, int y1, int x2, int y2,
            std::vector<LegendMatch>& out) {
  for (int y = y1; y < y2; ++y) {
    const uint8_t* row = pixels + size_t(y) * hw::gfx_width;
    for (int x = x1; x < x2; ++x) {
      // A template's first ink pixel has no ink to its left or above it.
      if (row[x] != legend_ink || (x > 0 && row[x - 1] == legend_ink) ||
          (y > 0 && row[x - hw::gfx_width] == legend_ink))
        continue;
      int run = 1;
      while (run <= longest_run && x + run < hw::gfx_width && row[x + run] == legend_ink) ++run;
      if (run > longest_run) continue;
      for (int i : templates.by_run[size_t(run)]) {
        const Template& t = templates.all[size_t(i)];
        int x0 = x - t.anchor_x, touched = 0;
        if (!matches(pixels, t, x0, y, cell_sides(t), &touched)) continue;
        // Where it meets other ink at the side of its cell, that ink is the next glyph's.
        int cell_x = x0 - t.cell_dx, cell_y = y - t.cell_dy;
        if ((touched & touch_left) &&
            !glyph_in_cell(templates, pixels, cell_x - hw::glyph_width, cell_y, touch_right))
          continue;
        if ((touched & touch_right) &&
            !glyph_in_cell(templates, pixels, cell_x + hw::glyph_width, cell_y, touch_left))
          continue;
        if (t.lone && !alone_in_cell(pixels, t, x0, y)) continue;
        LegendMatch m;
        m.ink = PixelRect{x0, y, x0 + t.w, y + t.h};
        m.cell_x = x0 - t.cell_dx;
        m.cell_y = y - t.cell_dy;
        m.scale = t.scale;
        m.ch = t.ch;
        m.twin = t.twin;
        m.ink_pixels = t.ink_pixels;
        m.ground = uint8_t(ground_of(pixels, m.ink));
        out.push_back(m);
      }
    }
  }
}

}  // namespace

void find_legends(const uint8_t* pixels, const PixelRect& area, std::vector<LegendMatch>& out,
                  RenderCaches& caches, const uint64_t* row_stamps) {
  LegendAnswers& answers = legend_answers(caches);
  const Templates& templates = make_templates(answers);
  PixelRect a{std::max(area.x1, 0), std::max(area.y1, 0), std::min(area.x2, hw::gfx_width),
              std::min(area.y2, hw::gfx_height)};
  if (a.empty()) return;
  // A whole screen is searched seldom (a new picture), and would be kept at a screen's size.
  if ((a.x2 - a.x1) * (a.y2 - a.y1) > hw::gfx_width * hw::gfx_height / 4) {
    search(templates, pixels, a.x1, a.y1, a.x2, a.y2, out);
    return;
  }
  if (const Search* s = answers.searches.find(
          [&](const Search& s) { return s.area == a && same_pixels(pixels, row_stamps, s); })) {
    out.insert(out.end(), s->found.begin(), s->found.end());
    return;
  }
  Search s;
  s.area = a;
  s.seen = pixels_seen(a);
  size_t w = size_t(s.seen.x2 - s.seen.x1);
  s.rows.resize(w * size_t(s.seen.y2 - s.seen.y1));
  for (int y = s.seen.y1; y < s.seen.y2; ++y)
    std::memcpy(s.rows.data() + size_t(y - s.seen.y1) * w,
                pixels + size_t(y) * hw::gfx_width + size_t(s.seen.x1), w);
  if (row_stamps) s.stamps.assign(row_stamps + s.seen.y1, row_stamps + s.seen.y2);
  search(templates, pixels, a.x1, a.y1, a.x2, a.y2, s.found);
  out.insert(out.end(), s.found.begin(), s.found.end());
  answers.searches.keep(std::move(s));
}

namespace {

// Which of a match's two characters of one shape (the apostrophe and the comma, whose ink
// lies at different heights of their cells) the legends around it show: 1 its own, 2 its
// twin, 0 neither. Glyphs printed side by side on a line of text have their cells on one
// row; lines printed one under the other lie a pixel apart, so of the two the line whose
// capitals' rows come nearer to those of the legend above or below it is the one printed.
int twin_by_place(const std::vector<LegendMatch>& chosen, const LegendMatch& m) {
  const int cell_y[2] = {m.cell_y, m.ink.y1 - first_ink_row(m.twin) * m.scale};
  const int top = first_ink_row('H') * m.scale, bottom = last_ink_row('H') * m.scale;
  int mates[2] = {}, gap[2] = {hw::glyph_height + 1, hw::glyph_height + 1};
  for (const LegendMatch& o : chosen) {
    if (&o == &m || o.twin || o.scale != m.scale) continue;
    bool beside = std::abs(o.cell_x - m.cell_x) <= 2 * hw::glyph_width * m.scale + 2;
    bool over = std::abs((o.ink.x1 + o.ink.x2) - (m.ink.x1 + m.ink.x2)) <= hw::glyph_width;
    for (int i = 0; i < 2; ++i) {
      if (beside) mates[i] += o.cell_y == cell_y[i];
      if (!over) continue;
      int a1 = cell_y[i] + top, a2 = cell_y[i] + bottom, b1 = o.cell_y + top,
          b2 = o.cell_y + bottom;
      int g = a1 > b2 ? a1 - b2 : b1 > a2 ? b1 - a2 : 0;  // 0: the lines overlap
      if (g > 0) gap[i] = std::min(gap[i], g);
    }
  }
  if (mates[0] != mates[1]) return mates[0] > mates[1] ? 1 : 2;
  if (gap[0] != gap[1]) return gap[0] < gap[1] ? 1 : 2;
  return 0;
}

std::vector<LegendMatch> choose(std::vector<LegendMatch> candidates) {
  std::sort(candidates.begin(), candidates.end(), [](const LegendMatch& a, const LegendMatch& b) {
    if (a.ink_pixels != b.ink_pixels) return a.ink_pixels > b.ink_pixels;
    if (a.ink.y1 != b.ink.y1) return a.ink.y1 < b.ink.y1;
    if (a.ink.x1 != b.ink.x1) return a.ink.x1 < b.ink.x1;
    return a.ch < b.ch;
  });
  std::vector<LegendMatch> chosen;
  for (const LegendMatch& m : candidates) {
    bool free = std::none_of(chosen.begin(), chosen.end(),
                             [&](const LegendMatch& o) { return o.ink.intersects(m.ink); });
    if (free) chosen.push_back(m);
  }
  for (LegendMatch& m : chosen) {
    if (!m.twin) continue;
    if (int by_place = twin_by_place(chosen, m)) {
      if (by_place == 2) std::swap(m.ch, m.twin);
      continue;
    }
    auto above = std::find_if(chosen.begin(), chosen.end(), [&](const LegendMatch& o) {
      return o.ink.y2 <= m.ink.y1 && m.ink.y1 - o.ink.y2 <= hw::glyph_height &&
             std::abs((o.ink.x1 + o.ink.x2) - (m.ink.x1 + m.ink.x2)) <= hw::glyph_width;
    });
    if (above == chosen.end()) continue;
    auto under = [&](uint8_t c) {
      std::optional<UsKey> k = us_key_for(c);
      return k && !k->shift && us_char(k->scan, true) == above->ch;
    };
    if (!under(m.ch) && under(m.twin)) std::swap(m.ch, m.twin);
  }
  return chosen;
}

}  // namespace

const std::vector<LegendMatch>& choose_legends(const std::vector<LegendMatch>& candidates,
                                               RenderCaches& caches) {
  KeptAnswers<Choice, 4>& choices = legend_answers(caches).choices;
  // The newest first: a blinking key asks for the last two again and again.
  if (const Choice* c =
          choices.find([&](const Choice& c) { return same_matches(c.candidates, candidates); }))
    return c->chosen;
  return choices.keep(Choice{candidates, choose(candidates)}).chosen;
}
