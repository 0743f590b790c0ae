// The text-window library: what lies beneath windows comes back byte for byte in any
// order of closing and activation, direct screen writes survive, shadows, cutting,
// wrapping, refusal of bad geometry, and the saved screen.
#include "platform/textwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/machine.h"

namespace {

constexpr int cols = hw::text_cols;

// The attribute is the high byte and the character the low one: cell('D', 0x5A) is 0x5A44.
uint16_t cell(uint8_t ch, uint8_t attr) {
  return uint16_t(attr << 8 | ch);
}
// Returns a reference, so a test can also write to the screen through it, past the window library.
// Row 15, column 20 is index 1220.
uint16_t& screen(int r, int c) {
  return machine.text.cells[size_t(r * cols + c)];
}
uint8_t char_at(int r, int c) {
  return uint8_t(screen(r, c) & 0xFF);
}
uint8_t attr_at(int r, int c) {
  return uint8_t(screen(r, c) >> 8);
}

// A fresh screen where every cell differs from its neighbours in character and attribute.
void fresh_screen() {
  // Windows still open from an earlier step are dropped first, so the pattern is laid down with no
  // window above it. Several tests rely on this when they start a second screen.
  wn_reset_library();
  machine.text = TextScreen{};
  // Characters repeat after 90 cells and attributes after 251, so a pair would recur only after
  // 22590 cells. No two cells of the screen are equal, and a cell restored to the wrong place
  // shows up.
  for (size_t i = 0; i < machine.text.cells.size(); ++i)
    machine.text.cells[i] = cell(uint8_t(33 + i % 90), uint8_t(i * 7 % 251));
}

// Width and height are those of the interior. A frame adds one cell on each side, so the first
// window below, 30 by 8 at row 2, column 5, covers rows 2 to 11 and columns 5 to 36. A null title
// means none is set.
struct Spec {
  int style, row, col, width, height;
  uint8_t attr, border;
  const char* title;
  const char* text;
};

// Three mutually overlapping windows of different kinds.
const Spec specs[3] = {
    {wn_framed, 2, 5, 30, 8, 0x1F, 0x1E, "One", "first window text"},
    {wn_shadow, 5, 15, 30, 8, 0x2F, 0x2E, "Two", "second window text"},
    {wn_noframe, 7, 25, 20, 10, 0x4F, 0x4F, nullptr, "third window text"},
};

// Text goes to interior row 1, column 2. The caller closes the window or leaves it to a library
// reset.
Window* open_spec(const Spec& s) {
  Window* w = open_window(s.style, s.row, s.col, s.width, s.height, s.attr, s.border);
  EXPECT_NE(w, nullptr);
  if (s.title) wn_title(w, s.title);
  wn_puts(w, 1, 2, s.text);
  return w;
}

// The screen that opening the given windows in this order on a fresh screen gives.
TextScreen screen_with(const std::vector<int>& order) {
  fresh_screen();
  std::vector<Window*> open;
  // The last window opened lies on top, so the order of the list is the stacking from back to
  // front.
  for (int i : order) open.push_back(open_spec(specs[i]));
  // The copy has to be taken before the windows close, as closing them uncovers the screen again.
  TextScreen result = machine.text;
  for (Window* w : open) wn_close(w);
  return result;
}

// Leaves no window behind for the tests that run after these.
class TextWindows : public ::testing::Test {
 protected:
  void TearDown() override { wn_reset_library(); }
};

TEST_F(TextWindows, ClosingInEveryOrderRestoresWhatLayBeneath) {
  // Expected screens are built by opening just the windows of a set, in ascending order, which is
  // the stacking they keep in the loop below. Entry 5, binary 101, has windows 0 and 2; entry 0 is
  // the bare screen.
  TextScreen expected[8];  // by the set of windows still open, bit i for window i
  for (int set = 0; set < 8; ++set) {
    std::vector<int> open;
    for (int i = 0; i < 3; ++i)
      if (set & 1 << i) open.push_back(i);
    expected[set] = screen_with(open);
  }
  // next_permutation stops after the last sorted order, so starting from the sorted one visits all
  // six.
  std::vector<int> order{0, 1, 2};
  do {
    fresh_screen();
    Window* w[3];
    for (int i = 0; i < 3; ++i) w[i] = open_spec(specs[i]);
    EXPECT_EQ(machine.text.cells, expected[7].cells);
    int set = 7;
    for (int k : order) {
      wn_close(w[k]);
      // Closing in the order 1, 0, 2 takes the set from 7 to 5, then 4, then 0.
      set &= ~(1 << k);
      EXPECT_EQ(machine.text.cells, expected[set].cells)
          << "closing order " << order[0] << order[1] << order[2] << ", after " << k;
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(TextWindows, ActivationBringsToFrontAndClosingStillRestores) {
  // Bringing window 0 forward leaves 1 below 2, hence the order 1, 2, 0. Both reference screens
  // are made first because building them replaces the screen.
  const TextScreen front_first = screen_with({1, 2, 0});
  const TextScreen rest = screen_with({1, 2});
  fresh_screen();
  const TextScreen original = machine.text;
  Window* w0 = open_spec(specs[0]);
  Window* w1 = open_spec(specs[1]);
  Window* w2 = open_spec(specs[2]);
  wn_activate(w0);
  EXPECT_EQ(machine.text.cells, front_first.cells);
  wn_close(w0);
  EXPECT_EQ(machine.text.cells, rest.cells);
  wn_close(w2);
  wn_close(w1);
  EXPECT_EQ(machine.text.cells, original.cells);
}

TEST_F(TextWindows, WritingToAWindowBehindShowsOnlyItsVisibleParts) {
  const char* text = "abcdefghijklmnopqrstuvwxyz";  // screen row 7, columns 6 to 31
  fresh_screen();
  Window* v0 = open_window(wn_framed, 2, 5, 30, 8, 0x1F, 0x1E);
  wn_puts(v0, 4, 0, text);
  open_window(wn_framed, 5, 15, 30, 8, 0x2F, 0x2E);
  // The reference writes the text before the second window covers part of it. Writing behind that
  // window must give the same screen.
  const TextScreen written_first = machine.text;

  fresh_screen();
  Window* w0 = open_window(wn_framed, 2, 5, 30, 8, 0x1F, 0x1E);
  Window* w1 = open_window(wn_framed, 5, 15, 30, 8, 0x2F, 0x2E);
  wn_puts(w0, 4, 0, text);
  EXPECT_EQ(machine.text.cells, written_first.cells);
  EXPECT_EQ(char_at(7, 14), 'i');  // left of the front window: shown
  EXPECT_EQ(char_at(7, 15), 186);  // the front window's frame
  wn_close(w1);
  // The hidden part of the text was kept with its window: 'j', the tenth letter from column 6,
  // belongs at column 15 and appears once the front window is gone.
  EXPECT_EQ(char_at(7, 15), 'j');
}

TEST_F(TextWindows, DirectScreenWritesSurviveTheWindowsClosing) {
  fresh_screen();
  TextScreen expected = machine.text;
  Window* a = open_window(wn_framed, 2, 5, 30, 8, 0x1F, 0x1E);   // rows 2-11, columns 5-36
  Window* b = open_window(wn_shadow, 5, 15, 30, 8, 0x2F, 0x2E);  // rows 5-14, columns 15-46
  const uint16_t on_desktop = cell('D', 0x5A), on_a = cell('A', 0x3B),
                 under_shadow = cell('S', 0x6C);
  screen(0, 0) = on_desktop;
  screen(3, 6) = on_a;            // inside a, not under b
  screen(15, 20) = under_shadow;  // b's shadow row, over the desktop
  // Two of the direct writes are expected to outlast the windows. The one at (3, 6) is not,
  // because it landed on window a and goes away with it.
  expected.cells[0] = on_desktop;
  expected.cells[15 * cols + 20] = under_shadow;
  // Opening and closing a window over the whole screen makes the library take up the direct writes
  // as the contents of whatever they landed on.
  Window* c = open_window(wn_noframe, 0, 0, 80, 25, 0x07, 0x07);  // covers everything
  wn_close(c);
  EXPECT_EQ(screen(0, 0), on_desktop);
  EXPECT_EQ(screen(3, 6), on_a);
  EXPECT_EQ(screen(15, 20), cell('S', 0x08));  // still shadowed
  wn_close(b);
  // The attribute written directly into the shadow was kept beneath it, so 0x6C comes back in
  // place of the darkened 0x08.
  EXPECT_EQ(screen(15, 20), under_shadow);
  EXPECT_EQ(screen(3, 6), on_a);
  wn_close(a);
  EXPECT_EQ(machine.text.cells, expected.cells);
}

// The shadow lies one row down and two columns to the right: columns 32 and 33 on rows 6 to 12,
// and row 12 from column 12. The cases probe its corners and the cells just outside them.
TEST_F(TextWindows, ShadowDarkensTheCellsBeneathAndKeepsTheirCharacters) {
  fresh_screen();
  const TextScreen original = machine.text;
  open_window(wn_shadow, 5, 10, 20, 5, 0x1F, 0x1E);  // frame rows 5-11, columns 10-31
  struct Case {
    int row, col;
    bool shadow;
  };
  const Case cases[] = {
      {6, 32, true},   {6, 33, true},   {11, 33, true},  {12, 12, true},
      {12, 33, true},  {5, 32, false},  {5, 33, false},  {6, 34, false},
      {12, 11, false}, {12, 10, false}, {13, 12, false}, {12, 34, false},
  };
  for (const Case& k : cases) {
    uint16_t before = original.cells[size_t(k.row * cols + k.col)];
    // A shadowed cell gets attribute 0x08 whatever colours it had.
    uint16_t expected = k.shadow ? cell(uint8_t(before & 0xFF), 0x08) : before;
    EXPECT_EQ(screen(k.row, k.col), expected) << k.row << "," << k.col;
  }
  EXPECT_EQ(screen(5, 10), cell(201, 0x1E));
  EXPECT_EQ(screen(11, 31), cell(188, 0x1E));
  EXPECT_EQ(screen(6, 11), cell(' ', 0x1F));
}

TEST_F(TextWindows, GrowingWindowEndsLookingLikeTheShadowedOne) {
  fresh_screen();
  Window* s = open_window(wn_shadow, 4, 20, 33, 12, 0x70, 0x71);
  wn_titlea(s, "GROW", 0x71);
  const TextScreen shadowed = machine.text;
  fresh_screen();
  const TextScreen original = machine.text;
  Window* g = open_window(wn_grow, 4, 20, 33, 12, 0x70, 0x71);
  wn_titlea(g, "GROW", 0x71);
  // The comparison follows directly on opening and titling, so the growing must be finished,
  // shadow included, when open_window returns.
  EXPECT_EQ(machine.text.cells, shadowed.cells);
  wn_close(g);
  EXPECT_EQ(machine.text.cells, original.cells);
}

TEST_F(TextWindows, ShadowIsCutAtTheScreenEdge) {
  fresh_screen();
  const TextScreen original = machine.text;
  // The shadow would fall on row 25 and columns 80 and 81, entirely off the screen. Uncut, the
  // cell at row 21, column 80 would have the index of row 22, column 0, which is why the loops
  // check the area left of the window and above it.
  Window* w = open_window(wn_shadow, 20, 70, 8, 3, 0x1F, 0x1F);  // frame to row 24, column 79
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(screen(24, 79), cell(188, 0x1F));
  for (int r = 0; r < hw::text_rows; ++r)
    for (int c = 0; c < 70; ++c) EXPECT_EQ(screen(r, c), original.cells[size_t(r * cols + c)]);
  for (int r = 0; r < 20; ++r)
    for (int c = 70; c < cols; ++c) EXPECT_EQ(screen(r, c), original.cells[size_t(r * cols + c)]);
  wn_close(w);
  EXPECT_EQ(machine.text.cells, original.cells);
}

TEST_F(TextWindows, TextIsCutAtTheRightEdge) {
  fresh_screen();
  Window* w = open_window(wn_framed, 3, 3, 5, 2, 0x1F, 0x1E);  // interior rows 4-5, cols 4-8
  // From column 2 of a five-column interior there is room for "abc"; the other five letters are
  // dropped. Row 5 must stay blank, since wrapping is not switched on.
  wn_puts(w, 0, 2, "abcdefgh");
  wn_puts(w, 1, 5, "xyz");  // starts beyond the last column: nothing
  const char* row4 = "  abc";
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(char_at(4, 4 + c), uint8_t(row4[c]));
    EXPECT_EQ(screen(5, 4 + c), cell(' ', 0x1F));
  }
  EXPECT_EQ(screen(4, 9), cell(186, 0x1E));
}

TEST_F(TextWindows, WrappedTextContinuesOnTheNextRowAndStopsAtTheBottom) {
  fresh_screen();
  Window* w = open_window(wn_framed, 3, 3, 5, 2, 0x1F, 0x1E);
  wn_wrap(w, 1);
  // Two letters fit on the first row and five on the second. The remaining nine are dropped: the
  // window does not scroll, and the frame row below is not written.
  wn_putsa(w, 0, 3, "abcdefghijklmnop", 0x2A);
  const char* rows[2] = {"   ab", "cdefg"};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(char_at(4 + r, 4 + c), uint8_t(rows[r][c]));
  EXPECT_EQ(attr_at(5, 4), 0x2A);
  for (int c = 3; c <= 9; ++c) EXPECT_EQ(attr_at(6, c), 0x1E);  // bottom frame untouched
  EXPECT_EQ(char_at(6, 4), 205);
}

// The frame counts towards the fit: 78 columns plus 2 make 80, while 79 are too many, and one row
// at row 22 ends on row 24. The shadow does not count, as the window at the screen edge above
// shows.
TEST_F(TextWindows, WindowsThatDoNotFitAreRefused) {
  struct Case {
    int style, row, col, width, height;
    bool fits;
  };
  const Case cases[] = {
      {wn_framed, 0, 0, 78, 23, true},   {wn_framed, 0, 0, 79, 23, false},
      {wn_framed, 0, 0, 78, 24, false},  {wn_framed, -1, 0, 10, 5, false},
      {wn_framed, 0, -1, 10, 5, false},  {wn_framed, 22, 0, 10, 1, true},
      {wn_framed, 23, 0, 10, 1, false},  {wn_noframe, 0, 0, 80, 25, true},
      {wn_noframe, 0, 1, 80, 25, false}, {wn_noframe, 24, 79, 1, 1, true},
      {wn_noframe, 0, 0, 0, 5, false},   {wn_framed, 0, 0, 5, 0, false},
      {wn_grow, 10, 10, 1, 1, true},     {wn_shadow, 0, 0, 2000000000, 1, false},
  };
  for (const Case& k : cases) {
    fresh_screen();
    const TextScreen original = machine.text;
    Window* w = open_window(k.style, k.row, k.col, k.width, k.height, 0x1F, 0x1F);
    EXPECT_EQ(w != nullptr, k.fits)
        << k.style << " " << k.row << "," << k.col << " " << k.width << "x" << k.height;
    if (!w) {
      EXPECT_EQ(machine.text.cells, original.cells);
    }
    // In the refused cases this passes null, which has to leave the screen as it was.
    wn_close(w);
    EXPECT_EQ(machine.text.cells, original.cells);
  }
}

TEST_F(TextWindows, TitleIsCentredInTheTopFrame) {
  fresh_screen();
  Window* w = open_window(wn_framed, 2, 10, 10, 3, 0x1F, 0x1E);  // top frame columns 10-21
  wn_title(w, "ab");
  wn_titlea(w, "abcd", 0x4E);  // replaces the first title
  // Twelve columns less four letters leave four on each side, so the title starts at column 14.
  // The literal is split because a to d are hex digits and would extend the escape before them.
  const char* top =
      "\xC9\xCD\xCD\xCD"
      "abcd"
      "\xCD\xCD\xCD\xBB";
  for (int c = 0; c < 12; ++c) EXPECT_EQ(char_at(2, 10 + c), uint8_t(top[c])) << c;
  EXPECT_EQ(attr_at(2, 14), 0x4E);
  EXPECT_EQ(attr_at(2, 13), 0x1E);
}

TEST_F(TextWindows, ScreenCursorFollowsOnlyASyncedWindow) {
  fresh_screen();
  // Row 25 is one past the last row. It must stay there through wn_locate and wn_puts, which move
  // just the window's own cursor until it is synced.
  machine.text.cursor_row = 25;                                  // hidden
  Window* w = open_window(wn_framed, 2, 10, 20, 5, 0x1F, 0x1E);  // interior from (3, 11)
  wn_locate(w, 1, 4);
  wn_puts(w, 0, 0, "abc");
  EXPECT_EQ(machine.text.cursor_row, 25);
  wn_fixcsr(w);  // the window cursor is after the text
  // Three letters from (0, 0) leave the window cursor at (0, 3), which is (3, 14) on the screen.
  // The earlier wn_locate to (1, 4) no longer counts.
  EXPECT_EQ(machine.text.cursor_row, 3);
  EXPECT_EQ(machine.text.cursor_col, 14);
  wn_sync(w, -1);
  wn_locate(w, 2, 7);
  EXPECT_EQ(machine.text.cursor_row, 5);
  EXPECT_EQ(machine.text.cursor_col, 18);
  // Once synced, a written character moves the screen cursor too: it ends after the 'x', at (4, 1)
  // in the window and (7, 12) on the screen.
  wn_putc(w, 4, 0, 'x');
  EXPECT_EQ(machine.text.cursor_row, 7);
  EXPECT_EQ(machine.text.cursor_col, 12);
}

TEST_F(TextWindows, SavedScreenAndCursorComeBackOnce) {
  fresh_screen();
  machine.text.cursor_row = 3;
  machine.text.cursor_col = 4;
  machine.text.cursor_start = 2;
  machine.text.cursor_end = 5;
  const TextScreen original = machine.text;
  save_text_screen();
  screen(0, 0) = cell('X', 0x11);
  machine.text.cursor_row = 10;
  machine.text.cursor_start = 6;
  // If this replaced the first copy, the 'X' and cursor row 10 would come back below.
  save_text_screen();  // already saved: keeps the first copy
  Window* w = open_window(wn_framed, 5, 5, 10, 3, 0x1F, 0x1E);
  const TextScreen with_window = machine.text;
  restore_text_screen();  // the window stays open over the restored screen
  EXPECT_EQ(machine.text.cursor_row, 3);
  EXPECT_EQ(machine.text.cursor_col, 4);
  EXPECT_EQ(machine.text.cursor_start, 2);
  EXPECT_EQ(machine.text.cursor_end, 5);
  EXPECT_EQ(screen(0, 0), original.cells[0]);
  EXPECT_EQ(screen(5, 5), with_window.cells[5 * cols + 5]);
  wn_close(w);
  // The restored cells also have to become what lies beneath the open window, or closing it would
  // not bring back the original.
  EXPECT_EQ(machine.text.cells, original.cells);
  // A mark that a second restore would wipe out if the saved copy were still held.
  screen(0, 0) = cell('Y', 0x22);
  restore_text_screen();  // nothing saved any more
  EXPECT_EQ(screen(0, 0), cell('Y', 0x22));
}

}  // namespace
