// The character-group submenus: their screen, the moves of the highlight, the rule of the
// NO entries, the lists built on leaving and when they make the drill, and F1.
#include "menus/submenus.h"

#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "state/navigation.h"

namespace {

using keys::down;
using keys::enter;
using keys::esc;
using keys::f;
using keys::up;

class Submenus : public MenuTest {
 protected:
  // The submenu's screen row of entry `entry`: the frame is at row 3.
  static int item_row(int entry) { return 3 + 1 + entry + 1; }
  static int highlighted(const TextCells& s, int menu) {
    for (int e = 0; e < menu_entry_count(menu); ++e)
      if (cells_attr(s, item_row(e), 27) == 0x0F) return e;
    return -1;
  }
};

TEST_F(Submenus, LettersScreen) {
  give_keys({f(2), f(3), esc, f(10)});
  show_menus(main_menu);
  const TextCells& s = shots_[2];  // in ADD MORE LETTERS
  EXPECT_EQ(cells_row(s, 3).substr(26, 26),
            "\xC9\xCD\xCD\xB5 ADD MORE LETTERS\xC6\xCD\xCD\xCD\xBB");
  const char* rows[] = {
      "\xFB a s d f  j k l ;      ", "\xFB          + Space bar  ", "                        ",
      "  Quick HELP          F1",    "  e i   ( + Enter Key)  ",    "  r u                   ",
      "  g h                   ",    "  t y                   ",    "  q w o p               ",
      "  c v n                 ",    "  z x b m               ",    "  EXIT               ESC"};
  EXPECT_EQ(cells_row(s, 4).substr(26, 26), "\xBA" + std::string(24, ' ') + "\xBA");
  for (int e = 0; e < 12; ++e)
    EXPECT_EQ(cells_row(s, item_row(e)).substr(26, 26), "\xBA" + std::string(rows[e]) + "\xBA");
  EXPECT_EQ(cells_row(s, 17).substr(26, 26), "\xBA \x18\x19 Keys to move cursor \xBA");
  EXPECT_EQ(cells_row(s, 18).substr(26, 26), "\xBA Press: <ent> to select;\xBA");
  EXPECT_EQ(cells_row(s, 19).substr(26, 26), "\xBA F1 key for HELP; <ESC> \xBA");
  EXPECT_EQ(cells_row(s, 20).substr(26, 26), "\xC8" + std::string(24, '\xCD') + "\xBC");
  EXPECT_EQ(cells_attr(s, 3, 26), 0x71);
  EXPECT_EQ(cells_attr(s, 3, 31), 0x71);
  EXPECT_EQ(cells_attr(s, item_row(0), 27), 0x70);
  EXPECT_EQ(cells_attr(s, 17, 28), 0x71);
  EXPECT_EQ(highlighted(s, letters_submenu), 3);  // Quick HELP, the first it can reach
  // The description line still shows the entry that opened the submenu.
  EXPECT_NE(cells_row(s, 23).find("ADD MORE LETTERS Sub-menu"), std::string::npos);
}

TEST_F(Submenus, LeftAtOnceTheLettersDoNotQualify) {
  settings_record.exercise_kind = 1;
  settings_record.selection_code = 5;
  choose({f(2), f(3), esc});
  EXPECT_STREQ(settings_record.drill_letters, "asdfjkl; ");
  EXPECT_FALSE(ticked(beginner_menu, 3));
  EXPECT_EQ(settings_record.exercise_kind, 1);
  EXPECT_EQ(settings_record.selection_code, 5);
}

TEST_F(Submenus, TickedLettersMakeTheDrill) {
  struct Case {
    std::vector<uint16_t> moves;  // from Quick HELP
    const char* letters;
  } cases[] = {
      {{down, down, enter}, "asdfjkl; ru"},
      {{down, enter}, "asdfjkl; ei\x11"},
      {{down, enter, enter, up, up, enter}, "asdfjkl; ru"},  // e i on and off again
      {{up, up, enter, enter}, "asdfjkl; zxbm"},             // z x b m; then Enter on EXIT
      {{down, enter, enter, enter, enter, enter, enter, enter}, "asdfjkl; ei\x11rughtyqwopcvnzxbm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    std::vector<uint16_t> list = {f(2), f(3)};
    list.insert(list.end(), c.moves.begin(), c.moves.end());
    list.push_back(esc);
    settings_record.exercise_kind = 1;
    choose(list);
    EXPECT_STREQ(settings_record.drill_letters, c.letters);
    EXPECT_TRUE(ticked(beginner_menu, 3));
    EXPECT_TRUE(ticked(beginner_menu, 2));  // HOME Keys Only stays
    EXPECT_EQ(settings_record.exercise_kind, 0);
    EXPECT_EQ(settings_record.selection_code, 1);
    EXPECT_EQ(selection.selection_menu, beginner_menu);
    // Back to the start for the next case.
    choose({f(2), f(7), f(7)});
  }
}

// Enter toggles and moves down; Enter on the last group reaches EXIT, whose Enter leaves.
// Other keys move up: in ADD MORE LETTERS the highlight cycles between Quick HELP and EXIT.
TEST_F(Submenus, HighlightMoves) {
  give_keys({f(2), f(3), up, 0x1E61 /* a */, keys::home, keys::end, keys::tab, up, up, enter, enter,
             esc, f(10)});
  show_menus(main_menu);
  ASSERT_EQ(shots_.size(), 13u);
  const int expected[] = {3, 11, 10, 9, 10, 11, 10, 9, 10, 11};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(highlighted(shots_[size_t(i) + 2], letters_submenu), expected[i]) << i;
  EXPECT_TRUE(ticked(letters_submenu, 9));
  EXPECT_TRUE(ticked(letters_submenu, 10));
  EXPECT_STREQ(settings_record.drill_letters, "asdfjkl; cvnzxbm");
}

TEST_F(Submenus, NoNumbersRule) {
  const int no = 1, g38 = 3;
  // "3  8" ticked: NO NUMBERS loses its mark; unticked again: NO NUMBERS comes back.
  give_keys({f(2), f(4), down, down, down, enter, up, enter, esc, f(10)});
  show_menus(main_menu);
  const TextCells& after_tick = shots_[6];
  EXPECT_EQ(cells_row(after_tick, item_row(g38))[27], '\xFB');
  EXPECT_EQ(cells_row(after_tick, item_row(no))[27], ' ');
  EXPECT_EQ(ticks(numbers_submenu), std::vector<int>{no});
  EXPECT_STREQ(settings_record.drill_numbers, "");
  EXPECT_FALSE(ticked(beginner_menu, 4));

  // Two groups, then NO NUMBERS unchooses both; leaving empties the list and the mark.
  choose({f(2), f(4), down, down, enter, enter, esc});
  EXPECT_STREQ(settings_record.drill_numbers, "456738");
  EXPECT_TRUE(ticked(beginner_menu, 4));
  EXPECT_EQ(ticks(numbers_submenu), (std::vector<int>{2, 3}));
  settings_record.exercise_kind = 2;
  choose({f(2), f(4), down, enter, esc});
  EXPECT_EQ(ticks(numbers_submenu), std::vector<int>{no});
  EXPECT_STREQ(settings_record.drill_numbers, "");
  EXPECT_FALSE(ticked(beginner_menu, 4));
  EXPECT_EQ(settings_record.exercise_kind, 2);  // nothing else changed
}

TEST_F(Submenus, NumbersAfterHomeKeys) {
  choose({f(2), f(2), f(7), f(7), f(4), down, down, enter, esc});
  EXPECT_STREQ(settings_record.drill_letters, "asdfjkl; ");
  EXPECT_STREQ(settings_record.drill_numbers, "4567");
  EXPECT_EQ(ticks(beginner_menu), (std::vector<int>{2, 4}));
}

TEST_F(Submenus, CapitalsSwitchOffKapsForKidsAndCapitalsOnly) {
  settings_data& s = settings_record;
  choose({f(2), f(7), down, down, down, enter});  // CAPITAL Letters Only!, KAPS FOR KIDS
  ASSERT_EQ(ticks(beginner_menu), (std::vector<int>{7, 10}));
  choose({f(2), f(5), down, down, down, enter, esc});  // "E I"
  EXPECT_STREQ(s.drill_capitals, "EI");
  EXPECT_EQ(s.caps_for_kids, 0);
  EXPECT_EQ(s.capitals_only, 0);
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{5});
  EXPECT_EQ(s.selection_code, 1);
}

// F1 anywhere, EXIT included, first applies the marks and then asks for the submenu's help
// topic; the menus then come back with BEGINNER DRILLS.
TEST_F(Submenus, HelpFromASubmenu) {
  struct Case {
    uint16_t opener;
    std::vector<uint16_t> moves;
    int topic;
  } cases[] = {
      {f(3), {down, down, enter, up, up, up, up, f(1)}, 7},  // r u ticked, F1 on EXIT
      {f(3), {enter}, 7},                                    // Enter on Quick HELP
      {f(4), {down, down, enter, f(1)}, 8},
      {f(5), {f(1)}, 9},
  };
  for (const Case& c : cases) {
    settings_record.exercise_kind = 0;
    navigation.resume_kind = 5;
    std::vector<uint16_t> list = {f(2), c.opener};
    list.insert(list.end(), c.moves.begin(), c.moves.end());
    give_keys(list);
    show_menus(main_menu);
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_EQ(settings_record.exercise_kind, 9);
    EXPECT_EQ(navigation.help_topic, c.topic);
    EXPECT_EQ(navigation.resume_kind, 0);
    EXPECT_EQ(settings_record.current_menu, beginner_menu);
  }
  EXPECT_STREQ(settings_record.drill_letters, "asdfjkl; ru");
  EXPECT_STREQ(settings_record.drill_numbers, "4567");
}

// A mark restored from the settings file, with the group's state still "not chosen", is
// taken off by one Enter.
TEST_F(Submenus, ARestoredMarkIsUntickedByOneEnter) {
  menu_entries.labels[letters_submenu][5][0] = '\xFB';  // "r u"
  choose({f(2), f(3), down, down, enter, esc});
  EXPECT_FALSE(ticked(letters_submenu, 5));
  EXPECT_STREQ(settings_record.drill_letters, "asdfjkl; ");
}

}  // namespace
