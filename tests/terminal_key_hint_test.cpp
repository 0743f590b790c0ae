// The line that names the function keys' stand-ins in a terminal: drawn over a row that shows
// nothing of its own on every kept text screen where one is left, never over anything the
// program shows, kept on its row while it can stay, and ended by a function key or its Alt
// stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "kept_screens.h"
#include "platform/machine.h"
#include "platform/terminal/key_hint.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_screen.h"

namespace {

bool background(char32_t ch) {
  return ch == U' ' || ch == U'\u2591' || ch == U'\u2592' || ch == U'\u2593';
}

std::u32string row_text(const TermGrid& g, int r) {
  std::u32string s;
  for (int c = 0; c < g.cols; ++c) s += g.at(r, c).ch;
  return s;
}

bool shows_hint(const TermGrid& g, int r) {
  std::u32string want(key_hint_text.begin(), key_hint_text.end());
  return row_text(g, r).find(want) != std::u32string::npos;
}

// The terminal rows on which `with` differs from `without`.
std::vector<int> rows_changed(const TermGrid& without, const TermGrid& with) {
  std::vector<int> rows;
  for (int r = 0; r < with.rows; ++r)
    if (!with.same_row(without, r)) rows.push_back(r);
  return rows;
}

struct Shown {
  TermGrid without, with;
};

Shown show(int rows, GraphicsMemory& m, RenderCaches& caches, KeyHint& hint) {
  Shown s;
  compose_screen(s.without, 80, rows, BlockChars::quadrants, m, caches);
  s.with = s.without;
  draw_key_hint(s.with, m, hint);
  return s;
}

class TerminalKeyHint : public EngineTest {};

TEST_F(TerminalKeyHint, EveryKeptTextScreenHasItOnlyOverARowOfBackground) {
  std::vector<std::string> names = kept_names(false), without_hint;
  ASSERT_FALSE(names.empty());
  for (int rows : {25, 24, 30})
    for (const std::string& name : names) {
      SCOPED_TRACE(name + " at 80x" + std::to_string(rows));
      put_kept_text(read_kept(name));
      machine.cursor_shown = true;
      machine.text.cursor_start = 6;
      // No cursor, then the cursor on each row in turn: the hint is never on its row.
      for (int cursor = -1; cursor < hw::text_rows; ++cursor) {
        machine.text.cursor_row = cursor < 0 ? hw::text_rows : cursor;
        machine.text.cursor_col = 40;
        GraphicsMemory m;
        RenderCaches caches;
        KeyHint hint;
        Shown s = show(rows, m, caches, hint);
        std::vector<int> changed = rows_changed(s.without, s.with);
        EXPECT_EQ(s.with.cursor_row, s.without.cursor_row);
        if (hint.row < 0) {
          EXPECT_TRUE(changed.empty());
          if (cursor < 0 && rows == 25) without_hint.push_back(name);
          continue;
        }
        ASSERT_EQ(changed.size(), 1u) << "cursor on row " << cursor;
        int r = changed[0];
        EXPECT_NE(r, s.with.cursor_row);
        EXPECT_TRUE(shows_hint(s.with, r));
        for (int c = 0; c < s.without.cols; ++c)
          ASSERT_TRUE(background(s.without.at(r, c).ch)) << "covers column " << c << " of " << r;
      }
    }
  // The screens whose every row shows something (windows over every row, or a pattern
  // across) have no room for it.
  EXPECT_EQ(without_hint,
            (std::vector<std::string>{"course_all_passed", "course_middle", "course_start",
                                      "editor_characters", "editor_drill_count", "help_page",
                                      "menu_helpers", "time_limits", "timed_counting",
                                      "timed_finished", "timed_open_typing", "us_helpers"}));
}

TEST_F(TerminalKeyHint, TheMainMenuHasItUntilAFunctionKeyAndItStaysOnItsRow) {
  put_kept_text(read_kept("menu_main"));
  machine.text.cursor_row = hw::text_rows;  // the menus hide the cursor
  for (int rows : {25, 24}) {
    SCOPED_TRACE(rows);
    GraphicsMemory m;
    RenderCaches caches;
    KeyHint hint;
    Shown first = show(rows, m, caches, hint);
    int r = hint.row;
    ASSERT_GE(r, 0);
    // Drawn again, it stays; the program writing into its row sends it to another plain
    // row, and it stays there when its first row is plain again.
    show(rows, m, caches, hint);
    EXPECT_EQ(hint.row, r);
    uint16_t was = machine.text.cells[size_t(r) * hw::text_cols + 5];
    machine.text.cells[size_t(r) * hw::text_cols + 5] = uint16_t(0x0700 | 'x');
    Shown written = show(rows, m, caches, hint);
    ASSERT_GE(hint.row, 0);
    EXPECT_NE(hint.row, r);
    EXPECT_EQ(rows_changed(written.without, written.with).size(), 1u);
    int moved = hint.row;
    machine.text.cells[size_t(r) * hw::text_cols + 5] = was;
    show(rows, m, caches, hint);
    EXPECT_EQ(hint.row, moved);
    // Once a function key came, the screen is the program's alone.
    hint.wanted = false;
    Shown after = show(rows, m, caches, hint);
    EXPECT_EQ(hint.row, -1);
    EXPECT_TRUE(rows_changed(after.without, after.with).empty());
    EXPECT_TRUE(after.with.cells == first.without.cells);
  }
  // Nor is it drawn on the graphics screens.
  draw_keyboard_screen(1);
  GraphicsMemory m;
  RenderCaches caches;
  KeyHint hint;
  Shown s = show(25, m, caches, hint);
  EXPECT_EQ(hint.row, -1);
  EXPECT_TRUE(s.with.cells == s.without.cells);
}

TEST_F(TerminalKeyHint, FunctionKeysAndTheirAltStandInsEndIt) {
  struct Case {
    const char* bytes;
    bool function_key;
  } cases[] = {
      // F1, F10, F12, Shift+F1; Alt+1, Alt+0, Alt+-, Alt+= ("\033" is Esc)
      {"\033OP", true},
      {"\033[21~", true},
      {"\033[24~", true},
      {"\033[1;2P", true},
      {"\0331", true},
      {"\0330", true},
      {"\033-", true},
      {"\033=", true},
      // 1, Esc, the up arrow, Alt+A, Alt+up
      {"1", false},
      {"\033", false},
      {"\033[A", false},
      {"\033a", false},
      {"\033[1;3A", false},
  };
  for (const Case& c : cases) {
    TermInput in = decode_terminal_input(c.bytes, false);
    EXPECT_EQ(is_function_key(in), c.function_key) << testing::PrintToString(std::string(c.bytes));
  }
}

}  // namespace
