// The bytes that update a terminal: replayed on a small model of a terminal, every cell must
// look as asked (a picture's cells) or be exactly as asked (text), in as few bytes as the
// cells allow.
#include "platform/terminal/terminal_output.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// xterm's strings, as its terminal description has them.
TermStrings xterm() {
  TermStrings s;
  s.cup = "\x1b[%i%p1%d;%p2%dH";
  s.cuf = "\x1b[%p1%dC";
  s.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  s.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  s.sgr0 = "\x1b(B\x1b[m";
  s.bold = "\x1b[1m";
  s.blink = "\x1b[5m";
  s.rev = "\x1b[7m";
  s.clear = "\x1b[H\x1b[2J";
  s.civis = "\x1b[?25l";
  s.cnorm = "\x1b[?12l\x1b[?25h";
  s.cvvis = "\x1b[?12;25h";
  return s;
}

constexpr int cols = 8, rows = 3;

// A terminal that understands what the writer sends with xterm's strings.
struct Model {
  struct Cell {
    char32_t ch = U' ';
    int fg = -1, bg = -1;
    bool bold = false, blink = false;
  };
  std::array<Cell, cols * rows> cells{};
  int row = 0, col = 0, fg = -1, bg = -1;
  bool bold = false, blink = false;

  static int number(const std::string& s, size_t& i) {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
    return n;
  }
  void sgr(const std::vector<int>& p) {
    for (size_t k = 0; k < p.size(); ++k) {
      int v = p[k];
      if (v == 0) fg = bg = -1, bold = blink = false;
      if (v == 1) bold = true;
      if (v == 5) blink = true;
      if (v >= 30 && v <= 37) fg = v - 30;
      if (v >= 40 && v <= 47) bg = v - 40;
      if (v >= 90 && v <= 97) fg = v - 90 + 8;
      if (v >= 100 && v <= 107) bg = v - 100 + 8;
      if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (v == 38 ? fg : bg) = p[k + 2];
        k += 2;
      }
    }
  }
  void play(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '\x1b') {
        ++i;
        if (s[i] == '(') {
          i += 2;
          continue;
        }
        ASSERT_EQ(s[i], '[') << "at " << i;
        ++i;
        bool question = s[i] == '?';
        if (question) ++i;
        std::vector<int> p;
        for (;;) {
          p.push_back(number(s, i));
          if (s[i] != ';') break;
          ++i;
        }
        char f = s[i++];
        if (question) continue;
        if (f == 'H') row = p[0] - 1, col = p.size() > 1 ? p[1] - 1 : 0;
        if (f == 'C') col += p[0];
        if (f == 'm') sgr(p);
        continue;
      }
      // One UTF-8 character, drawn where the cursor is.
      const auto* u = reinterpret_cast<const unsigned char*>(s.data() + i);
      int extra = u[0] < 0x80 ? 0 : u[0] < 0xE0 ? 1 : u[0] < 0xF0 ? 2 : 3;
      char32_t cp = extra == 0 ? u[0] : u[0] & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) cp = cp << 6 | (u[k] & 0x3F);
      i += size_t(extra) + 1;
      ASSERT_LT(col, cols);
      cells[size_t(row * cols + col)] = Cell{cp, fg, bg, bold, blink};
      ++col;
    }
  }
};

// The colours of a cell's four quadrants (top left, top right, bottom left, bottom right).
std::array<int, 4> look(char32_t ch, int fg, int bg) {
  static constexpr char32_t quadrants[16] = {
      U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
      U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
  };
  for (int m = 0; m < 16; ++m)
    if (quadrants[m] == ch)
      return {m & 1 ? fg : bg, m & 2 ? fg : bg, m & 4 ? fg : bg, m & 8 ? fg : bg};
  ADD_FAILURE() << "not a block character: " << uint32_t(ch);
  return {};
}

TEST(TerminalOutput, EveryCellLooksAsAsked) {
  // Random pictures of blocks in a few colours, and lines of text, written over each other:
  // a picture's cells look right, text is exactly right.
  const char32_t blocks[] = {U' ',      U'\u2580', U'\u2584', U'\u258C', U'\u2590', U'\u2588',
                             U'\u2598', U'\u259D', U'\u2596', U'\u2597', U'\u259A', U'\u259E',
                             U'\u259B', U'\u259C', U'\u2599', U'\u259F'};
  std::mt19937 rng(7);
  TermWriter w(xterm());
  Model model;
  for (int round = 0; round < 200; ++round) {
    bool picture = round % 3 != 2;
    std::array<OutCell, cols * rows> want{};
    for (OutCell& c : want) {
      c.look_only = picture;
      c.ch = picture ? blocks[rng() % std::size(blocks)] : char32_t('a' + rng() % 3);
      c.fg = picture ? int(rng() % 3) + 240 : int(rng() % 16);
      c.bg = picture ? int(rng() % 3) + 240 : int(rng() % 8);
      c.bold = !picture && rng() % 4 == 0;
      c.blink = !picture && rng() % 4 == 0;
    }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        if (round == 0 || rng() % 2)
          w.cell(r, c, cols, want[size_t(r * cols + c)]);
        else
          want[size_t(r * cols + c)].ch = 0;  // not written this round
    model.play(w.take());
    for (int i = 0; i < cols * rows; ++i) {
      const OutCell& c = want[size_t(i)];
      if (c.ch == 0) continue;
      const Model::Cell& got = model.cells[size_t(i)];
      if (c.look_only) {
        EXPECT_EQ(look(got.ch, got.fg, got.bg), look(c.ch, c.fg, c.bg))
            << "round " << round << " cell " << i;
      } else {
        EXPECT_EQ(got.ch, c.ch) << "round " << round << " cell " << i;
        EXPECT_EQ(got.fg, c.fg) << "round " << round << " cell " << i;
        EXPECT_EQ(got.bg, c.bg) << "round " << round << " cell " << i;
        EXPECT_EQ(got.bold, c.bold) << "round " << round << " cell " << i;
        EXPECT_EQ(got.blink, c.blink) << "round " << round << " cell " << i;
      }
    }
    // Text not written over this round keeps what the picture left: mark it unknown.
    for (int i = 0; i < cols * rows; ++i)
      if (want[size_t(i)].ch == 0) model.cells[size_t(i)] = Model::Cell{};
    if (::testing::Test::HasFailure()) return;
  }
}

// A key of a picture that turns from grey to yellow: its three rows need one colour change
// each at most, and no reset of the attributes.
TEST(TerminalOutput, AKeyChangesInFewBytes) {
  auto cell = [](char32_t ch, int fg, int bg) {
    OutCell c;
    c.ch = ch;
    c.fg = fg;
    c.bg = bg;
    c.look_only = true;
    return c;
  };
  TermWriter w(xterm());
  w.cell(0, 0, cols, cell(U' ', 7, 0));  // the attributes known from here on; the cursor at 0,1
  w.take();
  const int yellow = 227, dark = 240, ink = 16;
  struct Row {
    std::vector<OutCell> cells;
  } key[] = {
      {{cell(U'\u2580', dark, yellow), cell(U'\u2580', dark, yellow),
        cell(U'\u2596', yellow, dark)}},
      {{cell(U' ', ink, yellow), cell(U'F', ink, yellow), cell(U'\u258C', yellow, dark)}},
      {{cell(U'\u2580', yellow, dark), cell(U'\u2580', yellow, dark),
        cell(U'\u2598', yellow, dark)}},
  };
  for (int r = 0; r < 3; ++r)
    for (size_t c = 0; c < key[r].cells.size(); ++c) w.cell(r, int(c) + 2, cols, key[r].cells[c]);
  EXPECT_EQ(w.take(),
            "\x1b[1C\x1b[38;5;240;48;5;227m\u2580\u2580\u259c"
            "\x1b[2;3H \x1b[38;5;16mF\x1b[38;5;240m\u2590"
            "\x1b[3;3H\u2584\u2584\u259f");
  // The same cells again cost nothing but the moves; a cell right of the last one written
  // is reached by moving right.
  w.cell(2, 5, cols, cell(U'\u2584', dark, yellow));
  EXPECT_EQ(w.take(), "\u2584");
  w.cell(2, 7, cols, cell(U'\u2584', dark, yellow));
  EXPECT_EQ(w.take(), "\x1b[1C\u2584");
}

TEST(TerminalOutput, TextKeepsItsCharactersAndColours) {
  TermWriter w(xterm());
  OutCell a;
  a.ch = U' ';
  a.fg = 7;
  a.bg = 1;
  w.cell(0, 0, cols, a);
  OutCell b = a;
  b.fg = 1;  // a blank of text in the colours of the cell before it: written as it is
  b.bg = 7;
  w.cell(0, 1, cols, b);
  EXPECT_EQ(w.take(), "\x1b[1;1H\x1b(B\x1b[m\x1b[37;41m \x1b[31;47m ");
}

TEST(TerminalOutput, TheCursorIsShownWhereAndAsAsked) {
  TermWriter w(xterm());
  w.cursor(0, -1, -1);
  EXPECT_EQ(w.take(), "\x1b[?25l");
  w.cursor(1, 2, 3);
  EXPECT_EQ(w.take(), "\x1b[3;4H\x1b[?12l\x1b[?25h");
  w.cursor(1, 2, 3);
  EXPECT_EQ(w.take(), "");  // nothing changed, nothing sent
  w.cursor(2, 2, 3);
  EXPECT_EQ(w.take(), "\x1b[?12;25h");
}

}  // namespace
