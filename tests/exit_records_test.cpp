// What the way out saves when the program is ended in the middle of something (the end of
// the script, as a closed window): the selection the user has, never the passing state of a
// screen that is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "headless_program.h"
#include "state/settings_record.h"

namespace {

class ExitRecords : public HeadlessProgram {
 protected:
  void SetUp() override {
    HeadlessProgram::SetUp();
    save_settings_at_exit();
  }
  static bool ticked(const settings_data& s, int menu, int entry) {
    const uint16_t* end = s.checked_items + checked_items_count;
    return std::find(s.checked_items, end, uint16_t(menu << 8 | entry)) != end;
  }
};

constexpr const char* past_the_title = "key Space\nkey Space\n";

// Help and the exit prompt hold their own kind only while they are up.
TEST_F(ExitRecords, AQuitWhileHelpIsUpSavesTheSelection) {
  struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"help from the menus", "key F1\n"},
      {"help from a typing screen", "key F10\nkey F1\n"},
      {"a help page", "key F1\nkey Enter\n"},
      {"the exit prompt", "key Esc\n"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    write_settings(f_drill(20));
    ASSERT_EQ(run(std::string(past_the_title) + c.keys + "wait 500\nsnap a\n"), 0)
        << read_text(dir_ / "stderr");
    EXPECT_EQ(saved_settings().exercise_kind, 0) << snap("a");
    EXPECT_STREQ(saved_settings().drill_letters, "ff");
  }
}

// A submenu left by the quit is left as Esc leaves it: the ticked groups make the drill.
TEST_F(ExitRecords, AQuitInASubmenuAppliesItsTicks) {
  // No settings file yet: the menus show their built-in ticks, the home keys among them.
  // ADD MORE LETTERS opens on Quick HELP; two entries down is "r u".
  ASSERT_EQ(run(std::string(past_the_title) + "key F2\nkey F3\nkey Down\nkey Down\nkey Enter\n" +
                "wait 500\nsnap a\n"),
            0);
  ASSERT_NE(snap("a").find("ADD MORE LETTERS"), std::string::npos) << snap("a");
  settings_data s = saved_settings();
  EXPECT_STREQ(s.drill_letters, "asdfjkl; ru");
  EXPECT_TRUE(ticked(s, 6, 5));  // "r u"
  EXPECT_TRUE(ticked(s, 2, 3));  // "Add More Letters..."
  EXPECT_EQ(s.exercise_kind, 0);
}

// An editor left by the quit is left as Esc leaves it: the field as it was before.
TEST_F(ExitRecords, AQuitInAnEditorKeepsTheFieldAsItWas) {
  struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"Choose Your Own", "key F2\nkey F9\ntype xyz\n"},
      {"Type YOUR Own Text", "key F4\nkey F6\ntype notes.txt\n"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    settings_data before = default_settings();
    std::strcpy(before.drill_letters, "asdfjkl; ");
    std::strcpy(before.own_chars, "abc");
    std::strcpy(before.own_text_name, "old.txt");
    write_settings(before);
    ASSERT_EQ(run(std::string(past_the_title) + c.keys + "wait 500\nsnap a\n"), 0);
    settings_data s = saved_settings();
    EXPECT_STREQ(s.own_chars, "abc") << snap("a");
    EXPECT_STREQ(s.own_text_name, "old.txt") << snap("a");
  }
}

// A save that fails at a quit (the window closed) has no box the user can see: the shell is
// told which file was not saved, and the status is 3.
TEST_F(ExitRecords, ASaveThatFailsAtAQuitIsToldToTheShell) {
  std::filesystem::remove(data_ / "KEYSTREL.INI");
  std::filesystem::create_directory(data_ / "KEYSTREL.INI");
  std::filesystem::create_directory(data_ / "SETTINGS.SAV");
  // "Save Program Settings" switched on: both records are due at the quit.
  EXPECT_EQ(run(std::string(past_the_title) + "key Up\nkey Up\nkey Up\nkey Up\nkey Enter\n"), 3);
  std::string said = read_text(dir_ / "stderr");
  for (const char* name : {"KEYSTREL.INI", "SETTINGS.SAV"})
    EXPECT_NE(said.find("keystrelle: " + (data_ / name).string() +
                        " was not saved: PATH/SHARE error during CREATE for"),
              std::string::npos)
        << said;
  EXPECT_TRUE(std::filesystem::is_directory(data_ / "KEYSTREL.INI"));
}

// F9 in an editor clears the field, and Esc then finds nothing to keep: the choice goes, and
// a quit there saves what Esc leaves, not the tick of before.
TEST_F(ExitRecords, AQuitAfterF9InAnEditorSavesWhatEscLeaves) {
  struct {
    const char* name;
    const char* keys;
    int menu, entry;
  } cases[] = {
      {"Choose Your Own", "key F2\nkey F9\nkey F9\n", 2, 9},
      {"Type YOUR Own Text", "key F4\nkey F6\nkey F9\n", 4, 6},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    settings_data before = default_settings();
    std::strcpy(before.drill_letters, "abcdefghijk");
    std::strcpy(before.own_chars, "abcdefghijk");
    std::strcpy(before.own_letters, "abcdefghijk");
    before.own_choice = c.menu == 2 ? -1 : 0;
    std::strcpy(before.own_text_name, "old.txt");
    before.checked_items[0] = uint16_t(c.menu << 8 | c.entry);
    write_settings(before);
    ASSERT_EQ(run(std::string(past_the_title) + c.keys + "wait 500\nsnap a\n"), 0);
    settings_data s = saved_settings();
    EXPECT_FALSE(ticked(s, c.menu, c.entry)) << snap("a");
    EXPECT_EQ(s.own_choice, 0);
  }
}

}  // namespace
