// The menu commands, chosen with their keys in the running menus: what each one changes in
// the settings and options records and which marks the menus show afterwards.
#include "menus/menu_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "datafiles/exercise_file.h"
#include "editors/own_chars_editor.h"
#include "menu_fixture.h"
#include "state/line_editor_state.h"
#include "state/navigation.h"
#include "state/program_paths.h"

namespace {

using keys::f;

class MenuCommands : public MenuTest {
 protected:
  static std::string master(const char* list) {
    return std::string(list, strnlen(list, master_list_size));
  }
  static std::string home_keys() { return master(keyboard_layout.master_letters).substr(0, 9); }
};

TEST_F(MenuCommands, BeginTypingAtStartRunsTheHomeKeysDrill) {
  choose({});
  EXPECT_EQ(settings_record.exercise_kind, 0);
  EXPECT_STREQ(settings_record.drill_letters, "asdfjkl; ");
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{2});
}

TEST_F(MenuCommands, SkillLevels) {
  struct Case {
    int downs;  // from "Begin Typing" to the level's entry
    int level, count;
  } cases[] = {{7, 2, 40}, {8, 3, 60}, {6, 1, 20}};
  for (const Case& c : cases) {
    std::vector<uint16_t> list(size_t(c.downs), keys::down);
    list.push_back(keys::enter);
    menu_entries.windows[main_menu].current_item = 0;
    choose(list);
    EXPECT_EQ(settings_record.skill_level, c.level);
    EXPECT_EQ(settings_record.pace_level, c.level);
    EXPECT_EQ(settings_record.drill_count, c.count);
    EXPECT_EQ(ticks(main_menu), std::vector<int>{5 + c.level});
  }
}

// A count typed before the skill level is replaced by the level's; one typed after stays.
TEST_F(MenuCommands, DrillCountAndSkillLevel) {
  choose({f(5), f(9), 0x0635 /* 5 */, 0x0635, keys::enter});
  EXPECT_EQ(settings_record.drill_count, 55);
  EXPECT_STREQ(editing.count_field, "");
  menu_entries.windows[main_menu].current_item = 0;  // F5 left it on "KEYBOARD Helpers Menu"
  choose({keys::down, keys::down, keys::down, keys::down, keys::down, keys::down, keys::down,
          keys::enter});
  EXPECT_EQ(settings_record.skill_level, 2);
  EXPECT_EQ(settings_record.drill_count, 40);
  choose({f(5), f(9), 0x0231 /* 1 */, 0x0332 /* 2 */, 0x0433 /* 3 */, keys::enter});
  EXPECT_EQ(settings_record.drill_count, 123);
  EXPECT_EQ(settings_record.skill_level, 2);
}

// Every choice here ends with F10, which leaves the main menu's highlight on "Begin Typing":
// four Ups reach "Save Program Settings", three "Save Typing Statistics".
TEST_F(MenuCommands, SaveSwitchesFlipAndShowTheirState) {
  const std::vector<uint16_t> settings = {keys::up, keys::up, keys::up, keys::up, keys::enter};
  const std::vector<uint16_t> statistics = {keys::up, keys::up, keys::up, keys::enter};
  choose(settings);
  EXPECT_EQ(options_record.save_settings_flag, 1);
  EXPECT_EQ(ticks(main_menu), (std::vector<int>{6, 9}));
  choose(statistics);
  EXPECT_EQ(options_record.save_statistics_flag, 1);
  EXPECT_EQ(ticks(main_menu), (std::vector<int>{6, 9, 10}));
  choose({keys::up, keys::up, keys::up, keys::up, keys::enter, keys::enter});  // twice
  EXPECT_EQ(options_record.save_settings_flag, 1);
  choose(settings);
  EXPECT_EQ(options_record.save_settings_flag, 0);
  EXPECT_EQ(ticks(main_menu), (std::vector<int>{6, 10}));
  // A value other than 0 and 1 from the options file counts as on.
  options_record.save_statistics_flag = 5;
  choose(statistics);
  EXPECT_EQ(options_record.save_statistics_flag, 0);
  EXPECT_EQ(ticks(main_menu), std::vector<int>{6});
}

// --- Drill choices --------------------------------------------------------------------

TEST_F(MenuCommands, HomeKeysOnly) {
  settings_data& s = settings_record;
  s.caps_for_kids = 1;
  menu_entries.labels[beginner_menu][kaps_for_kids_entry][0] = char(0xFB);
  std::strcpy(s.drill_numbers, "38");
  std::strcpy(s.drill_capitals, "EI");
  s.exercise_kind = 1;
  choose({f(2), f(2)});
  EXPECT_EQ(std::string(s.drill_letters), home_keys());
  EXPECT_STREQ(s.drill_numbers, "");
  EXPECT_STREQ(s.drill_symbols, "");
  EXPECT_STREQ(s.drill_capitals, "");
  EXPECT_EQ(s.exercise_kind, 0);
  EXPECT_EQ(s.selection_code, 1);
  EXPECT_EQ(selection.selection_menu, beginner_menu);
  EXPECT_EQ(ticks(beginner_menu), (std::vector<int>{2, 10}));  // "KAPS FOR KIDS" stays
  EXPECT_EQ(s.caps_for_kids, 1);
}

TEST_F(MenuCommands, PunctuationOnAndOff) {
  const settings_data& s = settings_record;
  choose({f(2), f(6)});
  EXPECT_EQ(s.punctuation, 1);
  EXPECT_EQ(std::string(s.drill_symbols), master(keyboard_layout.master_symbols));
  EXPECT_STREQ(s.drill_letters, "asdfjkl; ");
  EXPECT_EQ(ticks(beginner_menu), (std::vector<int>{2, 6}));
  EXPECT_EQ(s.selection_code, 1);

  // Off: only the symbols go; the other marks and the kind of exercise stay.
  settings_record.exercise_kind = 1;
  choose({f(2), f(6)});
  EXPECT_EQ(s.punctuation, 0);
  EXPECT_STREQ(s.drill_symbols, "");
  EXPECT_STREQ(s.drill_letters, "asdfjkl; ");
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{2});
  EXPECT_EQ(s.exercise_kind, 1);
}

TEST_F(MenuCommands, PunctuationSwitchesKapsForKidsOff) {
  choose({f(2), keys::up, keys::up, keys::up, keys::enter});  // "KAPS FOR KIDS"
  EXPECT_EQ(settings_record.caps_for_kids, 1);
  EXPECT_EQ(ticks(beginner_menu), (std::vector<int>{2, 10}));
  choose({f(2), f(6)});
  EXPECT_EQ(settings_record.caps_for_kids, 0);
  EXPECT_EQ(ticks(beginner_menu), (std::vector<int>{2, 6}));
}

// A choice that removes the mark of "Include Punctuation Marks" leaves its switch off, so
// that choosing it again switches it on.
TEST_F(MenuCommands, PunctuationAfterAChoiceThatRemovedItsMark) {
  const settings_data& s = settings_record;
  choose({f(2), f(6), f(2), f(6)});  // on, HOME Keys Only, on again
  EXPECT_EQ(s.punctuation, 1);
  EXPECT_EQ(ticks(beginner_menu), (std::vector<int>{2, 6}));
  EXPECT_EQ(std::string(s.drill_symbols), master(keyboard_layout.master_symbols));
  choose({f(3), f(2), keys::left, f(6)});  // an exercise, then a drill with punctuation
  EXPECT_EQ(s.punctuation, 1);
  EXPECT_EQ(s.exercise_kind, 0);
}

TEST_F(MenuCommands, CapitalLettersOnlyOnAndOff) {
  const settings_data& s = settings_record;
  choose({f(2), f(4), keys::down, keys::down, keys::enter, keys::esc});  // "4  5  6  7"
  ASSERT_STREQ(s.drill_numbers, "4567");
  choose({f(2), f(7)});
  EXPECT_EQ(s.capitals_only, 1);
  EXPECT_STREQ(s.drill_letters, "");
  EXPECT_STREQ(s.drill_numbers, "");
  EXPECT_STREQ(s.drill_symbols, "");
  EXPECT_EQ(std::string(s.drill_capitals), master(keyboard_layout.master_capitals));
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{7});
  EXPECT_EQ(s.selection_code, 2);
  EXPECT_EQ(ticks(numbers_submenu), std::vector<int>{1});  // the groups are back to the start

  choose({f(2), f(7)});
  EXPECT_EQ(s.capitals_only, 0);
  EXPECT_EQ(std::string(s.drill_letters), home_keys());
  EXPECT_STREQ(s.drill_capitals, "");
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{2});
  EXPECT_EQ(s.selection_code, 1);
}

// "CAPITAL Letters Only!" whose mark an exercise choice removed is switched on again by
// one choice, and an exercise chosen meanwhile is typed with Caps Lock allowed.
TEST_F(MenuCommands, CapitalsOnlyAfterAChoiceThatRemovedItsMark) {
  choose({f(2), f(7), keys::right, f(2)});
  EXPECT_EQ(settings_record.capitals_only, 0);
  EXPECT_EQ(settings_record.exercise_kind, 1);
  choose({f(2), f(7)});
  EXPECT_EQ(settings_record.capitals_only, 1);
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{7});
}

TEST_F(MenuCommands, DoItAll) {
  const settings_data& s = settings_record;
  const layout_header& k = keyboard_layout;
  choose({f(2), f(7), f(8)});
  EXPECT_EQ(std::string(s.drill_letters), master(k.master_letters));
  EXPECT_EQ(std::string(s.drill_numbers), master(k.master_numbers));
  EXPECT_EQ(std::string(s.drill_symbols), master(k.master_symbols));
  EXPECT_EQ(std::string(s.drill_capitals), master(k.master_capitals));
  EXPECT_EQ(s.capitals_only, 0);
  EXPECT_EQ(s.selection_code, 3);
  EXPECT_EQ(s.exercise_kind, 0);
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{8});
}

TEST_F(MenuCommands, KapsForKids) {
  const settings_data& s = settings_record;
  settings_record.exercise_kind = 2;
  choose({f(2), keys::up, keys::up, keys::up, keys::enter});
  EXPECT_EQ(s.caps_for_kids, 1);
  EXPECT_EQ(s.exercise_kind, 0);  // on: a drill, with the lists as they were
  EXPECT_STREQ(s.drill_letters, "asdfjkl; ");
  settings_record.exercise_kind = 2;
  choose({f(2), keys::up, keys::up, keys::up, keys::enter});
  EXPECT_EQ(s.caps_for_kids, 0);
  EXPECT_EQ(s.exercise_kind, 2);  // off: unchanged
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{2});
}

TEST_F(MenuCommands, ChooseYourOwn) {
  settings_data& s = settings_record;
  // Accepted: the groups of the list become the drill.
  choose({f(2), f(9), 0x1E61, 0x1F73, 0x2064, 0x2166, 0x0231, 0x0332, 0x0433, 0x0534,
          0x2B5C /* \ */, 0x1E41 /* A */, f(10)});
  EXPECT_STREQ(s.own_chars, "asdf1234\\A");
  EXPECT_STREQ(s.drill_letters, "asdf");
  EXPECT_STREQ(s.drill_numbers, "1234");
  EXPECT_STREQ(s.drill_symbols, "\\");
  EXPECT_STREQ(s.drill_capitals, "A");
  EXPECT_EQ(s.own_choice, -1);
  EXPECT_EQ(s.selection_code, 4);
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{9});
  // Left with Esc: the earlier choice and its mark stay.
  choose({f(2), f(9), keys::esc});
  EXPECT_EQ(s.own_choice, -1);
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{9});
  EXPECT_STREQ(s.drill_letters, "asdf");
  // Esc with a list but no earlier choice: no mark.
  choose({f(2), f(2), f(9), keys::esc});
  EXPECT_EQ(s.own_choice, 0);
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{2});
  // Emptied and left: no mark, the drill as it was.
  choose({f(2), f(9), f(9), keys::esc});
  EXPECT_STREQ(s.own_chars, "");
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{2});
  EXPECT_EQ(std::string(s.drill_letters), home_keys());
}

// --- Exercise choices -----------------------------------------------------------------

TEST_F(MenuCommands, ExerciseFiles) {
  struct Case {
    uint16_t menu_key, entry_key;
    int menu, entry, number, kind, code;
  } cases[] = {
      {f(3), f(2), 3, 2, 32, 1, 5},  {f(3), f(3), 3, 3, 33, 1, 6},  {f(3), f(4), 3, 4, 34, 1, 7},
      {f(3), f(5), 3, 5, 35, 1, 8},  {f(3), f(6), 3, 6, 36, 1, 9},  {f(4), f(2), 4, 2, 42, 2, 10},
      {f(4), f(3), 4, 3, 43, 2, 11}, {f(4), f(4), 4, 4, 44, 2, 12}, {f(4), f(5), 4, 5, 45, 4, 13},
  };
  const settings_data& s = settings_record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // A drill made of numbers and capitals before.
    choose({f(2), f(4), keys::down, keys::down, keys::enter, keys::esc, f(5), keys::down,
            keys::down, keys::enter, keys::esc});
    ASSERT_STREQ(s.drill_numbers, "4567");
    ASSERT_STREQ(s.drill_capitals, "ASDFJKL");
    choose({c.menu_key, c.entry_key});
    EXPECT_EQ(s.exercise_file, "ks" + std::to_string(c.number) + ".typ");
    EXPECT_EQ(s.exercise_kind, c.kind);
    EXPECT_EQ(s.selection_code, c.code);
    EXPECT_EQ(selection.selection_menu, c.menu);
    EXPECT_EQ(ticks(c.menu), std::vector<int>{c.entry});
    EXPECT_EQ(ticks(c.menu == 3 ? 4 : 3), std::vector<int>{});
    EXPECT_EQ(s.long_paragraphs, int(c.number == 45));
    // Every drill mark goes, the groups start again and the capitals are emptied, while
    // the letters and digits stay for a later drill choice to build on.
    EXPECT_EQ(ticks(beginner_menu), std::vector<int>{});
    EXPECT_EQ(ticks(numbers_submenu), std::vector<int>{1});
    EXPECT_EQ(ticks(capitals_submenu), std::vector<int>{1});
    EXPECT_STREQ(s.drill_capitals, "");
    EXPECT_STREQ(s.drill_numbers, "4567");
    EXPECT_STREQ(s.drill_letters, "asdfjkl; ");
    EXPECT_EQ(exercise_file_path(), paths.program_dir + s.exercise_file);
  }
}

TEST_F(MenuCommands, OpenTyping) {
  choose({f(4), f(2), f(7)});
  const settings_data& s = settings_record;
  EXPECT_EQ(s.exercise_kind, 3);
  EXPECT_EQ(s.selection_code, 14);
  EXPECT_EQ(s.open_typing, 1);
  EXPECT_STREQ(s.exercise_file, "");
  EXPECT_EQ(selection.selection_menu, advanced_menu);
  EXPECT_EQ(ticks(advanced_menu), std::vector<int>{7});
}

TEST_F(MenuCommands, LongParagraphsThenAnotherExercise) {
  choose({f(4), f(5), keys::left, f(6)});
  const settings_data& s = settings_record;
  EXPECT_EQ(s.long_paragraphs, 0);
  EXPECT_EQ(ticks(advanced_menu), std::vector<int>{});
  EXPECT_EQ(ticks(intermediate_menu), std::vector<int>{6});
}

// The program's folder may be deeper than the settings record's field holds: the file is
// stored by name and still found.
TEST_F(MenuCommands, ExerciseFileInADeepProgramFolder) {
  paths.program_dir = "/" + std::string(80, 'd') + "/";
  choose({f(3), f(3)});
  EXPECT_STREQ(settings_record.exercise_file, "ks33.typ");
  EXPECT_EQ(exercise_file_path(), paths.program_dir + "ks33.typ");
}

// --- KEYBOARD HELPERS -----------------------------------------------------------------

TEST_F(MenuCommands, SwitchesShowTheirState) {
  struct Case {
    uint16_t key;
    int16_t settings_data::*field;
    int entry;
  } cases[] = {{f(3), &settings_data::hidden_keys, 3},
               {f(4), &settings_data::outline_home_keys, 4},
               {f(6), &settings_data::finger_lines, 6},
               {f(7), &settings_data::word_wrap, 7},
               {f(5), &settings_data::beep_errors, 5}};
  for (const Case& c : cases) {
    int16_t before = settings_record.*c.field;
    choose({f(5), c.key});
    EXPECT_EQ(settings_record.*c.field, before ^ 1) << c.entry;
    EXPECT_EQ(ticked(keyboard_helpers_menu, c.entry), before == 0) << c.entry;
    choose({f(5), c.key});
    EXPECT_EQ(settings_record.*c.field, before) << c.entry;
    EXPECT_EQ(ticked(keyboard_helpers_menu, c.entry), before != 0) << c.entry;
  }
}

// Quiet Mode switches the error beep off whichever way it goes; with the beep off it
// leaves it off.
TEST_F(MenuCommands, QuietModeAndTheErrorBeep) {
  const settings_data& s = settings_record;
  choose({f(5), f(2)});
  EXPECT_EQ(s.quiet_mode, 1);
  EXPECT_EQ(s.beep_errors, 0);
  EXPECT_EQ(ticks(keyboard_helpers_menu), (std::vector<int>{2, 7}));
  choose({f(5), f(2)});
  EXPECT_EQ(s.quiet_mode, 0);
  EXPECT_EQ(s.beep_errors, 0);
  EXPECT_EQ(ticks(keyboard_helpers_menu), std::vector<int>{7});
  choose({f(5), f(2), f(5), f(2)});  // quiet on, beep on, quiet off
  EXPECT_EQ(s.quiet_mode, 0);
  EXPECT_EQ(s.beep_errors, 0);
  EXPECT_EQ(ticks(keyboard_helpers_menu), std::vector<int>{7});
}

TEST_F(MenuCommands, ResetKeyboardHelpers) {
  settings_data& s = settings_record;
  choose({f(5), f(2), f(3), f(4), f(6), f(7)});
  choose({f(5), f(8)});
  EXPECT_EQ(s.beep_errors, 1);
  EXPECT_EQ(s.word_wrap, 1);
  EXPECT_EQ(s.quiet_mode + s.hidden_keys + s.outline_home_keys + s.finger_lines, 0);
  EXPECT_EQ(ticks(keyboard_helpers_menu), (std::vector<int>{5, 7}));
  choose({f(5), f(5)});
  EXPECT_EQ(s.beep_errors, 0);
  EXPECT_EQ(ticks(keyboard_helpers_menu), std::vector<int>{7});
  choose({f(5), f(5), f(7)});
  EXPECT_EQ(s.beep_errors, 1);
  EXPECT_EQ(s.word_wrap, 0);
  EXPECT_EQ(ticks(keyboard_helpers_menu), std::vector<int>{5});
}

}  // namespace
