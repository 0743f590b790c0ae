// The settings and options records: their byte layout and defaults, loading with the
// damaged-file rules, saving only what changed, the save date and time, and the ticked menu
// entries carried through checked_items.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "control/menu_ticks.h"
#include "control_fixture.h"
#include "engine/typing_run.h"
#include "menus/menu_table.h"
#include "services/file_locations.h"
#include "services/shown_path.h"
#include "state/program_paths.h"
#include "state/run_state.h"

namespace {

namespace fs = std::filesystem;

// Takes the length from the caller, so zero bytes inside a record are kept and the result can be
// compared with a file's contents.
std::string bytes_of(const void* p, size_t n) {
  return std::string(static_cast<const char*>(p), n);
}
// Reads a signed 16-bit word, low byte first. The uint8_t casts stop a byte above 127 from
// spreading its sign into the high half, and the int16_t cast turns FF FF into -1.
int word_at(const std::string& b, size_t offset) {
  return int16_t(uint8_t(b[offset]) | uint8_t(b[offset + 1]) << 8);
}

// Adds nothing to ControlTest; it only gives these tests their group name.
class Records : public ControlTest {};

// A save writes the record's bytes as they lie in memory, so these offsets are the file format: a
// field that moves makes existing settings files unreadable.
TEST_F(Records, SettingsDefaultsSitAtTheirOffsets) {
  settings_data s = default_settings();
  std::string b = bytes_of(&s, sizeof s);
  ASSERT_EQ(b.size(), 562u);
  // The length is given because a string built from the literal alone would stop before its zero
  // byte.
  EXPECT_EQ(b.substr(0, 8), std::string("KSTRVGA\0", 8));
  EXPECT_EQ(b.substr(12, 10), std::string("mmddyyyy\0\0", 10));
  EXPECT_EQ(b.substr(23, 8), std::string("hhmmss\0\0", 8));
  EXPECT_EQ(b.substr(428, 6), std::string("00:00\0", 6));
  EXPECT_EQ(b[434], 1);  // selection_code
  // Offset 556 is drill_count, as the save test below confirms, and 560 is the last word of the
  // 562 bytes.
  struct {
    size_t offset;
    int value;
  } words[] = {{436, 0}, {450, 1}, {454, 1},  {456, 1},  {462, 0}, {464, 1},
               {466, 1}, {474, 1}, {556, 20}, {558, -1}, {560, -1}};
  for (auto w : words) EXPECT_EQ(word_at(b, w.offset), w.value) << "offset " << w.offset;
  // The letters stay empty in the defaults; finish_settings_load puts the home keys in when a load
  // ends.
  EXPECT_EQ(b.substr(32, 30), std::string(30, '\0'));   // the drill lists start empty
  EXPECT_EQ(b.substr(476, 80), std::string(80, '\0'));  // no ticked entries
}

TEST_F(Records, OptionsDefaultsSitAtTheirOffsets) {
  options_data o = default_options();
  std::string b = bytes_of(&o, sizeof o);
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(b.substr(0, 8), std::string("KSTRVGA\0", 8));
  EXPECT_EQ(b.substr(12, 8), std::string("Newuser\0", 8));
  // The word at 38 is save_settings_flag; the one at 42 closes the 44-byte record.
  EXPECT_EQ(word_at(b, 38), 0);
  EXPECT_EQ(word_at(b, 40), 0);
  EXPECT_EQ(word_at(b, 42), -1);
}

TEST_F(Records, FirstRunWithoutFilesGivesTheNewUsersState) {
  current_run.target_chars = 0;
  EXPECT_EQ(load_options_file(), 99);
  EXPECT_EQ(load_settings_file(), 0);
  EXPECT_EQ(shown_error.last_error_message, "");
  EXPECT_TRUE(settings_loaded);
  EXPECT_STREQ(settings_record.drill_letters, "asdfjkl; ");  // the first nine master letters
  EXPECT_EQ(current_run.target_chars, 20);
  EXPECT_EQ(settings_record.skill_level, 1);
  EXPECT_EQ(settings_record.current_menu, 1);
  EXPECT_EQ(options_record.save_settings_flag, 0);
  EXPECT_EQ(save_options_file(), 0);
  EXPECT_FALSE(fs::exists(file("KEYSTREL.INI")));  // nothing changed, nothing written
}

TEST_F(Records, SavedSettingsCarryDateTimeAndComeBackByteForByte) {
  set_clock(1994, 3, 5, 14, 7, 9);
  take_start_date();
  settings_record.drill_count = 123;
  std::strcpy(settings_record.drill_letters, "asdfjkl;gh");
  std::strcpy(settings_record.drill_numbers, "4567");
  std::strcpy(settings_record.exercise_file, "/usr/share/keystrelle/ks42.typ");
  settings_record.exercise_kind = 2;
  settings_record.quiet_mode = 1;
  ASSERT_EQ(save_settings_file(), 0) << shown_error.last_error_message;
  std::string b = read_bytes(file("SETTINGS.SAV"));
  ASSERT_EQ(b.size(), 562u);
  EXPECT_EQ(b.substr(12, 10), "03-05-1994");
  EXPECT_EQ(b.substr(23, 8), "14:07:09");
  EXPECT_EQ(b[22], 0);
  EXPECT_EQ(b[31], 0);
  EXPECT_EQ(word_at(b, 556), 123);
  EXPECT_EQ(b, bytes_of(&settings_record, sizeof settings_record));

  settings_data saved = settings_record;
  settings_record = default_settings();
  EXPECT_EQ(load_settings_file(), 0);
  EXPECT_EQ(bytes_of(&settings_record, sizeof settings_record), bytes_of(&saved, sizeof saved));
  EXPECT_EQ(current_run.target_chars, 123);
}

TEST_F(Records, DamagedSettingsFileStopsWithTheCorruptedFileBox) {
  struct {
    const char* what;
    void (*damage)(settings_data&);
  } cases[] = {
      {"signature", [](settings_data& s) { std::memcpy(s.signature, "KSTRVGB", 8); }},
      {"end marker", [](settings_data& s) { s.end_marker = 0; }},
  };
  for (auto c : cases) {
    settings_data s = default_settings();
    c.damage(s);
    write_bytes(file("SETTINGS.SAV"), &s, sizeof s);
    settings_loaded = false;
    shown_error.last_error_message.clear();
    fe_.pending_keys = {key_x};
    EXPECT_EQ(load_settings_file(), 3) << c.what;
    EXPECT_EQ(shown_error.last_error_message,
              "Settings File is corrupted\nand not usable, Please delete:\n" +
                  shown_path(file("SETTINGS.SAV")))
        << c.what;
    EXPECT_FALSE(settings_loaded) << "the exit must not write over it";
  }
}

TEST_F(Records, TextsFillingTheirWholeFieldAreCutAtTheFieldEnd) {
  settings_data s = default_settings();
  char* first = s.drill_letters;
  char* last = s.time_limit_text + sizeof s.time_limit_text;
  // Fills the whole stretch from drill_letters to time_limit_text, leaving no zero byte at the end
  // of any field between them. The signature and the end marker lie outside it, so the file still
  // counts as sound and the load must end each text at its field's last byte.
  std::memset(first, 'a', size_t(last - first));
  write_bytes(file("SETTINGS.SAV"), &s, sizeof s);
  ASSERT_EQ(load_settings_file(), 0);
  EXPECT_EQ(strlen(settings_record.drill_letters), sizeof s.drill_letters - 1);
  EXPECT_EQ(strlen(settings_record.exercise_file), sizeof s.exercise_file - 1);
  EXPECT_EQ(strlen(settings_record.time_limit_text), sizeof s.time_limit_text - 1);
}

// Statistics can be on only together with settings, and a damaged file turns both off. Unlike
// damaged settings, damaged options still load with result 0.
TEST_F(Records, OptionsSwitchesFollowTheLoadRules) {
  struct {
    const char* what;
    const char* signature;
    int16_t settings, statistics, end;
    int16_t want_settings, want_statistics;
    bool damaged;
  } cases[] = {
      {"both on", "KSTRVGA", 1, 1, -1, 1, 1, false},
      {"statistics without settings", "KSTRVGA", 0, 1, -1, 0, 0, false},
      {"settings only", "KSTRVGA", 1, 0, -1, 1, 0, false},
      {"wrong signature", "OTHERSG", 1, 1, -1, 0, 0, true},
      {"wrong end marker", "KSTRVGA", 1, 1, 7, 0, 0, true},
  };
  for (auto c : cases) {
    options_data o = default_options();
    // Both signatures are seven letters, so eight bytes include the closing zero.
    std::memcpy(o.signature, c.signature, 8);
    std::strcpy(o.user_name, "Ada");
    o.save_settings_flag = c.settings;
    o.save_statistics_flag = c.statistics;
    o.end_marker = c.end;
    write_bytes(file("KEYSTREL.INI"), &o, sizeof o);
    // Back to defaults in each pass, so that no value of the case before can satisfy the checks.
    options_record = default_options();
    EXPECT_EQ(load_options_file(), 0) << c.what;
    EXPECT_EQ(options_record.save_settings_flag, c.want_settings) << c.what;
    EXPECT_EQ(options_record.save_statistics_flag, c.want_statistics) << c.what;
    EXPECT_STREQ(options_record.user_name, "Ada") << c.what;  // the other fields stay as read
    // A damaged file is repaired by the next save: the record is sound, the image is what
    // the file holds.
    EXPECT_STREQ(options_record.signature, "KSTRVGA") << c.what;
    EXPECT_EQ(options_record.end_marker, -1) << c.what;
    // save_options_file writes when record and image differ. After damage the image keeps the
    // file's bytes and so differs from the repaired record. Otherwise the image follows the record
    // as corrected: for "statistics without settings" the file holds 0 and 1, record and image
    // both hold 0 and 0, and the file keeps its 1 because no change is seen.
    const void* image = c.damaged ? static_cast<const void*>(&o) : &options_record;
    EXPECT_EQ(std::memcmp(&options_image, image, sizeof o), 0) << c.what;
    EXPECT_EQ(save_options_file(), 0) << c.what;
    std::string b = read_bytes(file("KEYSTREL.INI"));
    if (c.damaged) {
      EXPECT_EQ(b, bytes_of(&options_record, sizeof options_record)) << c.what;
    } else {
      EXPECT_EQ(b, bytes_of(&o, sizeof o)) << c.what;  // unchanged: not written
    }
  }
}

// The program's own exercise files are found in program_dir by name: a loaded path to one
// that is no longer there (the program moved or was installed again) becomes the name.
TEST_F(Records, AMissingPathToAProgramExerciseFallsBackToItsName) {
  write_bytes(file("ks32.typ"), "@TEXT@\nabc abc\n", 16);
  struct {
    const char* stored;
    uint8_t code;
    const char* want;
  } cases[] = {
      {"/old/share/keystrelle/ks32.typ", 5, "ks32.typ"},
      {"/old/share/keystrelle/ks99.typ", 5, "/old/share/keystrelle/ks99.typ"},   // not ours
      {"/old/share/keystrelle/ks32.typ", 15, "/old/share/keystrelle/ks32.typ"},  // own text
      {"/gone/notes.txt", 15, "/gone/notes.txt"},
      {"ks32.typ", 5, "ks32.typ"},
      // Written on a DOS PC: its folder and its case go, the name stays.
      {"C:\\TUTOR\\ks32.typ", 5, "ks32.typ"},
      {"KS32.TYP", 5, "ks32.typ"},
      {"c:\\tutor\\KS32.Typ", 5, "ks32.typ"},
      {"C:\\TUTOR\\NOTES.TXT", 15, "C:\\TUTOR\\NOTES.TXT"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.stored);
    settings_data s = default_settings();
    std::strcpy(s.exercise_file, c.stored);
    s.selection_code = c.code;
    write_bytes(file("SETTINGS.SAV"), &s, sizeof s);
    ASSERT_EQ(load_settings_file(), 0);
    EXPECT_STREQ(settings_record.exercise_file, c.want);
  }
  // A path that still names the file stays as it is.
  settings_data s = default_settings();
  std::strcpy(s.exercise_file, file("ks32.typ").c_str());
  s.selection_code = 5;
  write_bytes(file("SETTINGS.SAV"), &s, sizeof s);
  ASSERT_EQ(load_settings_file(), 0);
  EXPECT_EQ(std::string(settings_record.exercise_file), file("ks32.typ"));
}

// The ticks of the two switch entries show the switches in force, whatever ticks the
// settings file holds for them.
TEST_F(Records, TheSwitchTicksShowTheSwitchesInForce) {
  struct {
    const char* what;
    bool options_file, damaged;
    int16_t settings_flag, statistics_flag;
    bool settings_ticks;  // SETTINGS.SAV ticks both entries
    bool want_settings_tick, want_statistics_tick;
  } cases[] = {
      {"damaged options file", true, true, 1, 1, true, false, false},
      {"no options file", false, false, 0, 0, true, false, false},
      {"switches on, no ticks saved", true, false, 1, 1, false, true, true},
      {"settings on, statistics off", true, false, 1, 0, true, true, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file("KEYSTREL.INI"));
    if (c.options_file) {
      options_data o = default_options();
      if (c.damaged) o.signature[0] = 'X';
      o.save_settings_flag = c.settings_flag;
      o.save_statistics_flag = c.statistics_flag;
      write_bytes(file("KEYSTREL.INI"), &o, sizeof o);
    }
    settings_data s = default_settings();
    if (c.settings_ticks) {
      s.checked_items[0] = main_menu << 8 | 9;
      s.checked_items[1] = main_menu << 8 | 10;
    }
    write_bytes(file("SETTINGS.SAV"), &s, sizeof s);
    options_record = default_options();
    load_options_file();
    ASSERT_EQ(load_settings_file(), 0);
    EXPECT_EQ(menu_entries.labels[main_menu][9][0] == tick_char, c.want_settings_tick);
    EXPECT_EQ(menu_entries.labels[main_menu][10][0] == tick_char, c.want_statistics_tick);
  }
}

TEST_F(Records, OptionsFileIsWrittenOnlyWhenTheRecordChanged) {
  load_options_file();
  // The save compares contents and does not track assignments, so a switch that ends where it
  // began causes no write.
  options_record.save_settings_flag = 1;  // switched on and off again
  options_record.save_settings_flag = 0;
  EXPECT_EQ(save_options_file(), 0);
  EXPECT_FALSE(fs::exists(file("KEYSTREL.INI")));

  options_record.save_settings_flag = 1;
  EXPECT_EQ(save_options_file(), 0);
  std::string b = read_bytes(file("KEYSTREL.INI"));
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(word_at(b, 38), 1);
  EXPECT_EQ(b, bytes_of(&options_record, sizeof options_record));
}

TEST_F(Records, DataFolderIsCreatedWhenFirstWritten) {
  paths.data_dir = file("not/yet/there");
  options_record.save_statistics_flag = 1;
  EXPECT_EQ(save_options_file(), 0) << shown_error.last_error_message;
  EXPECT_EQ(read_bytes(paths.data_dir + "/KEYSTREL.INI").size(), 44u);
}

TEST_F(Records, FinishingALoadSetsTheTargetAndHomeKeys) {
  settings_record.drill_count = 57;
  std::strcpy(settings_record.drill_letters, "ei");
  finish_settings_load();
  EXPECT_EQ(current_run.target_chars, 57);
  EXPECT_STREQ(settings_record.drill_letters, "ei");
  settings_record.drill_letters[0] = 0;
  finish_settings_load();
  EXPECT_STREQ(settings_record.drill_letters, "asdfjkl; ");
}

// The tick tests start from menus with no entry ticked.
class Ticks : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    for (int m = 0; m < menu_count; ++m)
      for (int e = 0; e < menu_entry_count(m); ++e) menu_entries.labels[m][e][0] = ' ';
  }
  static bool ticked(int m, int e) { return menu_entries.labels[m][e][0] == tick_char; }
  static void tick(int m, int e) { menu_entries.labels[m][e][0] = tick_char; }
};

TEST_F(Ticks, SavedTicksComeBackExactly) {
  for (auto [m, e] : {std::pair{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}) tick(m, e);
  collect_ticks();
  EXPECT_EQ(settings_record.checked_items[0], 0x0100);
  EXPECT_EQ(settings_record.checked_items[4], 0x0201);
  EXPECT_EQ(settings_record.checked_items[5], 0);

  clear_ticks();
  tick(1, 2);
  tick(2, 0);
  tick(2, 1);
  collect_ticks();  // three after five: entries 3 to 39 are 0 again
  const uint16_t want[] = {0x0102, 0x0200, 0x0201};
  for (int i = 0; i < checked_items_count; ++i)
    EXPECT_EQ(settings_record.checked_items[i], i < 3 ? want[i] : 0) << i;

  for (auto [m, e] : {std::pair{1, 0}, {1, 1}}) tick(m, e);  // ticks the file does not hold
  apply_ticks();
  EXPECT_FALSE(ticked(1, 0));
  EXPECT_FALSE(ticked(1, 1));
  EXPECT_TRUE(ticked(1, 2));
  EXPECT_TRUE(ticked(2, 0));
  EXPECT_TRUE(ticked(2, 1));
  EXPECT_EQ(menu_table[1].items[2].label[1], ' ');  // only the tick column changes
}

TEST_F(Ticks, EntriesNoMenuHasArePassedOver) {
  const uint16_t items[] = {0x0901, 0x010F, 0x010D, 0x0201, 0x0000, 0x0100};
  std::memcpy(settings_record.checked_items, items, sizeof items);
  apply_ticks();
  EXPECT_TRUE(ticked(2, 1));
  EXPECT_FALSE(ticked(1, 0)) << "the list ends at the first entry of menu 0";
  EXPECT_FALSE(ticked(1, 1));
  EXPECT_FALSE(ticked(1, 2));
}

TEST_F(Ticks, MoreThanFortyTicksKeepTheFirstFortyAndSaySo) {
  for (int m = 3; m <= 7; ++m)
    for (int e = 0; e < 9 && e < menu_entry_count(m); ++e) tick(m, e);
  fe_.pending_keys = {key_x};
  collect_ticks();  // 43 ticked
  EXPECT_EQ(settings_record.checked_items[0], 0x0300);
  EXPECT_EQ(settings_record.checked_items[39], 0x0703);
  EXPECT_EQ(shown_error.last_error_message,
            "More than 40 menu entries are\nticked; the first 40 are saved.");
}

TEST_F(Ticks, LoadedSettingsApplyTheirTicksAndAMissingFileKeepsTheTables) {
  tick(1, 0);
  EXPECT_EQ(load_settings_file(), 0);  // no file: the built-in ticks stay
  EXPECT_TRUE(ticked(1, 0));

  settings_data s = default_settings();
  s.checked_items[0] = 0x0201;
  write_bytes(file("SETTINGS.SAV"), &s, sizeof s);
  EXPECT_EQ(load_settings_file(), 0);
  // The file does not mention this entry, yet its tick goes: a loaded list replaces the built-in
  // ticks, while a missing file leaves them alone.
  EXPECT_FALSE(ticked(1, 0));
  EXPECT_TRUE(ticked(2, 1));
}

}  // namespace
