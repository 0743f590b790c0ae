// Every shipped keyboard layout: it passes the loader's checks, HOME Keys Only drills its own
// home row, every typable character has its key where the arrangement puts it with the shift
// key of the other hand, and the home-key frames and finger lines stay between the keys.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/layout_loading.h"
#include "engine/drill_set.h"
#include "engine/typing_dispatch.h"
#include "engine_fixture.h"
#include "fake_frontend.h"
#include "headless_program.h"
#include "keyboard/layout.h"
#include "keyboard/letter_groups.h"
#include "layout_pictures.h"
#include "menus/menu_commands.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "platform/cp437.h"
#include "platform/font.h"
#include "services/error_box.h"

namespace {

constexpr int left_shift = 27, right_shift = 28;

// A layout, its home keys left to right (in code page 437), characters whose key lies where
// another character's key lies on the US layout, and the capitals of its letters beyond A to
// Z.
struct shipped_layout {
  const char* name;
  const char* home;
  std::vector<std::pair<char, char>> placed_as_us;
  const char* own_capitals = "";
};

const shipped_layout layouts[] = {
    {"vgakybd", "asdfjkl;", {{'a', 'a'}, {'/', '/'}}},
    {"dvorak",
     "aoeuhtns",
     {{'o', 's'},
      {'e', 'd'},
      {'u', 'f'},
      {'h', 'j'},
      {'s', ';'},
      {'\'', 'q'},
      {'p', 'r'},
      {';', 'z'},
      {'z', '/'},
      {'[', '-'},
      {'/', '['},
      {'-', '\''},
      {'i', 'g'}}},
    {"colemak",
     "arstneio",
     {{'r', 's'},
      {'s', 'd'},
      {'t', 'f'},
      {'n', 'j'},
      {'o', ';'},
      {'f', 'e'},
      {';', 'p'},
      {'k', 'n'},
      {'d', 'g'},
      {'q', 'q'}}},
    {"uk", "asdfjkl;", {{'q', 'q'}, {'a', 'a'}, {'l', 'l'}, {'1', '1'}, {'"', '2'}}},
    {"de",
     "asdfjkl\x94",
     {{'z', 'y'},
      {'\x94', ';'},   // ö
      {'\x84', '\''},  // ä
      {'\x81', '['},   // ü
      {'\xe1', '-'},   // ß
      {'+', ']'}},
     "\x8e\x99\x9a"},  // Ä Ö Ü
    {"fr",
     "qsdfjklm",
     {{'a', 'q'}, {'z', 'w'}, {'q', 'a'}, {'m', ';'}, {'\x97', '\''}, {'\x82', '2'}},  // ù é
     ""},
    {"es", "asdfjkl\xa4", {{'\xa4', ';'}, {'\'', '-'}, {'+', ']'}}, "\xa5\x80\x90"},  // Ñ Ç É
    {"sv",
     "asdfjkl\x94",
     {{'\x94', ';'}, {'\x84', '\''}, {'\x86', '['}, {'+', '-'}},  // ö ä å
     "\x8f\x8e\x99"},                                             // Å Ä Ö
};

// Test names and messages name a layout by its file.
void PrintTo(const shipped_layout& layout, std::ostream* out) {
  *out << layout.name;
}

const key_shape& key(int c) {
  return layout_key(uint8_t(c));
}

bool inside(const pixel_box& box, const key_shape& k) {
  return k.x1 > box.x1 + 3 && k.x2 < box.x2 - 3 && k.y1 > box.y1 + 3 && k.y2 < box.y2 - 3;
}

void use_layout(const char* name) {
  paths.program_dir = KS_SHARE_DIR "/";
  std::snprintf(paths.keyboard_name, keyboard_name_size, "%s", name);
}

key_shape us_keys[layout_chars];

class ShippedLayout : public testing::TestWithParam<shipped_layout> {
 protected:
  void SetUp() override {
    reset_state();
    start_machine(nullptr);
    use_layout("vgakybd");
    ASSERT_EQ(load_keyboard_layout(), 0) << shown_error.last_error_message;
    std::memcpy(us_keys, keyboard_layout.key_shapes, sizeof us_keys);
    use_layout(GetParam().name);
    ASSERT_EQ(load_keyboard_layout(), 0) << shown_error.last_error_message;
  }
  void TearDown() override { machine_stop(); }
};

TEST_P(ShippedLayout, HomeKeysComeFirstInTheLettersAndSitInTheirFrames) {
  const layout_header& h = keyboard_layout;
  const std::string home = GetParam().home;
  EXPECT_EQ(std::string(h.master_letters, 9), home + " ");
  EXPECT_NE(std::strchr(h.master_letters, 0x11), nullptr);  // the Enter key is drilled
  for (size_t i = 0; i < home.size(); ++i) {
    const key_shape& k = key(home[i]);
    EXPECT_TRUE(inside(h.home_key_boxes[i / 4], k)) << home[i];
    EXPECT_EQ(k.y1, key(home[0]).y1) << home[i];  // one row
    EXPECT_EQ(k.shift_code, 0) << home[i];
  }
  // Nothing else is framed.
  for (int c = 0; c < layout_chars; ++c)
    if (key(c).character && home.find(char(c)) == std::string::npos && c != 13) {
      const key_shape& k = key(c);
      if (key(c).shift_code == 0) {
        EXPECT_FALSE(inside(h.home_key_boxes[0], k) || inside(h.home_key_boxes[1], k)) << c;
      }
    }
  // Every letter and its capital are drilled.
  std::set<char> letters(h.master_letters, h.master_letters + std::strlen(h.master_letters));
  std::set<char> capitals(h.master_capitals, h.master_capitals + std::strlen(h.master_capitals));
  for (char c = 'a'; c <= 'z'; ++c) {
    EXPECT_TRUE(letters.count(c)) << c;
    EXPECT_TRUE(capitals.count(char(c - 'a' + 'A'))) << c;
  }
}

// Every character with a key can be drilled ("Do it ALL!" copies the master lists, "Choose
// Your Own..." takes what the lists hold) and typed in a text.
TEST_P(ShippedLayout, EveryCharacterWithAKeyIsInAMasterList) {
  const layout_header& h = keyboard_layout;
  std::string all =
      std::string(h.master_letters) + h.master_numbers + h.master_symbols + h.master_capitals;
  build_typable_chars();
  for (int c = 33; c < 127; ++c) {
    if (key(c).character == 0) continue;
    EXPECT_NE(all.find(char(c)), std::string::npos) << "'" << char(c) << "'";
    EXPECT_NE(std::strchr(drill_chars.typable_chars, c), nullptr) << "'" << char(c) << "'";
  }
}

// The ink of a key's legend as runs of columns (split where a column holds none), each run
// with the first and the last row that hold ink in it.
struct ink_run {
  int first_row, last_row;
};
std::vector<ink_run> legend_runs(int c) {
  const key_shape& k = keyboard_layout.key_shapes[c];
  const uint8_t* im = key_image_block + k.legend.offset;
  int w = im[0] | im[1] << 8, h = im[2] | im[3] << 8;
  std::vector<ink_run> runs;
  bool in_run = false;
  for (int x = 0; x < w; ++x) {
    int first = h, last = -1;
    for (int y = 0; y < h; ++y)
      if (image_pixel(im, x, y) != 15) first = std::min(first, y), last = std::max(last, y);
    if (last < 0) {
      in_run = false;
      continue;
    }
    if (!in_run) runs.push_back({first, last});
    runs.back().first_row = std::min(runs.back().first_row, first);
    runs.back().last_row = std::max(runs.back().last_row, last);
    in_run = true;
  }
  return runs;
}

// Two small marks stacked read as another sign: _ over - as "=", " over ' as ";". Such a
// pair is printed side by side, each mark at the height a text gives it.
TEST_P(ShippedLayout, PairsOfMarksReadAsThemselves) {
  auto same_key = [](int a, int b) { return key(a).x1 == key(b).x1 && key(a).y1 == key(b).y1; };
  if (same_key('-', '_')) {  // the French keyboard has them on the 6 and the 8
    std::vector<ink_run> dash = legend_runs('-');
    ASSERT_EQ(dash.size(), 2u) << "_ and - side by side";
    EXPECT_GT(dash[0].first_row, dash[1].last_row) << "the underscore lies below the minus";
  }
  if (!same_key('\'', '"')) return;  // the UK keyboard has " over 2
  std::vector<ink_run> quotes = legend_runs('\'');
  ASSERT_EQ(quotes.size(), 3u) << "the two strokes of \" and the '";
  for (const ink_run& r : quotes) {
    EXPECT_EQ(r.first_row, quotes[0].first_row);
    EXPECT_EQ(r.last_row, quotes[0].last_row);
  }
}

// The keyboards with letters where the US keyboard has them keep the program's groups; the
// others carry their own. Either way the home keys and the seven groups hold every letter
// once, and each group lies in one row of the keyboard.
TEST_P(ShippedLayout, TheLetterGroupsHoldEveryLetterOnceEachInOneRow) {
  const bool own = std::string(GetParam().home) != "asdfjkl;";
  ASSERT_EQ(layout_has_letter_groups(keyboard_layout), own);
  letter_groups g = layout_letter_groups(keyboard_layout);
  if (!own) {
    g.home = GetParam().home;
    for (int i = 0; i < letter_group_count; ++i)
      g.groups.push_back(menu_table[letters_submenu].items[4 + i].description);
  }
  std::string letters = group_capitals(g.home);
  for (const std::string& group : g.groups) {
    letters += group_capitals(group);
    std::set<int> rows;
    for (char c : group)
      if (c != '\n') rows.insert(key(c).y1);
    EXPECT_EQ(rows.size(), 1u) << group;
  }
  std::sort(letters.begin(), letters.end());
  std::string expected = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + GetParam().own_capitals;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(letters, expected);
}

TEST_P(ShippedLayout, EveryTypableCharacterHasItsKeyWithTheOtherHandsShift) {
  const layout_header& h = keyboard_layout;
  for (int c = 32; c < 127; ++c) EXPECT_EQ(key(c).character, c) << "'" << char(c) << "'";
  for (char c = 'a'; c <= 'z'; ++c) {
    EXPECT_EQ(key(c).x1, key(c - 'a' + 'A').x1) << c;
    EXPECT_EQ(key(c).y1, key(c - 'a' + 'A').y1) << c;
  }
  // The fourth finger line runs between the two index fingers: keys left of it are typed by
  // the left hand and take the right shift key.
  int between_hands = 5 * h.finger_pitch;
  for (int c = 33; c < 127; ++c) {
    const key_shape& k = key(c);
    if (k.shift_code == 0) continue;
    int middle = (k.y1 + k.y2) / 2;
    const pixel_box* line = nullptr;
    for (int s = 0; s < finger_segment_count; s += 2)
      if (h.finger_segments[s].y1 <= middle && middle <= h.finger_segments[s].y2)
        line = &h.finger_segments[s];
    ASSERT_NE(line, nullptr) << char(c);
    bool left_hand = k.x2 < line->x1 + between_hands;
    if (k.shift_code == right_alt_code) continue;  // AltGr, the one key of the third level
    EXPECT_EQ(k.shift_code, left_hand ? right_shift : left_shift) << "'" << char(c) << "'";
  }
}

TEST_P(ShippedLayout, KeysLieWhereTheArrangementPutsThem) {
  for (auto [c, us] : GetParam().placed_as_us) {
    EXPECT_EQ(key(c).x1, us_keys[int(us)].x1) << c << " at " << us;
    EXPECT_EQ(key(c).y1, us_keys[int(us)].y1) << c << " at " << us;
    EXPECT_EQ(key(c).x2, us_keys[int(us)].x2) << c << " at " << us;
  }
}

TEST_P(ShippedLayout, KeysFramesAndFingerLinesDoNotOverlap) {
  const layout_header& h = keyboard_layout;
  for (int a = 0; a < layout_chars; ++a)
    for (int b = a + 1; b < layout_chars; ++b) {
      const key_shape &p = key(a), &q = key(b);
      if (!p.character || !q.character) continue;
      bool same = p.x1 == q.x1 && p.y1 == q.y1 && p.x2 == q.x2 && p.y2 == q.y2;
      bool overlap = p.x1 <= q.x2 && q.x1 <= p.x2 && p.y1 <= q.y2 && q.y1 <= p.y2;
      EXPECT_TRUE(same || !overlap) << a << " and " << b;
    }
  for (const pixel_box& box : h.home_key_boxes)
    for (int y = box.y1; y <= box.y2; ++y)
      for (int x = box.x1; x <= box.x2; ++x)
        if (x < box.x1 + 4 || x > box.x2 - 4 || y < box.y1 + 4 || y > box.y2 - 4) {
          ASSERT_FALSE(inside_any_key(x, y)) << "frame at " << x << "," << y;
        }
  int offset = 0;
  for (int i = 1; i <= 7; ++i) {
    offset += (i == 4 || i == 5) ? 2 * h.finger_pitch : h.finger_pitch;
    for (const pixel_box& s : h.finger_segments)
      for (int y = s.y1; y <= s.y2; ++y)
        for (int x = s.x1 + offset; x <= s.x2 + offset; ++x) {
          ASSERT_TRUE(x >= 0 && x < h.picture_width && y >= 0 && y < h.picture_height);
          ASSERT_FALSE(inside_any_key(x, y)) << "line " << i << " at " << x << "," << y;
        }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShippedLayout, testing::ValuesIn(layouts),
                         [](const auto& info) { return std::string(info.param.name); });

// --- What only the UK keyboard has -----------------------------------------------------

class UkLayout : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    start_machine(nullptr);
    use_layout("uk");
    ASSERT_EQ(load_keyboard_layout(), 0) << shown_error.last_error_message;
  }
  void TearDown() override { machine_stop(); }
  static bool same_key(int a, int b) { return key(a).x1 == key(b).x1 && key(a).y1 == key(b).y1; }
};

TEST_F(UkLayout, HasTheIsoKeys) {
  EXPECT_TRUE(same_key('#', '~'));
  EXPECT_TRUE(same_key('\'', '@'));
  EXPECT_TRUE(same_key('2', '"'));
  EXPECT_TRUE(same_key('\\', '|'));
  // The extra key stands left of Z in its row, the # key right of the apostrophe.
  EXPECT_EQ(key('\\').y1, key('z').y1);
  EXPECT_LT(key('\\').x2, key('z').x1);
  EXPECT_EQ(key('#').y1, key('a').y1);
  EXPECT_GT(key('#').x1, key('\'').x2);
  // The Enter key reaches from the top of the Q row to the bottom of the home row.
  EXPECT_EQ(key(10).y1, key('q').y1);
  EXPECT_EQ(key(10).y2, key('a').y2);
  EXPECT_GT(key(10).x1, key('#').x2);
  EXPECT_TRUE(same_key(10, 13));
}

// The 3 key shows the pound sign of code page 437 (0x9C) above the 3, drawn from the
// console font like every legend; the sign itself has no key record.
TEST_F(UkLayout, ThreeKeyShowsThePoundSign) {
  std::string error;
  ASSERT_TRUE(load_font(KS_SHARE_DIR "/font8x16.psf", error)) << error;
  const auto& glyph = font.glyphs[0x9C];
  int top = 2;
  for (int y = 0; y < 16; ++y)
    if (glyph[size_t(y)]) {
      top = std::min(top, y);
      break;
    }
  const uint8_t* legend = layout_image(key('3').legend);
  int ink = 0;
  for (int y = top; y <= 11; ++y)
    for (int x = 0; x < 8; ++x) {
      bool on = glyph[size_t(y)] & (0x80 >> x);
      EXPECT_EQ(image_pixel(legend, 1 + x, 1 + y - top) == 0, on) << x << "," << y;
      ink += on;
    }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(key('#').shift_code, 0);  // # is typed without shift here
}

// --- HOME Keys Only on each layout, typed end to end ---------------------------------------

class HomeKeysDrill : public EngineTest, public testing::WithParamInterface<shipped_layout> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    use_layout(GetParam().name);
    ASSERT_EQ(load_keyboard_layout(), 0) << shown_error.last_error_message;
    for (auto& b : buffers_) b.assign(keyboard_layout.key_image_size, 0);
    key_drawing.prompt_key_image = buffers_[0].data();
    key_drawing.wrong_key_image = buffers_[1].data();
    key_drawing.shift_key_image = buffers_[2].data();
    key_drawing.caps_lock_key_image = buffers_[3].data();
    compute_screen_areas();
    caps_lock_indicator(2);
    count_statistics_screens();
  }
};

TEST_P(HomeKeysDrill, PromptsOnlyTheHomeRowOfTheLayout) {
  choose_home_keys(0, 0);
  EXPECT_EQ(std::string(settings_record.drill_letters), std::string(GetParam().home) + " ");
  EXPECT_EQ(settings_record.exercise_kind, 0);
  settings_record.drill_count = 100;

  std::string targets;
  int misplaced = 0;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    if (current_run.target_char == 0 || int(targets.size()) >= 100) return word_esc;
    targets += char(current_run.target_char);
    const key_shape& k = layout_key(current_run.target_char);
    if (prompt_key.x1 != k.x1 || prompt_key.y1 != k.y1) ++misplaced;
    return word_for(current_run.target_char);
  };
  drill_dispatch();
  EXPECT_EQ(current_run.chars_done, 100);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_EQ(statistics_shown, 1);
  EXPECT_EQ(misplaced, 0);
  std::set<char> asked(targets.begin(), targets.end());
  std::set<char> expected(GetParam().home, GetParam().home + 8);
  expected.insert(' ');
  EXPECT_EQ(asked, expected) << targets;  // 100 picks of 9 reach every one of them
}

INSTANTIATE_TEST_SUITE_P(Layouts, HomeKeysDrill, testing::ValuesIn(layouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The built program started with -K and no settings of the user's: Begin Typing drills the
// home keys of the layout named.
class ChosenLayout : public testing::TestWithParam<shipped_layout> {};

TEST_P(ChosenLayout, BeginTypingDrillsItsHomeKeys) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "ks-layout-run-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  fs::path dir = tmpl;
  std::ofstream(dir / "script") << "key Space\nkey Space\nkey F10\nwait 500\nsnap drill\nquit\n";
  headless_options o;
  o.arguments = std::string("-K") + GetParam().name;
  std::string command = "cd '" + dir.string() + "' && timeout 60 " + headless_command(o) +
                        " </dev/null >/dev/null 2>&1";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(dir / "out" / "drill.txt");
  std::ostringstream screen;
  screen << in.rdbuf();
  EXPECT_NE(screen.str().find("Letters:  " + cp437_to_utf8(GetParam().home) + "\n"),
            std::string::npos)
      << screen.str();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChosenLayout, testing::ValuesIn(layouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
