// Every screen kept in tests/golden/, put back on the machine and shown on a terminal of
// 80x24: a text screen loses no character that is not background, nor its colours (the
// highlight), and shows the cursor wherever it is; a graphics screen keeps its text rows and
// every legend of the keyboard picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine_fixture.h"
#include "kept_screens.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/terminal/terminal_screen.h"
#include "read_text.h"

namespace {

bool background(char32_t ch) {
  return ch == U' ' || ch == U'\u2591' || ch == U'\u2592' || ch == U'\u2593';
}

// A row as it is seen: its characters that are not background, with their colours.
using Seen = std::vector<std::tuple<char32_t, uint32_t, uint32_t>>;

// What a screen shows, top to bottom: the rows that show something, a run of rows alike
// counted once.
std::vector<Seen> shown_rows(const std::vector<Seen>& rows) {
  std::vector<Seen> out;
  for (const Seen& r : rows)
    if (!r.empty() && (out.empty() || out.back() != r)) out.push_back(r);
  return out;
}

// The machine's rows [from, to), as they are seen.
std::vector<Seen> machine_rows(int from = 0, int to = hw::text_rows) {
  std::vector<Seen> rows;
  for (int r = from; r < to; ++r) {
    Seen seen;
    for (int c = 0; c < hw::text_cols; ++c) {
      uint16_t cell = machine.text.cells[size_t(r) * hw::text_cols + size_t(c)];
      char32_t ch = cp437_to_unicode(uint8_t(cell & 0xFF));
      uint8_t attr = uint8_t(cell >> 8);
      if (!background(ch))
        seen.emplace_back(ch, vga_default_rgb[attr & 15], vga_default_rgb[attr >> 4 & 7]);
    }
    rows.push_back(seen);
  }
  return shown_rows(rows);
}

std::vector<Seen> grid_rows(const TermGrid& g) {
  std::vector<Seen> rows;
  for (int r = 0; r < g.rows; ++r) {
    Seen seen;
    for (int c = 0; c < g.cols; ++c)
      if (const TermCell& cell = g.at(r, c); !background(cell.ch))
        seen.emplace_back(cell.ch, cell.fg, cell.bg);
    rows.push_back(seen);
  }
  return shown_rows(rows);
}

// Whether some row of the text screen but the cursor's shows nothing of its own: blanks on
// one background, one shade across, or the same as a row beside it.
bool some_row_can_go(int cursor) {
  auto row = [](int r) { return &machine.text.cells[size_t(r) * hw::text_cols]; };
  auto plain = [](const uint16_t* cells) {
    std::set<uint32_t> looks;
    for (int c = 0; c < hw::text_cols; ++c) {
      uint8_t ch = uint8_t(cells[c] & 0xFF);
      bool blank = ch == 0 || ch == ' ' || ch == 0xFF;
      if (!blank && (ch < 0xB0 || ch > 0xB2)) return false;
      looks.insert(blank ? 0x10000u | (cells[c] >> 12 & 7) : cells[c]);
    }
    return looks.size() == 1;
  };
  auto same = [&](int a, int b) {
    return b >= 0 && b < hw::text_rows && std::equal(row(a), row(a) + hw::text_cols, row(b));
  };
  for (int r = 0; r < hw::text_rows; ++r)
    if (r != cursor && (plain(row(r)) || same(r, r - 1) || same(r, r + 1))) return true;
  return false;
}

class TerminalGolden24 : public EngineTest {};

TEST_F(TerminalGolden24, EveryTextScreenLosesNothingAndShowsItsCursor) {
  std::vector<std::string> names = kept_names(false), scrolled;
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    KeptScreen k = read_kept(name);
    ASSERT_EQ(k.chars.size(), size_t(hw::text_rows));
    put_kept_text(k);
    machine.cursor_shown = true;
    machine.text.cursor_start = 6;
    if (!some_row_can_go(-1)) scrolled.push_back(name);
    // The screen without a cursor, then with it on each row in turn.
    for (int cursor = -1; cursor < hw::text_rows; ++cursor) {
      machine.text.cursor_row = cursor < 0 ? hw::text_rows : cursor;
      machine.text.cursor_col = 40;
      TermGrid g;
      GraphicsMemory m;
      RenderCaches caches;
      compose_screen(g, 80, 24, BlockChars::quadrants, m, caches);
      ASSERT_EQ(g.rows, 24);
      // A screen with no row that can go is shown a line scrolled: without its top row, or
      // without its bottom row when the cursor is on the top one.
      bool scroll = !some_row_can_go(cursor);
      std::vector<Seen> seen = !scroll       ? machine_rows()
                               : cursor == 0 ? machine_rows(0, 24)
                                             : machine_rows(1, 25);
      ASSERT_TRUE(grid_rows(g) == seen) << "cursor on row " << cursor;
      if (cursor < 0) continue;
      ASSERT_GE(g.cursor_row, 0) << "cursor on row " << cursor;
      uint16_t under = machine.text.cells[size_t(cursor) * hw::text_cols + 40];
      EXPECT_EQ(g.at(g.cursor_row, g.cursor_col).ch, cp437_to_unicode(uint8_t(under & 0xFF)));
      EXPECT_EQ(g.at(g.cursor_row, g.cursor_col).fg, vga_default_rgb[under >> 8 & 15]);
      EXPECT_EQ(g.cursor_col, 40);
    }
  }
  // The screens that have no such row: windows opened over every row (the course window
  // fills all 25 with its twenty lessons).
  EXPECT_EQ(scrolled, (std::vector<std::string>{
                          "course_all_passed", "course_middle", "course_start", "editor_characters",
                          "editor_drill_count", "menu_helpers", "us_helpers"}));
}

// The sorted letters of the legends in the rows from `from` on.
std::string legends_below(const TermGrid& g, int from) {
  std::string all;
  for (int r = from; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      if (char32_t ch = g.at(r, c).ch; ch > 0x20 && ch < 0x7F) all += char(ch);
  std::sort(all.begin(), all.end());
  return all;
}

TEST_F(TerminalGolden24, EveryGraphicsScreenKeepsItsTextAndEveryLegend) {
  std::vector<std::string> names = kept_names(true);
  ASSERT_FALSE(names.empty());
  draw_keyboard_screen(1);  // graphics mode, and the layout's palette
  std::vector<uint32_t> rgb(16);
  for (size_t i = 0; i < 16; ++i) rgb[i] = dac_to_rgb(machine.gfx.palette[i]);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    int w = 0, h = 0;
    std::vector<uint8_t> picture = picture_pixels(golden_dir / (name + ".png"), w, h);
    ASSERT_EQ(w, hw::gfx_width);
    ASSERT_EQ(h, hw::gfx_height);
    for (size_t p = 0; p < size_t(w) * size_t(h); ++p) {
      uint32_t c = uint32_t(picture[3 * p] << 16 | picture[3 * p + 1] << 8 | picture[3 * p + 2]);
      auto at = std::find(rgb.begin(), rgb.end(), c);
      ASSERT_NE(at, rgb.end()) << "a colour outside the palette";
      machine.gfx.pixels[p] = uint8_t(at - rgb.begin());
    }
    for (size_t y = 0; y < size_t(h); ++y) machine.gfx.row_stamps[y] += 1000;
    KeptScreen k = read_kept(name);
    ASSERT_EQ(k.chars.size(), size_t(hw::gfx_text_rows));
    int text_rows = 0;
    for (int r = 0; r < hw::gfx_text_rows; ++r)
      for (int c = 0; c < hw::gfx_text_cols; ++c) {
        size_t i = size_t(r) * hw::gfx_text_cols + size_t(c);
        machine.gfx.text.chars[i] = k.chars[size_t(r)][size_t(c)];
        machine.gfx.text.colors[i] = k.attrs[size_t(r)][size_t(c)];
        if (k.attrs[size_t(r)][size_t(c)] != 0xFF) text_rows = r + 1;
      }
    TermGrid g30, g24;
    GraphicsMemory m30, m24;
    RenderCaches caches30, caches24;
    compose_screen(g30, 80, 30, BlockChars::quadrants, m30, caches30);
    compose_screen(g24, 80, 24, BlockChars::quadrants, m24, caches24);
    ASSERT_EQ(g24.rows, 24);
    // The text keeps its rows, its characters and their colours.
    for (int r = 0; r < text_rows; ++r)
      for (int c = 0; c < hw::gfx_text_cols; ++c) {
        uint8_t colour = k.attrs[size_t(r)][size_t(c)];
        char32_t ch = cp437_to_unicode(k.chars[size_t(r)][size_t(c)]);
        if (colour == 0xFF || ch == U' ') continue;
        ASSERT_EQ(g24.at(r, c).ch, ch) << r << "," << c;
        ASSERT_EQ(g24.at(r, c).fg, rgb[colour & 15]) << r << "," << c;
      }
    // Below it, every legend of the picture.
    EXPECT_EQ(legends_below(g24, text_rows), legends_below(g30, text_rows));
    EXPECT_FALSE(legends_below(g24, text_rows).empty());
  }
}

}  // namespace
