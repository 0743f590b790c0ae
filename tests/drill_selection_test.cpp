// The selection state: what each reset clears and keeps, the drill set a drill picks from,
// the list of typable characters, and the text that names the selection.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/drill_set.h"
#include "engine/typing_run.h"
#include "keyboard/layout.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "state/reset.h"
#include "state/run_state.h"
#include "state/settings_record.h"

namespace {

// In code page 437 this byte is the square root sign, which serves as a check mark in the first
// column of a label.
constexpr char tick = char(0xFB);

// The menus with labels of their own, none ticked.
class Selection : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    for (int m = 0; m < menu_count; ++m)
      for (int e = 0; e < menu_entry_count(m); ++e)
        std::snprintf(menu_entries.labels[m][e], menu_label_size, "  Entry %d of menu %d", e, m);
    std::strcpy(menu_entries.labels[3][3] + 2, "WORDS - 4 Letter Groups      F3");
  }
  static void tick_all(int menu, int last) {
    for (int e = 0; e <= last && menu_table[menu].items[e].row != end_marker_row; ++e)
      menu_entries.labels[menu][e][0] = tick;
  }
  static bool ticked(int menu, int entry) { return menu_entries.labels[menu][entry][0] == tick; }
};

TEST_F(Selection, AResetClearsTheMarksOfTheChoicesItDoesNotKeep) {
  struct Case {
    std::array<int, 7> keep;  // home, letters, numbers, capitals, punctuation, caps only, kids
  } cases[] = {{{0, 0, 0, 0, 0, 0, 1}}, {{1, 0, 1, 1, 1, 0, 1}}, {{1, 1, 0, 1, 1, 0, 1}},
               {{1, 1, 1, 0, 1, 0, 0}}, {{1, 1, 1, 1, 1, 1, 0}}, {{0, 0, 0, 0, 0, 0, 0}}};
  const int entries[7] = {home_keys_entry,    more_letters_entry, numbers_entry,
                          capitals_entry,     punctuation_entry,  capitals_only_entry,
                          kaps_for_kids_entry};
  for (const Case& c : cases) {
    tick_all(beginner_menu, 12);
    settings_record.caps_for_kids = 1;
    settings_record.own_choice = -1;
    reset_selection(c.keep[0], c.keep[1], c.keep[2], c.keep[3], c.keep[4], c.keep[5], c.keep[6]);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ticked(beginner_menu, entries[i]), c.keep[i] != 0) << i;
    EXPECT_FALSE(ticked(beginner_menu, do_it_all_entry));
    EXPECT_FALSE(ticked(beginner_menu, choose_own_entry));
    EXPECT_TRUE(ticked(beginner_menu, 1));  // entries without a choice stay as they are
    EXPECT_EQ(settings_record.caps_for_kids, c.keep[6]);
    EXPECT_EQ(settings_record.own_choice, 0);
    EXPECT_EQ(selection.selection_menu, 0);
  }
}

TEST_F(Selection, AResetClearsTheExerciseChoices) {
  tick_all(intermediate_menu, 8);
  tick_all(advanced_menu, 9);
  std::strcpy(settings_record.exercise_file, "ks33.typ");
  settings_record.open_typing = settings_record.long_paragraphs = 1;
  settings_record.timed = -1;
  settings_record.time_limit = 300;
  std::strcpy(settings_record.time_limit_text, "05:00");
  selection.own_text_chosen = 1;
  reset_selection(1, 1, 1, 1, 1, 1, 1);
  for (int e = 2; e <= 6; ++e) EXPECT_FALSE(ticked(intermediate_menu, e)) << e;
  for (int e = 2; e <= 7; ++e) EXPECT_FALSE(ticked(advanced_menu, e)) << e;
  EXPECT_TRUE(ticked(intermediate_menu, 7));
  EXPECT_TRUE(ticked(advanced_menu, 8));
  EXPECT_EQ(settings_record.exercise_file[0], 0);
  EXPECT_EQ(settings_record.open_typing, 0);
  EXPECT_EQ(settings_record.long_paragraphs, 0);
  EXPECT_EQ(settings_record.timed, 0);
  EXPECT_EQ(settings_record.time_limit, -1);
  EXPECT_STREQ(settings_record.time_limit_text, "00:00");
  EXPECT_EQ(selection.own_text_chosen, 0);
}

TEST_F(Selection, AChoiceReplacingEveryListPutsTheGroupsBack) {
  for (int m : {letters_submenu, numbers_submenu, capitals_submenu}) tick_all(m, 10);
  menu_entries.labels[numbers_submenu][1][0] = ' ';
  menu_entries.labels[capitals_submenu][1][0] = ' ';
  std::strcpy(settings_record.drill_letters, "asdfjkl; ru");
  std::strcpy(settings_record.drill_numbers, "38");
  std::strcpy(settings_record.drill_capitals, "EI");

  reset_selection(1, 0, 0, 0, 0, 0, 1);  // keep_home and keep_kids do not matter
  for (int e = 4; e <= 10; ++e) EXPECT_FALSE(ticked(letters_submenu, e)) << e;
  EXPECT_TRUE(ticked(letters_submenu, 0));
  EXPECT_TRUE(ticked(letters_submenu, 1));
  EXPECT_TRUE(ticked(numbers_submenu, 1));
  EXPECT_TRUE(ticked(capitals_submenu, 1));
  for (int e = 2; e <= 5; ++e) EXPECT_FALSE(ticked(numbers_submenu, e)) << e;
  for (int e = 2; e <= 9; ++e) EXPECT_FALSE(ticked(capitals_submenu, e)) << e;
  EXPECT_STREQ(settings_record.drill_capitals, "");
  EXPECT_STREQ(settings_record.drill_letters, "asdfjkl; ru");  // kept for later choices
  EXPECT_STREQ(settings_record.drill_numbers, "38");
}

TEST_F(Selection, AResetKeepingAListLeavesTheGroupsAlone) {
  tick_all(numbers_submenu, 6);
  std::strcpy(settings_record.drill_capitals, "EI");
  // Only the numbers are dropped. The submenus and the capitals go back to their start only when
  // none of the lists is kept, as in the test before.
  reset_selection(1, 1, 0, 1, 1, 0, 1);
  EXPECT_TRUE(ticked(numbers_submenu, 3));
  EXPECT_STREQ(settings_record.drill_capitals, "EI");
}

TEST_F(Selection, UntickingAMenuLeavesItsFirstEntry) {
  tick_all(keyboard_helpers_menu, 11);
  untick_menu_items(keyboard_helpers_menu);
  EXPECT_TRUE(ticked(keyboard_helpers_menu, 0));
  for (int e = 1; e <= 11; ++e) EXPECT_FALSE(ticked(keyboard_helpers_menu, e)) << e;
  EXPECT_EQ(find_ticked_item(keyboard_helpers_menu), 0);
  menu_entries.labels[keyboard_helpers_menu][7][0] = tick;
  menu_entries.labels[keyboard_helpers_menu][9][0] = tick;
  EXPECT_EQ(find_ticked_item(keyboard_helpers_menu), 7);
}

TEST_F(Selection, AnEmptyMenuIsLeftAlone) {
  // The first item is the end marker and has no label, so a loop that touched an item before
  // testing its row would write through a null pointer.
  untick_menu_items(0);
  reset_selection(0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(find_ticked_item(0), 0);
}

TEST_F(Selection, TheDescriptionNamesTheTickedExercise) {
  struct Case {
    int menu, ticked_entry;
    const char* text;
  } cases[] = {
      {intermediate_menu, 3, "WORDS - 4 Letter Groups  "},
      {beginner_menu, 2, "Random letters"},
      {advanced_menu, 0, "Random letters"},  // nothing ticked there
  };
  for (const Case& c : cases) {
    selection.selection_menu = int16_t(c.menu);
    if (c.ticked_entry) menu_entries.labels[c.menu][c.ticked_entry][0] = tick;
    const char* d = describe_selection();
    EXPECT_EQ(d[0], c.menu);
    EXPECT_STREQ(d + 1, c.text);
    EXPECT_EQ(std::strlen(d + 1), std::strlen(c.text));
  }
}

TEST_F(Selection, ClearingTheListsEmptiesAllFour) {
  // The fields are filled to the last byte and checked byte by byte, so storing a single
  // terminator at the front would not pass.
  std::memset(settings_record.drill_letters, 'a', sizeof settings_record.drill_letters);
  std::memset(settings_record.drill_capitals, 'A', sizeof settings_record.drill_capitals);
  clear_drill_lists();
  for (char c : settings_record.drill_letters) EXPECT_EQ(c, 0);
  for (char c : settings_record.drill_capitals) EXPECT_EQ(c, 0);
}

TEST_F(Selection, TheDrillSetJoinsTheListsWithDuplicatesKept) {
  std::strcpy(settings_record.drill_letters, "asdfjkl; \x11");
  std::strcpy(settings_record.drill_numbers, "12");
  std::strcpy(settings_record.drill_symbols, ";.");
  std::strcpy(settings_record.drill_capitals, "AS");
  settings_record.drill_count = 40;
  compose_drill_set();
  EXPECT_EQ(drill_chars.drill_set,
            "asdfjkl; \x11"
            "12;.AS");
  EXPECT_EQ(current_run.target_chars, 40);
  EXPECT_STREQ(drill_chars.drill_work_letters, "asdfjkl; \x11");

  settings_record.caps_for_kids = 1;
  std::strcpy(settings_record.drill_capitals, "as");  // never converted
  compose_drill_set();
  EXPECT_EQ(drill_chars.drill_set,
            "ASDFJKL; \x11"
            "12;.as");
  EXPECT_STREQ(drill_chars.drill_work_letters, "ASDFJKL; \x11");
}

TEST_F(Selection, ADamagedListEndsAtItsField) {
  std::memset(settings_record.drill_letters, 'q', sizeof settings_record.drill_letters);
  settings_record.drill_numbers[0] = 0;
  settings_record.drill_symbols[0] = 0;
  settings_record.drill_capitals[0] = 0;
  compose_drill_set();
  EXPECT_EQ(drill_chars.drill_set, std::string(32, 'q'));
}

// The tilde is a symbol like any other: the lists keep it, so it can be drilled and typed.
TEST_F(Selection, TheTildeStaysAndEnterBecomesALineFeed) {
  std::strcpy(keyboard_layout.master_letters, "asdf\x11");
  std::strcpy(keyboard_layout.master_numbers, "12");
  std::strcpy(keyboard_layout.master_symbols, "~-~");
  std::strcpy(keyboard_layout.master_capitals, "AS");
  EXPECT_EQ(build_typable_chars(), 0);
  EXPECT_STREQ(drill_chars.typable_chars, "asdf\n12~-~AS");
  EXPECT_STREQ(keyboard_layout.master_symbols, "~-~");
  EXPECT_STREQ(keyboard_layout.master_letters, "asdf\x11");  // only the copy has the line feed
}

TEST_F(Selection, AMasterListIsCutToItsDrillField) {
  char master[master_list_size] = {};
  std::memset(master, 'x', master_list_size - 1);
  copy_master_list(&settings_data::drill_letters, master);
  EXPECT_EQ(std::string(settings_record.drill_letters), std::string(31, 'x'));
  copy_master_list(&settings_data::drill_symbols, "-,.");
  EXPECT_STREQ(settings_record.drill_symbols, "-,.");
  EXPECT_EQ(settings_record.drill_symbols[39], 0);
}

}  // namespace
