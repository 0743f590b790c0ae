// Letter groups that follow the layout: the label maker gives the US tables from the US
// groups, damaged groups are refused, the home keys are named in the layout's keys, and the
// built program shows Dvorak's groups with -Kdvorak while the US menus and the settings file
// they write stay byte for byte as they were.
#include "keyboard/letter_groups.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "control/layout_loading.h"
#include "fake_frontend.h"
#include "golden_files.h"
#include "headless_program.h"
#include "keyboard/layout.h"
#include "menus/layout_letter_groups.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "platform/machine.h"
#include "read_text.h"
#include "services/error_box.h"
#include "state/program_paths.h"
#include "state/reset.h"

namespace {

namespace fs = std::filesystem;

// Fills with spaces up to the width of a menu label, and cuts a longer text to that width, so both
// sides of a comparison have the same length.
std::string padded(std::string text) {
  text.resize(group_label_width, ' ');
  return text;
}
// A label without its tick column.
std::string untick(const char* label) {
  // A table entry may be ticked by default while the label maker leaves that column blank, so the
  // first character is replaced by a space. The label must not be empty.
  return std::string(" ") + (label + 1);
}

TEST(LetterGroups, TheUsTablesAreWhatTheLabelMakerMakesOfTheUsGroups) {
  reset_state();  // the menus' labels as they start, whatever a test before left in them
  const menu_item* letters = menu_table[letters_submenu].items;
  const menu_item* capitals = menu_table[capitals_submenu].items;
  const std::string home = letters[0].description;
  EXPECT_EQ(padded(home_letters_label(home)), untick(letters[0].label));
  EXPECT_EQ(padded(home_capitals_label(home)), untick(capitals[2].label));
  EXPECT_EQ(group_capitals(home), capitals[2].description);
  for (int i = 0; i < letter_group_count; ++i) {
    const std::string group = letters[4 + i].description;
    EXPECT_EQ(padded(group_label_text(group)), untick(letters[4 + i].label)) << group;
    EXPECT_EQ(group_capitals(group), capitals[3 + i].description) << group;
    EXPECT_EQ(padded(group_label_text(capitals[3 + i].description)), untick(capitals[3 + i].label));
  }
}

TEST(LetterGroups, HomeKeysAreNamedInTheLayoutsKeys) {
  // Keys are replaced by position, so s becomes o and ; becomes s, in capitals where the text has
  // capitals. The fifth case lists seven keys without the semicolon: the eighth key takes up two
  // of the blanks after them, and the words that follow keep their column. Lists that lack a home
  // key or go on to other letters must stay as they are.
  const struct {
    const char* text;
    const char* named;
  } cases[] = {
      {"Drill on the HOME keys only  - asdf jkl; and space bar",
       "Drill on the HOME keys only  - aoeu htns and space bar"},
      {"box around the HOME keys: asdfjkl; good", "box around the HOME keys: aoeuhtns good"},
      {"Come home to  a s d f  and  j k l ;  after", "Come home to  a o e u  and  h t n s  after"},
      {"fingers on A S D F and J K L ;.", "fingers on A O E U and H T N S."},
      {"  A S D F J K L     the home keys", "  A O E U H T N S   the home keys"},
      {"a s d j k l, asd jkl", "a s d j k l, asd jkl"},  // no naming of the home keys
      {"capital A S D F E R T G", "capital A S D F E R T G"},
      {"capital J K L I U Y H", "capital J K L I U Y H"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    name_home_keys(text, "aoeuhtns");
    EXPECT_EQ(text, c.named);
    // The text is changed in place, so it is set again before the second call. Naming the US keys
    // as themselves must change nothing, not even the blanks.
    text = c.text;
    name_home_keys(text, "asdfjkl;");
    EXPECT_EQ(text, c.text);
  }
}

class LayoutGroups : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    start_machine(nullptr);
    paths.program_dir = KS_SHARE_DIR "/";
    std::strcpy(paths.keyboard_name, "dvorak");
    ASSERT_EQ(load_keyboard_layout(), 0) << shown_error.last_error_message;
    dvorak_ = keyboard_layout;
  }
  void TearDown() override {
    std::strcpy(paths.keyboard_name, "vgakybd");
    load_keyboard_layout();
    machine_stop();
  }
  layout_header dvorak_;
};

TEST_F(LayoutGroups, DvorakCarriesItsGroupsAndTheUsLayoutNone) {
  letter_groups g = layout_letter_groups(dvorak_);
  EXPECT_EQ(g.home, "aoeuhtns");
  EXPECT_EQ(g.groups, (std::vector<std::string>{"id\n", "py", "fg", "crl", "qjk", "xbm", "wvz"}));
  EXPECT_EQ(check_letter_groups(dvorak_), "");
  std::strcpy(paths.keyboard_name, "vgakybd");
  ASSERT_EQ(load_keyboard_layout(), 0);
  EXPECT_FALSE(layout_has_letter_groups(keyboard_layout));
  EXPECT_TRUE(layout_letter_groups(keyboard_layout).groups.empty());
}

TEST_F(LayoutGroups, DamagedGroupsAreRefused) {
  // The groups are stored as sizes, counted off from master_letters after the eight home keys and
  // the space. Dvorak's are 3, 2, 2, 3, 3, 3 and 3, with Enter in the first. Raising the last to 9
  // asks for 25 characters instead of 19, and position 12 = 9 + 3 is where the second group, "py",
  // begins.
  const struct {
    const char* why;
    void (*damage)(layout_header&);
  } cases[] = {
      {"The letter groups are not seven", [](layout_header& h) { h.letter_groups[6] = 0; }},
      {"The letter groups are not seven", [](layout_header& h) { h.letter_groups[7] = 1; }},
      {"The letter groups run past\nthe letters list",
       [](layout_header& h) { h.letter_groups[6] = 9; }},
      {"A letter group holds no letter",
       [](layout_header& h) { std::memcpy(h.master_letters + 12, ";,", 2); }},
      {"A letter group is too long\nfor its menu entry",
       [](layout_header& h) {
         // These add up to 18, still within the letters list, and each group has a letter, so only
         // the length of the first one's label can be at fault.
         const uint8_t sizes[letter_group_count] = {8, 1, 1, 1, 1, 3, 3};
         std::memcpy(h.letter_groups, sizes, sizeof sizes);
       }},
      {"A capital of the letter groups\nhas no key",
       [](layout_header& h) { h.key_shapes[int('Z')].character = 0; }},
  };
  for (const auto& c : cases) {
    // Damage goes into a fresh copy, so one case doesn't carry over into the next.
    layout_header h = dvorak_;
    c.damage(h);
    EXPECT_EQ(check_letter_groups(h), c.why);
  }
}

// The builder writes the groups of a description and refuses groups that do not go on after
// the home keys in the letters list, or are not seven.
TEST(LetterGroups, TheBuilderWritesAndChecksTheGroups) {
  // mkdtemp writes the final name over the X's, so it needs a buffer it may change.
  std::string tmpl = (fs::temp_directory_path() / "ks-groups-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const std::string dvorak = read_text(KS_SOURCE_DIR "/data/layouts/dvorak.txt");
  // Must match the description file word for word, as each case replaces exactly this line. The
  // check below comes first because replace throws when the text isn't found.
  const std::string line = "groups id\\e py fg crl qjk xbm wvz\n";
  ASSERT_NE(dvorak.find(line), std::string::npos);
  // The second case swaps p and y, so the groups no longer follow the letters list. The fifth puts
  // eight keys into the first group: seven groups in the right order, but too long for a label.
  const struct {
    const char* groups;
    const char* error;  // empty: built
  } cases[] = {
      {"groups id\\e py fg crl qjk xbm wvz\n", ""},
      {"groups id\\e yp fg crl qjk xbm wvz\n",
       "the letters list must go on after the space with the groups"},
      {"groups id\\e py fg crl qjk xbm\n", "the groups line needs 7 groups"},
      {"groups id\\epyfgc r l q j k x\n", "A letter group is too long"},  // the loader's check
      {"", ""},  // no groups: the program's own
  };
  for (const auto& c : cases) {
    std::string text = dvorak;
    text.replace(text.find(line), line.size(), c.groups);
    std::ofstream(dir / "layout.txt") << text;
    // The arguments are the description, the font, the table name and the output file. Error
    // output goes to a file so that its wording can be checked after the run.
    std::string command =
        std::string("'") + KS_BUILD_LAYOUT + "' '" + (dir / "layout.txt").string() +
        "' " KS_SHARE_DIR "/font8x16.psf " KS_SOURCE_DIR "/data/messages/table_name.txt '" +
        (dir / "out.fil").string() + "' 2>'" + (dir / "err").string() + "'";
    int status = std::system(command.c_str());
    const std::string err = read_text(dir / "err");
    // A refused description must give both a failing exit status and the expected words; an
    // accepted one only has to exit with 0.
    if (*c.error) {
      EXPECT_NE(status, 0) << c.groups;
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
    } else {
      EXPECT_EQ(status, 0) << err;
    }
  }
  // Built again from the shipped description, it is the file the build made.
  std::ofstream(dir / "layout.txt") << dvorak;
  std::system((std::string("'") + KS_BUILD_LAYOUT + "' '" + (dir / "layout.txt").string() +
               "' " KS_SHARE_DIR "/font8x16.psf " KS_SOURCE_DIR "/data/messages/table_name.txt '" +
               (dir / "out.fil").string() + "'")
                  .c_str());
  // Compared byte for byte, which also requires the builder to give the same output each time for
  // the same input.
  EXPECT_EQ(read_text(dir / "out.fil"), read_text(KS_SHARE_DIR "/dvorak.fil"));
  std::error_code ec;
  // With an error code passed in, a failed removal doesn't throw out of the test.
  fs::remove_all(dir, ec);
}

// The menus of ADD MORE LETTERS, ADD CAPITALS and the home-key descriptions, with a group
// ticked in each submenu and the settings saved at the end.
class LetterGroupMenus : public HeadlessProgram {
 protected:
  // Writes default options with saving switched on as the raw bytes of the struct, which is how
  // the program finds them in KEYSTREL.INI, then plays the menu script. The stream is a temporary,
  // so the file is closed before the program starts. Without the flag the script would leave no
  // settings to compare.
  int run_menus(const std::string& arguments) {
    options_data o = default_options();
    o.save_settings_flag = 1;
    std::ofstream(data_ / "KEYSTREL.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(&o), sizeof o);
    return run(read_text(KS_SOURCE_DIR "/tests/golden/menus_script"), "", arguments);
  }
};

TEST_F(LetterGroupMenus, TheUsMenusAndSettingsAreAsBefore) {
  ASSERT_EQ(run_menus(""), 0) << read_text(dir_ / "stderr");
  // When golden files are being updated, the copy happens before the comparison, so the checks
  // below then read the file just written.
  if (updating_golden_files())  // the settings file is kept with the screens
    fs::copy_file(data_ / "SETTINGS.SAV", golden_dir / "us_SETTINGS.SAV",
                  fs::copy_options::overwrite_existing);
  for (const char* screen : {"beginner", "letters", "capitals", "helpers"})
    expect_golden_screen(out_, screen, "us_" + std::string(screen));
  // Byte for byte, but for the moment of the save, which follows the script's clock.
  std::string saved = read_text(data_ / "SETTINGS.SAV"),
              before = read_text(golden_dir / "us_SETTINGS.SAV");
  // The equal size comes first, so that the time field lies at the same place in both strings.
  ASSERT_EQ(saved.size(), before.size());
  const size_t stamp = offsetof(settings_data, save_time);
  // Each byte of the time is overwritten by a dot rather than removed, so the fields after it keep
  // their offsets.
  saved.replace(stamp, sizeof settings_data::save_time, sizeof settings_data::save_time, '.');
  before.replace(stamp, sizeof settings_data::save_time, sizeof settings_data::save_time, '.');
  EXPECT_EQ(saved, before);
}

TEST_F(LetterGroupMenus, DvorakShowsAndDrillsItsOwnGroups) {
  ASSERT_EQ(run_menus("-Kdvorak"), 0) << read_text(dir_ / "stderr");
  const std::string letters = snap("letters"), capitals = snap("capitals");
  // The check mark in the first column shows a ticked entry. The home keys and the first group are
  // ticked among the letters, but only the first group among the capitals, which is what the saved
  // drills below must reflect.
  for (const char* label : {"\u221a a o e u  h t n s      ", "\u221a i d   ( + Enter Key)  ",
                            "  p y                   ", "  w v z                 "})
    EXPECT_NE(letters.find(label), std::string::npos) << label << "\n" << letters;
  for (const char* label : {"  A O E U H T N S       ", "\u221a I D                   "})
    EXPECT_NE(capitals.find(label), std::string::npos) << label << "\n" << capitals;
  // The descriptions and help text are written for US keys, so these lines show that the running
  // program names the home keys anew.
  EXPECT_NE(snap("beginner").find("HOME keys only  - aoeu htns and space bar"), std::string::npos);
  EXPECT_NE(snap("helpers").find("HOME keys: aoeuhtns good"), std::string::npos);

  const std::string saved = read_text(data_ / "SETTINGS.SAV");
  // Stops before the copy below could read past the end of a short file.
  ASSERT_EQ(saved.size(), sizeof(settings_data));
  settings_data s;
  std::memcpy(&s, saved.data(), sizeof s);
  // The ticked home keys, the space and the first group, joined in list order with Enter as 0x11.
  // The capitals have no Enter, so that group gives only "ID".
  EXPECT_STREQ(s.drill_letters, "aoeuhtns id\x11");
  EXPECT_STREQ(s.drill_capitals, "ID");
}

}  // namespace
