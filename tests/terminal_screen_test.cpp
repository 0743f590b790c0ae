// The machine's screen as terminal cells: text mode cell for cell, and the graphics typing
// screen with its text, its key legends read back from the picture, the blinking key, the
// wrong-key mark and the keyboard helpers, on terminals of 30 lines and of 25, with
// quadrant blocks and with code page 437's halves only.
#include "platform/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>

#include "engine_fixture.h"
#include "keyboard/key_drawing.h"
#include "keyboard/layout.h"
#include "platform/cp437.h"
#include "platform/render.h"
#include "platform/terminal/terminal_colors.h"
#include "state/program_paths.h"

namespace {

std::string row_text(const TermGrid& g, int row) {
  std::string s;
  for (int c = 0; c < g.cols; ++c) append_utf8(s, g.at(row, c).ch);
  return s;
}

// The printable ASCII characters of a row: the legends and text, without the blocks.
std::string row_letters(const TermGrid& g, int row) {
  std::string s;
  for (int c = 0; c < g.cols; ++c)
    if (char32_t ch = g.at(row, c).ch; ch > 0x20 && ch < 0x7F) s += char(ch);
  return s;
}

std::string all_letters(const TermGrid& g) {
  std::string s;
  for (int r = 0; r < g.rows; ++r) s += row_letters(g, r) + "\n";
  return s;
}

uint32_t palette_rgb(int i) {
  return dac_to_rgb(machine.gfx.palette[size_t(i)]);
}

// Cells whose either colour is palette entry `i`.
int cells_in(const TermGrid& g, int i) {
  int n = 0;
  for (const TermCell& c : g.cells) n += c.fg == palette_rgb(i) || c.bg == palette_rgb(i);
  return n;
}

// The cell that shows legend `ch` below row `from`; {-1, -1} when none does.
std::pair<int, int> find_legend(const TermGrid& g, char32_t ch, int from = 15) {
  for (int r = from; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      if (g.at(r, c).ch == ch) return {r, c};
  return {-1, -1};
}

// The legends of the keyboard picture, row by row, as a terminal of 30 lines shows them.
// The pairs of small marks (~ `, _ -, " ') stand side by side on their keys.
const std::vector<std::string> legend_rows_30 = {
    "!@#$%^&*()+Back", "~`1234567890_-=space",   "TabQWERTYUIOP{}|",     "[]\\",
    "Caps:",           "LockASDFGHJKL;\"'Enter", "ShiftZXCVBNM<>?Shift", ",./",
    "CtrlAltAltCtrl"};

// The rows of legends below the text (row 15 on), blank ones left out.
std::vector<std::string> legend_rows(const TermGrid& g, int from = 15) {
  std::vector<std::string> rows;
  for (int r = from; r < g.rows; ++r)
    if (std::string l = row_letters(g, r); !l.empty()) rows.push_back(l);
  return rows;
}

constexpr int yellow = 14, light_grey = 7, magenta = 5, light_red = 12;

class TerminalGraphics : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    draw_keyboard_screen(1);
    draw_drill_screen();
  }
  TermGrid compose(int cols = 80, int rows = 30, BlockChars blocks = BlockChars::quadrants) {
    compose_screen(grid_, cols, rows, blocks, memory_, caches_);
    return grid_;
  }
  static TermGrid compose_fresh(int cols = 80, int rows = 30) {
    TermGrid g;
    GraphicsMemory m;
    RenderCaches caches;
    compose_screen(g, cols, rows, BlockChars::quadrants, m, caches);
    return g;
  }
  // Prompts `c` as a run does: its key saved, then blinked from phase 0.
  static void prompt(uint8_t c) {
    fill_prompt_key(prompt_key, c);
    use_area(typing_screen.keyboard_area);
    get_image(prompt_key.x1, prompt_key.y1, prompt_key.x2, prompt_key.y2,
              key_drawing.prompt_key_image);
    if (prompt_key.shift_code) {
      const key_shape& s = keyboard_layout.key_shapes[prompt_key.shift_code];
      get_image(s.x1, s.y1, s.x2, s.y2, key_drawing.shift_key_image);
    }
    key_drawing.shift_shown = 0;
    key_drawing.prompt_phase = 0;
  }
  // The pictures of a blinking key and of a wrong key's mark, `check` called at each.
  void blink_and_wrong_key(const std::function<void(const char*)>& check) {
    check("the first picture");
    prompt('j');
    for (int i = 0; i < 8; ++i) {
      prompt_step();
      check("a blink step");
    }
    restore_prompt(0);
    check("the key put back");
    fe_.on_tone = [&](int hz) {
      if (hz == 750) check("the wrong key's mark");
    };
    flash_wrong_key('x');
    fe_.on_tone = nullptr;
    check("the mark gone");
  }
  TermGrid grid_;
  GraphicsMemory memory_;
  RenderCaches caches_;
};

TEST_F(TerminalGraphics, TextIsWrittenAsCharactersAndLegendsOnTheirKeys) {
  TermGrid g = compose();
  // The graphics text layer keeps its rows: the title line and the drill's heading.
  EXPECT_NE(row_text(g, 0).find(gfx_row(1).substr(1)), std::string::npos);
  EXPECT_EQ(g.at(0, 1).fg, palette_rgb(13));
  EXPECT_NE(row_text(g, 4).find("Letters:"), std::string::npos);
  EXPECT_EQ(g.at(4, 16).fg, palette_rgb(13));
  // Every row of keys, in order, on the picture below the text: the upper legends of the
  // keys with two on the row above the lower ones.
  EXPECT_EQ(legend_rows(g), legend_rows_30);
  // A legend is ink on its key's face.
  auto [r, c] = find_legend(g, U'Q');
  ASSERT_GE(r, 0);
  EXPECT_EQ(g.at(r, c).fg, palette_rgb(0));
  EXPECT_EQ(g.at(r, c).bg, palette_rgb(light_grey));
}

// Every character of every shipped layout that has a key is read on the picture (a letter
// as its capital).
TEST_F(TerminalGraphics, EveryLayoutsLegendsAreRead) {
  for (const char* name : {"vgakybd", "uk", "dvorak", "colemak"}) {
    SCOPED_TRACE(name);
    std::strcpy(paths.keyboard_name, name);
    ASSERT_EQ(load_keyboard_layout(), 0);
    draw_keyboard_screen(1);
    std::string legends;
    for (const std::string& row : legend_rows(compose_fresh())) legends += row;
    for (int c = '!'; c <= '~'; ++c) {
      if (!has_key(uint8_t(c))) continue;
      char shown = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c);
      EXPECT_NE(legends.find(shown), std::string::npos) << shown;
    }
  }
}

// The legends of a row as characters: what is neither blank nor a block piece.
std::string row_legends(const TermGrid& g, int row) {
  std::string s;
  for (int c = 0; c < g.cols; ++c)
    if (char32_t ch = g.at(row, c).ch; ch != U' ' && (ch < U'\u2580' || ch > U'\u259F'))
      append_utf8(s, ch);
  return s;
}

// The keyboards whose keys carry code page 437's own letters and signs, their enlarged
// accented capitals, AltGr characters and dead keys: every legend is read as its character,
// row by row as a terminal of 30 lines shows them (the comma where a key has one, not the
// apostrophe of the same shape), and every character with a key is there on 25 and 24
// lines too (a letter as its capital where its key shows that).
TEST_F(TerminalGraphics, EveryLegendOfTheKeyboardsWithAccentedLettersIsRead) {
  struct Case {
    const char* layout;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"de",
       {"!\"§$%&/()=?Back", "°^12²34567{8[9]0}ß\\`'space", "TabQWERTZUIOPÜ*", "@+~", "Caps'◄",
        "LockASDFGHJKLÖÄ#", "Shift>YXCVBNM;:_-Shift", "<|,.", "Alt", "StrgAltGrStrg"}},
      {"fr",
       {"1234567890°+Back", "²&é~\"#'{([-|è`_\\ç^à@)]=}space", "TabAZERTYUIOP\"^£", "$", "Caps%µ◄",
        "LockQSDFGHJKLMù*", "Maj>WXCVBN?./§Maj", "<,;:!", "Alt", "CtrlAltGrCtrl"}},
      {"es",
       {"ª!\"·$%&/()=?¿Retro", "º\\1|2@3#4~56¬7890'¡ceso", "TabQWERTYUIOP^`[*", "+]", "Ñ◄",
        "MayúsASDFGHJKLñ\"'{Ç}", "Mayús>ZXCVBNM;:_-Mayús", "<,.", "Alt", "CtrlAltGrCtrl"}},
      {"sv",
       {"½!\"#%&/()=?Back", "§12@3£4$567{8[9]0}+\\`'space", "TabQWERTYUIOPÅ^\"~", "å", "Caps*◄",
        "LockASDFGHJKLÖÄ'", "Shift>ZXCVBNM;:_-Shift", "<|,.", "Alt", "CtrlAltGrCtrl"}},
  };
  auto legends = [](const TermGrid& g, int from) {
    std::vector<std::string> rows;
    for (int r = from; r < g.rows; ++r)
      if (std::string l = row_legends(g, r); !l.empty()) rows.push_back(l);
    return rows;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.layout);
    std::strcpy(paths.keyboard_name, k.layout);
    ASSERT_EQ(load_keyboard_layout(), 0);
    draw_keyboard_screen(1);
    EXPECT_EQ(legends(compose_fresh(), 15), k.rows);
    // The characters typed with one stroke of a key (§ has code 21 in code page 437).
    std::vector<uint8_t> typed;
    for (int c = 0x15; c <= 0xFF; c = c == 0x15 ? '!' : c + 1)
      if (has_key(uint8_t(c)) && !layout_dead_stroke(uint8_t(c))) typed.push_back(uint8_t(c));
    for (auto [cols, rows, from] : {std::tuple{80, 30, 15}, {80, 25, 8}, {80, 24, 8}}) {
      SCOPED_TRACE(rows);
      std::string all;
      for (const std::string& r : legends(compose_fresh(cols, rows), from)) all += r;
      for (uint8_t c : typed) {
        uint8_t capital = cp437_capital(c);
        std::string shown;
        append_utf8(shown, cp437_to_unicode(has_key(capital) ? capital : c));
        EXPECT_NE(all.find(shown), std::string::npos) << shown;
      }
    }
  }
}

TEST_F(TerminalGraphics, TheBlinkingKeyIsSeenPressedAndReleased) {
  TermGrid before = compose();
  EXPECT_EQ(cells_in(before, yellow), 0);
  prompt('j');
  prompt_step();  // pressed
  TermGrid pressed = compose();
  auto [r, c] = find_legend(pressed, U'J');
  ASSERT_GE(r, 0);
  EXPECT_EQ(pressed.at(r, c).bg, palette_rgb(yellow));
  EXPECT_GE(cells_in(pressed, yellow), 6);
  // Only the key's own cells changed, and the picture drawn afresh is the same.
  int changed = 0;
  for (size_t i = 0; i < before.cells.size(); ++i)
    changed += !(before.cells[i] == pressed.cells[i]);
  EXPECT_GT(changed, 0);
  EXPECT_LE(changed, 20);
  EXPECT_EQ(pressed.cells, compose_fresh().cells);
  prompt_step();  // released, and the run's clock written on the title line
  TermGrid released = compose();
  EXPECT_EQ(cells_in(released, yellow), 0);
  for (int r = 1; r < released.rows; ++r)
    for (int c = 0; c < released.cols; ++c)
      ASSERT_EQ(released.at(r, c), before.at(r, c)) << r << "," << c;
}

TEST_F(TerminalGraphics, AShiftedCharacterShowsItsShiftKeyPressed) {
  prompt('J');
  prompt_step();
  TermGrid g = compose();
  // The left Shift key goes with the right hand's letters: its legend is on yellow.
  int shift_row = -1;
  for (int r = 15; r < g.rows && shift_row < 0; ++r)
    if (row_letters(g, r).rfind("ShiftZ", 0) == 0) shift_row = r;
  ASSERT_GE(shift_row, 0);
  int col = 0;
  while (g.at(shift_row, col).ch != U'S') ++col;
  EXPECT_EQ(g.at(shift_row, col).bg, palette_rgb(yellow));
  EXPECT_GT(cells_in(g, light_red), 0);  // the shift mark
}

TEST_F(TerminalGraphics, AWrongKeyShowsItsMarkWhileItLasts) {
  TermGrid during;
  fe_.on_tone = [&](int hz) {
    if (hz == 750) during = compose();
  };
  flash_wrong_key('x');
  ASSERT_FALSE(during.cells.empty());
  EXPECT_GE(cells_in(during, light_red), 2);
  // The mark lies on the X key, where the legend was.
  auto [r, c] = find_legend(compose_fresh(), U'X');
  ASSERT_GE(r, 0);
  bool red_near = false;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -2; dc <= 2; ++dc) {
      const TermCell& cell = during.at(r + dr, c + dc);
      red_near |= cell.fg == palette_rgb(light_red) || cell.bg == palette_rgb(light_red);
    }
  EXPECT_TRUE(red_near);
  EXPECT_EQ(cells_in(compose(), light_red), 0);
}

TEST_F(TerminalGraphics, HomeKeyBoxesAndFingerLinesAreDrawn) {
  EXPECT_EQ(cells_in(compose(), magenta), 0);
  settings_record.outline_home_keys = 1;
  draw_keyboard_screen(1);
  TermGrid boxes = compose();
  // Around A S D F and J K L ;: the row of the home keys and the rows above and below it.
  auto [r, c] = find_legend(boxes, U'A');
  ASSERT_GE(r, 0);
  auto magenta_in_row = [&](const TermGrid& g, int row) {
    int n = 0;
    for (int col = 0; col < g.cols; ++col)
      n += g.at(row, col).fg == palette_rgb(magenta) || g.at(row, col).bg == palette_rgb(magenta);
    return n;
  };
  EXPECT_GE(magenta_in_row(boxes, r), 4);       // the frames' sides
  EXPECT_GE(magenta_in_row(boxes, r - 1), 16);  // their tops
  settings_record.outline_home_keys = 0;
  settings_record.finger_lines = 1;
  draw_keyboard_screen(1);
  TermGrid lines = compose();
  // Seven lines through the four rows of keys above the space bar.
  for (auto ch : {U'W', U'S', U'X'}) {
    auto [lr, lc] = find_legend(lines, ch);
    ASSERT_GE(lr, 0);
    EXPECT_GE(magenta_in_row(lines, lr), 7);
  }
}

TEST_F(TerminalGraphics, HiddenKeysHideTheLegends) {
  settings_record.hidden_keys = 1;
  draw_keyboard_screen(1);
  std::string legends = all_letters(compose());
  EXPECT_EQ(legends.find('Q'), std::string::npos);
  EXPECT_EQ(legends.find('7'), std::string::npos);
  EXPECT_NE(legends.find("Enter"), std::string::npos);  // the keys the option leaves
  EXPECT_NE(legends.find("Shift"), std::string::npos);
}

// On 25 lines and on 24 the text keeps its rows and the picture, drawn closer below them,
// every legend, each word of a key on one line.
TEST_F(TerminalGraphics, TerminalsOf25And24LinesShowTheWholeKeyboard) {
  auto sorted_legends = [](const TermGrid& grid, int from) {
    std::string all;
    for (const std::string& r : legend_rows(grid, from)) all += r;
    std::sort(all.begin(), all.end());
    return all;
  };
  for (const char* name : {"vgakybd", "uk", "dvorak", "colemak"}) {
    std::strcpy(paths.keyboard_name, name);
    ASSERT_EQ(load_keyboard_layout(), 0);
    draw_keyboard_screen(1);
    draw_drill_screen();
    std::string all_30 = sorted_legends(compose_fresh(), 15);
    for (int lines : {25, 24}) {
      SCOPED_TRACE(std::string(name) + " on " + std::to_string(lines) + " lines");
      TermGrid g = compose_fresh(80, lines);
      ASSERT_EQ(g.rows, lines);
      EXPECT_NE(row_text(g, 0).find(gfx_row(1).substr(1)), std::string::npos);
      EXPECT_NE(row_text(g, 4).find("Letters:"), std::string::npos);
      // The rows below the drill's four lists.
      EXPECT_EQ(sorted_legends(g, 8), all_30);
      std::vector<std::string> rows = legend_rows(g, 8);
      std::vector<const char*> runs = {"Back", "space", "Tab",           "Caps",
                                       "Lock", "Shift", "CtrlAltAltCtrl"};
      if (!std::strcmp(name, "vgakybd"))
        runs.insert(runs.end(), {"Enter", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"});
      for (const char* run : runs)
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& r) {
          return r.find(run) != std::string::npos;
        })) << run;
    }
  }
}

TEST_F(TerminalGraphics, ALargerTerminalShowsTheScreenInTheMiddle) {
  TermGrid g = compose(100, 40);
  EXPECT_NE(row_text(g, 5).find(gfx_row(1).substr(1)), std::string::npos);
  EXPECT_EQ(g.at(5, 10 + 1).fg, palette_rgb(13));
}

TEST_F(TerminalGraphics, HalvesOnlyUseCodePage437Characters) {
  TermGrid g = compose(80, 30, BlockChars::halves);
  for (const TermCell& c : g.cells) ASSERT_GE(unicode_to_cp437(c.ch), 0) << uint32_t(c.ch);
  EXPECT_NE(all_letters(g).find("QWERTYUIOP"), std::string::npos);
  prompt('k');
  prompt_step();
  EXPECT_GE(cells_in(compose(80, 30, BlockChars::halves), yellow), 6);
}

TEST_F(TerminalGraphics, TheSameScreenDrawnTwiceChangesNothing) {
  TermGrid a = compose();
  TermGrid b = compose();
  EXPECT_EQ(a.cells, b.cells);
  EXPECT_EQ(a.cells, compose_fresh().cells);
}

// Drawing only what changed must give the picture drawn afresh, at every step of a blink
// and of a wrong key's mark, on each shape of terminal and with each block set.
TEST_F(TerminalGraphics, EveryStepDrawnOnTopIsThePictureDrawnAfresh) {
  struct Case {
    int cols, rows;
    BlockChars blocks;
  } cases[] = {{80, 30, BlockChars::quadrants},
               {80, 25, BlockChars::quadrants},
               {80, 25, BlockChars::halves},
               {80, 24, BlockChars::quadrants},
               {100, 40, BlockChars::quadrants}};
  for (const Case& c : cases) {
    TermGrid on_top;
    GraphicsMemory kept;
    RenderCaches kept_caches;
    auto check = [&](const char* step) {
      compose_screen(on_top, c.cols, c.rows, c.blocks, kept, kept_caches);
      TermGrid fresh;
      GraphicsMemory none;
      RenderCaches none_caches;
      compose_screen(fresh, c.cols, c.rows, c.blocks, none, none_caches);
      ASSERT_EQ(on_top.cells, fresh.cells) << step << " on " << c.cols << "x" << c.rows;
    };
    blink_and_wrong_key(check);
  }
}

// The writer compares with the terminal only the rows and columns that a picture touched:
// every cell that changed must lie among them, at every step of a blink and of a wrong key.
TEST_F(TerminalGraphics, EveryChangedCellIsTouched) {
  for (int rows : {30, 25, 24}) {
    TermGrid g;
    GraphicsMemory m;
    RenderCaches caches;
    auto check = [&](const char* step) {
      TermGrid before = g;
      g.untouch();  // as the writer leaves it
      compose_screen(g, 80, rows, BlockChars::quadrants, m, caches);
      if (before.cells.size() != g.cells.size()) return;
      for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c)
          if (!(g.at(r, c) == before.at(r, c))) {
            EXPECT_TRUE(r >= g.touched_lo && r < g.touched_hi && c >= g.touched_left &&
                        c < g.touched_right)
                << r << "," << c << ": " << step << " on 80x" << rows;
          }
    };
    blink_and_wrong_key(check);
  }
}

TEST(TerminalPicturePhases, EachCellComesFromItsSource) {
  struct Case {
    bool changed, showed_legend, legend_here, text_shown;
    CellSource source;
  } cases[] = {
      {false, false, false, false, CellSource::kept},
      {false, false, false, true, CellSource::kept},
      {true, false, false, false, CellSource::blocks},
      {true, false, false, true, CellSource::text},
      // A legend that went is drawn over from the pixels, or from the text layer.
      {false, true, false, false, CellSource::blocks},
      {false, true, false, true, CellSource::text},
      // A legend is shown whether or not its cell changed, unless the text layer has it.
      {false, false, true, false, CellSource::legend},
      {true, true, true, false, CellSource::legend},
      {false, false, true, true, CellSource::kept},
      {true, false, true, true, CellSource::text},
      {false, true, true, true, CellSource::text},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cell_source(c.changed, c.showed_legend, c.legend_here, c.text_shown), c.source)
        << c.changed << c.showed_legend << c.legend_here << c.text_shown;
}

TEST(TerminalPicturePhases, ChangedTilesBecomeFewAreas) {
  using Tiles = std::vector<std::pair<int, int>>;  // (row, column) of changed tiles
  struct Case {
    const char* what;
    Tiles tiles;
    std::vector<PixelRect> areas;
  } cases[] = {
      {"nothing", {}, {}},
      {"one tile", {{2, 3}}, {{24, 32, 32, 48}}},
      {"a run along a row", {{2, 3}, {2, 4}, {2, 5}}, {{24, 32, 48, 48}}},
      {"a key of two rows", {{2, 3}, {2, 4}, {3, 3}, {3, 4}}, {{24, 32, 40, 64}}},
      {"a wider row below", {{2, 4}, {3, 3}, {3, 4}, {3, 5}}, {{24, 32, 48, 64}}},
      {"apart on one row", {{2, 3}, {2, 6}}, {{24, 32, 32, 48}, {48, 32, 56, 48}}},
      {"apart in one column", {{2, 3}, {4, 3}}, {{24, 32, 32, 48}, {24, 64, 32, 80}}},
      {"diagonal neighbours", {{2, 3}, {3, 4}}, {{24, 32, 32, 48}, {32, 48, 40, 64}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> tiles(size_t(hw::gfx_text_rows) * hw::gfx_text_cols, 0);
    for (auto [r, col] : c.tiles) tiles[size_t(r) * hw::gfx_text_cols + size_t(col)] = 1;
    EXPECT_EQ(changed_areas(tiles), c.areas) << c.what;
  }
}

TEST(TerminalPicturePhases, RowsFitTheTerminal) {
  // A picture whose pixel rows 300-419 are drawn and the rest blank.
  auto blank = [](int y) { return y < 300 || y >= 420; };
  auto lines = [](int from, int count, int y0) {
    std::vector<RowSpan> s;
    for (int i = 0; i < count; ++i) s.push_back({y0 + 16 * (i - from), y0 + 16 * (i - from + 1)});
    return s;
  };
  auto joined = [](std::vector<RowSpan> a, const std::vector<RowSpan>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    int rows, text_rows;
    std::vector<RowSpan> spans;
  } cases[] = {
      {"30 lines: a text row a line", 30, 5, lines(0, 30, 0)},
      {"25 lines: the blank rows go first", 25, 5, joined(lines(0, 5, 0), lines(0, 20, 100))},
      {"10 lines: the picture drawn closer", 10, 5,
       joined(lines(0, 5, 0), {{300, 324}, {324, 348}, {348, 372}, {372, 396}, {396, 420}})},
  };
  for (const Case& c : cases) EXPECT_EQ(plan_rows(c.rows, c.text_rows, blank), c.spans) << c.what;
  // The text alone does not fit: every row drawn closer.
  std::vector<RowSpan> closer = plan_rows(24, 25, blank);
  ASSERT_EQ(closer.size(), 24u);
  EXPECT_EQ(closer.front(), (RowSpan{0, 20}));
  EXPECT_EQ(closer.back(), (RowSpan{460, 480}));
}

class TerminalText : public testing::Test {
 protected:
  void SetUp() override { start_machine(&fe_); }
  void TearDown() override { machine_stop(); }
  static void put(int row, int col, uint8_t ch, uint8_t attr) {
    machine.text.cells[size_t(row) * hw::text_cols + size_t(col)] = uint16_t(attr << 8 | ch);
  }
  FakeFrontEnd fe_;
};

TEST_F(TerminalText, CellsMapOneForOne) {
  put(0, 0, 0xC9, 0x1F);  // ╔ white on blue
  put(0, 1, 0xFB, 0x70);  // √ black on light grey
  put(0, 2, 0x10, 0x0E);  // ► yellow
  put(0, 3, 'A', 0x8C);   // blinking light red
  put(24, 79, 0xDB, 0x07);
  TermGrid g;
  GraphicsMemory m;
  RenderCaches caches;
  compose_screen(g, 80, 25, BlockChars::quadrants, m, caches);
  EXPECT_EQ(g.at(0, 0).ch, U'\u2554');
  EXPECT_EQ(g.at(0, 0).fg, vga_default_rgb[15]);
  EXPECT_EQ(g.at(0, 0).bg, vga_default_rgb[1]);
  EXPECT_EQ(g.at(0, 1).ch, U'\u221A');
  EXPECT_EQ(g.at(0, 1).fg, vga_default_rgb[0]);
  EXPECT_EQ(g.at(0, 1).bg, vga_default_rgb[7]);
  EXPECT_EQ(g.at(0, 2).ch, U'\u25BA');
  EXPECT_EQ(g.at(0, 3).ch, U'A');
  EXPECT_TRUE(g.at(0, 3).blink);
  EXPECT_FALSE(g.at(0, 2).blink);
  EXPECT_EQ(g.at(0, 3).fg, vga_default_rgb[12]);
  EXPECT_EQ(g.at(0, 3).bg, vga_default_rgb[0]);
  EXPECT_EQ(g.at(24, 79).ch, U'\u2588');
  // A larger terminal shows the 80x25 screen in its middle.
  compose_screen(g, 90, 31, BlockChars::quadrants, m, caches);
  EXPECT_EQ(g.at(3, 5).ch, U'\u2554');
}

TEST_F(TerminalText, TheCursorKeepsItsPlaceAndShape) {
  TermGrid g;
  GraphicsMemory m;
  RenderCaches caches;
  machine.text.cursor_row = 3;
  machine.text.cursor_col = 7;
  machine.text.cursor_start = 6;
  machine.text.cursor_end = 7;
  compose_screen(g, 80, 25, BlockChars::quadrants, m, caches);
  EXPECT_EQ(g.cursor_row, 3);
  EXPECT_EQ(g.cursor_col, 7);
  EXPECT_FALSE(g.cursor_block);
  machine.text.cursor_start = 0;
  compose_screen(g, 80, 25, BlockChars::quadrants, m, caches);
  EXPECT_TRUE(g.cursor_block);
  machine.text.cursor_row = hw::text_rows;  // below the screen: hidden
  compose_screen(g, 80, 25, BlockChars::quadrants, m, caches);
  EXPECT_EQ(g.cursor_row, -1);
  machine.text.cursor_row = 3;
  machine.text.cursor_start = 0x20;  // the BIOS's "no cursor" bit
  compose_screen(g, 80, 25, BlockChars::quadrants, m, caches);
  EXPECT_EQ(g.cursor_row, -1);
}

TEST_F(TerminalText, ATerminalTooSmallAsksToBeMadeLarger) {
  for (auto [cols, rows] : {std::pair{79, 25}, std::pair{80, 23}, std::pair{20, 5}}) {
    TermGrid g;
    GraphicsMemory m;
    RenderCaches caches;
    compose_screen(g, cols, rows, BlockChars::quadrants, m, caches);
    std::string all;
    for (int r = 0; r < g.rows; ++r) all += row_text(g, r);
    EXPECT_NE(all.find("Keystrelle needs"), std::string::npos) << cols << "x" << rows;
    EXPECT_EQ(g.cursor_row, -1);
  }
}

// The row a terminal of 24 lines leaves out: one that shows nothing of its own, kept while
// it can go, never the cursor's.
TEST_F(TerminalText, TwentyFourLinesLeaveOutARowWithNothingOfItsOwn) {
  auto fill = [](int row, uint8_t ch, uint8_t attr) {
    for (int c = 0; c < hw::text_cols; ++c) put(row, c, ch, attr);
  };
  auto screen = [&](std::initializer_list<int> plain_rows, std::pair<int, int> same = {-1, -1}) {
    for (int r = 0; r < hw::text_rows; ++r) {
      fill(r, ' ', 0x1F);
      put(r, 5, uint8_t('A' + r), 0x1F);  // every row different
    }
    for (int r : plain_rows) fill(r, r % 2 ? 0xB0 : ' ', 0x17);  // blank or shaded
    if (same.first >= 0)
      for (int c = 0; c < hw::text_cols; ++c)
        machine.text.cells[size_t(same.second) * hw::text_cols + size_t(c)] =
            machine.text.cells[size_t(same.first) * hw::text_cols + size_t(c)];
  };
  struct Case {
    const char* what;
    std::initializer_list<int> plain;
    std::pair<int, int> same;
    int cursor, before, left_out;
  } cases[] = {
      {"the bottom-most plain row", {3, 20}, {-1, -1}, -1, -1, 20},
      {"a shaded row", {7}, {-1, -1}, -1, -1, 7},
      {"one of two rows alike", {}, {10, 11}, -1, -1, 11},
      {"not the cursor's", {3, 20}, {-1, -1}, 20, -1, 3},
      {"the one left out before, while it can go", {3, 20}, {-1, -1}, -1, 3, 3},
      {"a new one when the one before cannot go", {3, 20}, {-1, -1}, -1, 12, 20},
      {"none can go: the top row", {}, {-1, -1}, -1, -1, 0},
      {"none can go, the cursor on top: the bottom row", {}, {-1, -1}, 0, -1, 24},
  };
  for (const Case& c : cases) {
    screen(c.plain, c.same);
    EXPECT_EQ(text_row_left_out(machine.text, c.cursor, c.before), c.left_out) << c.what;
  }
  // Composed: the rows below the one left out move up a line, the cursor with them.
  screen({20});
  machine.text.cursor_row = 22;
  machine.text.cursor_col = 5;
  TermGrid g;
  GraphicsMemory m;
  RenderCaches caches;
  compose_screen(g, 80, 24, BlockChars::quadrants, m, caches);
  ASSERT_EQ(g.rows, 24);
  for (int r = 0; r < 24; ++r) EXPECT_EQ(g.at(r, 5).ch, char32_t(U'A' + (r < 20 ? r : r + 1))) << r;
  EXPECT_EQ(g.cursor_row, 21);
  EXPECT_EQ(g.cursor_col, 5);
  // Row 3 made plain as well changes nothing while row 20 stays plain.
  fill(3, ' ', 0x17);
  compose_screen(g, 80, 24, BlockChars::quadrants, m, caches);
  EXPECT_EQ(g.at(3, 5).ch, U' ');
  EXPECT_EQ(g.at(20, 5).ch, U'V');
}

TEST(TerminalColors, VgaColoursAtEachDepth) {
  // Light red on blue.
  uint32_t red = vga_default_rgb[12], blue = vga_default_rgb[1];
  RenderCaches caches;
  EXPECT_EQ(terminal_colors(red, blue, ColorDepth::direct, caches),
            (TermColors{0xFF5555, 0x0000AA, false}));
  // Black, which direct colour would take for the terminal's own colour 0.
  EXPECT_EQ(terminal_colors(red, 0, ColorDepth::direct, caches),
            (TermColors{0xFF5555, 0x010101, false}));
  EXPECT_EQ(terminal_colors(red, blue, ColorDepth::indexed256, caches),
            (TermColors{203, 19, false}));
  EXPECT_EQ(terminal_colors(red, blue, ColorDepth::ansi16, caches), (TermColors{9, 4, false}));
  EXPECT_EQ(terminal_colors(red, blue, ColorDepth::ansi8, caches), (TermColors{1, 4, true}));
  // Brown, light grey and dark grey on the cube and the grey ramp.
  EXPECT_EQ(nearest_xterm256(vga_default_rgb[6], caches), 130);
  EXPECT_EQ(nearest_xterm256(vga_default_rgb[7], caches), 248);
  EXPECT_EQ(nearest_xterm256(vga_default_rgb[8], caches), 240);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(nearest_vga(vga_default_rgb[i]), i);
}

// On 8 colours the bright colour of a block cell goes to the front, where bold shows it.
TEST(TerminalColors, BrightBackgroundsComeToTheFrontOnEightColours) {
  uint32_t dark_grey = vga_default_rgb[8], black = vga_default_rgb[0],
           light_grey = vga_default_rgb[7];
  TermCell blank{U' ', light_grey, dark_grey, false};
  EXPECT_EQ(bright_in_front(blank), (TermCell{U'\u2588', dark_grey, dark_grey, false}));
  TermCell half{U'\u258C', light_grey, dark_grey, false};  // light grey beside dark grey
  EXPECT_EQ(bright_in_front(half), (TermCell{U'\u2590', dark_grey, light_grey, false}));
  TermCell upper{U'\u2580', black, vga_default_rgb[14], false};  // black over yellow
  EXPECT_EQ(bright_in_front(upper), (TermCell{U'\u2584', vga_default_rgb[14], black, false}));
  TermCell letter{U'A', black, vga_default_rgb[14], false};  // a legend cannot turn round
  EXPECT_EQ(bright_in_front(letter), letter);
  TermCell dark{U'\u2580', light_grey, black, false};
  EXPECT_EQ(bright_in_front(dark), dark);
}

}  // namespace
