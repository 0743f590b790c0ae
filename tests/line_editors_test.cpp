// The three line editors: their windows, what each refuses (with the message or the beep)
// and what it accepts, Esc and F9, and the character list sorted into its groups.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "editors/drill_count_editor.h"
#include "editors/file_name_editor.h"
#include "editors/own_chars_editor.h"
#include "menu_fixture.h"
#include "services/messages.h"
#include "state/line_editor_state.h"
#include "state/run_state.h"

namespace {

namespace fs = std::filesystem;

constexpr int beep_hz = 1000;

class LineEditors : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    std::string tmpl = (fs::temp_directory_path() / "ks-edit-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    MenuTest::TearDown();
  }

  // The keys that type `text` on a US keyboard (Enter for a carriage return).
  static std::vector<uint16_t> typing(const std::string& text) {
    std::vector<uint16_t> k;
    for (char c : text) k.push_back(word_for(uint8_t(c)));
    return k;
  }
  static std::vector<uint16_t> then(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  int beeps() const { return int(std::count(fe_.tones.begin(), fe_.tones.end(), beep_hz)); }
  // The text of `width` cells of a row of the shot taken before key `i`, from column `col`,
  // trailing spaces removed.
  std::string shot_text(size_t i, int r, int col, int width) const {
    std::string s = cells_row(shots_.at(i), r) + std::string(80, ' ');
    s = s.substr(size_t(col), size_t(width));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // The message rows: from the window's interior column 1, 52 columns (the count editor's
  // window cuts them at 42).
  std::string own_chars_message(size_t i) const { return shot_text(i, 19, 14, 52); }
  std::string file_name_message(size_t i) const { return shot_text(i, 15, 19, 52); }
  std::string count_message(size_t i) const { return shot_text(i, 18, 27, 42); }

  fs::path dir_;
};

// --- Character list editor: window at row 12, column 12; the list on screen row 18, the
// message row on screen row 19 from column 14.

TEST_F(LineEditors, OwnCharsScreen) {
  std::strcpy(settings_record.own_chars, "asdf");
  give_keys({keys::esc});
  EXPECT_EQ(edit_own_chars(), own_chars_kept);
  const TextCells& s = shots_[0];
  EXPECT_EQ(cells_row(s, 12).substr(12), "\xD5" + std::string(55, '\xCD') + "\xB8");
  EXPECT_EQ(cells_row(s, 13).substr(12, 46),
            "\xB3       Letters: asdfjkl; ei\x11rughtyqwopcvnzxbm");
  EXPECT_EQ(cells_row(s, 14).substr(12, 27), "\xB3       Numbers: 1234567890");
  EXPECT_EQ(cells_row(s, 16).substr(12, 43), "\xB3          CAPS: ASDFJKLEIRUGHTYQWOPCVNZXBM");
  EXPECT_EQ(cells_row(s, 18).substr(12, 53), "\xB3  asdf" + std::string(46, '_'));
  EXPECT_EQ(cells_row(s, 20).substr(12, 54),
            "\xB3  Enter characters from list; BKSP=Erase; DEL=Delete;");
  EXPECT_EQ(cells_row(s, 22).substr(12, 54),
            "\xB3  \x11- -\x10 Edit; ESC=Menu; F9=Clear; F10=accept and EXIT");
  EXPECT_EQ(cells_row(s, 23).substr(12), "\xD4" + std::string(55, '\xCD') + "\xBE");
  EXPECT_EQ(cells_attr(s, 12, 12), 0x1F);
  EXPECT_EQ(cells_attr(s, 13, 20), 0x1A);
  EXPECT_EQ(cells_attr(s, 13, 29), 0x1E);
  EXPECT_EQ(cells_attr(s, 18, 15), 0x1E);
  EXPECT_EQ(cells_attr(s, 18, 19), 0x1A);
  EXPECT_EQ(cells_attr(s, 20, 15), 0x1F);
  // The cursor stands after the list in the editors' half-block shape.
  EXPECT_EQ(machine.text.cursor_start, 12);  // put back on closing
  EXPECT_EQ(row(12), "");
}

TEST_F(LineEditors, OwnCharsNeedTenCharacters) {
  give_keys(then(typing("asdfjkl; g"), {keys::f(10)}));
  EXPECT_EQ(edit_own_chars(), own_chars_accepted);
  EXPECT_STREQ(settings_record.own_chars, "asdfjkl; g");
  EXPECT_EQ(beeps(), 0);

  std::memset(settings_record.own_chars, 0, sizeof settings_record.own_chars);
  shots_.clear();
  give_keys(then(typing("asdfjkl; "), {keys::f(10), keys::esc}));
  EXPECT_EQ(edit_own_chars(), own_chars_empty);  // Esc goes back to the empty list
  EXPECT_EQ(own_chars_message(10), " Sorry, must select at least 10 characters");
  EXPECT_EQ(cells_attr(shots_[10], 19, 14), 0x40);
  EXPECT_EQ(cells_attr(shots_[10], 19, 65), 0x40);  // the whole row of 52 columns
  EXPECT_EQ(beeps(), 1);
}

TEST_F(LineEditors, OwnCharsRefusals) {
  struct Case {
    std::string start;
    std::vector<uint16_t> keys;
    const char* message;
    const char* list;  // after the keys
  } cases[] = {
      {"asdf", typing("s"), " Character already selected; try another", "asdf"},
      {"asdf",
       {keys::left, keys::left, word_for('d')},  // even where it stands
       " Character already selected; try another",
       "asdf"},
      {"asdf", {keys::f(1)}, " Not a valid character; try another", "asdf"},
      {"asdf", {keys::tab}, " Not a valid character; try another", "asdf"},
      {"asdf", {keys::neutral}, " Not a valid character; try another", "asdf"},
      {"asdf",
       {0x2960 /* ` is a symbol */, 0x297E /* so is ~ */, 0x0082 /* no key has an e acute */},
       " Not a valid character; try another",
       "asdf`~"},
      {"as",
       {keys::enter, keys::enter},
       " Enter Key (\x11) - already selected; try another",
       "as\x11"},
      // Ctrl+J gives a line feed, which is how the typable characters hold the Enter key;
      // it is no key of its own.
      {"asdf", {0x240A}, " Not a valid character; try another", "asdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    std::memset(settings_record.own_chars, 0, sizeof settings_record.own_chars);
    std::strcpy(settings_record.own_chars, c.start.c_str());
    fe_.tones.clear();
    shots_.clear();
    // Enough characters to accept afterwards, at the end of the list.
    give_keys(then(then(c.keys, {keys::end}), then(typing("ghtyeiru"), {keys::f(10)})));
    EXPECT_EQ(edit_own_chars(), own_chars_accepted);
    EXPECT_EQ(own_chars_message(c.keys.size()), c.message);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(std::string(settings_record.own_chars), c.list + std::string("ghtyeiru"));
  }
}

TEST_F(LineEditors, OwnCharsEditing) {
  struct Case {
    std::vector<uint16_t> keys;
    const char* list;
    int beeps;
  } cases[] = {
      {{keys::home, word_for('g')}, "gsdfjkl;", 0},          // replaces the one under it
      {{keys::home, keys::right, keys::del}, "adfjkl;", 0},  // Del takes it out
      {{keys::backspace, keys::backspace}, "asdfjk", 0},
      {{keys::home, keys::backspace, keys::left}, "asdfjkl;", 2},
      {{keys::right}, "asdfjkl;", 1},
      {{keys::home, keys::end, keys::del, word_for('g')}, "asdfjkl;g", 0},
      {{keys::left, word_for('x')}, "asdfjklx", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    std::memset(settings_record.own_chars, 0, sizeof settings_record.own_chars);
    std::strcpy(settings_record.own_chars, "asdfjkl;");
    fe_.tones.clear();
    give_keys(then(c.keys, {keys::esc}));
    shots_.clear();
    edit_own_chars();
    // Esc puts back the list; the screen before it shows the edited one.
    EXPECT_STREQ(settings_record.own_chars, "asdfjkl;");
    std::string shown = shot_text(c.keys.size(), 18, 15, 50);
    EXPECT_EQ(shown.substr(0, shown.find('_')), c.list);
    EXPECT_EQ(beeps(), c.beeps);
  }
}

TEST_F(LineEditors, OwnCharsFiftyAndNoMore) {
  std::string fifty;
  for (const char* c = drill_chars.typable_chars; *c && fifty.size() < 51; ++c)
    if (*c != '\n') fifty += *c;
  ASSERT_EQ(fifty.size(), 51u);
  give_keys(then(typing(fifty), {keys::f(10)}));
  EXPECT_EQ(edit_own_chars(), own_chars_accepted);
  EXPECT_EQ(std::string(settings_record.own_chars), fifty.substr(0, 50));
  EXPECT_EQ(beeps(), 1);
}

TEST_F(LineEditors, OwnCharsEscAndF9) {
  std::strcpy(settings_record.own_chars, "asdfjkl;gh");
  std::strcpy(settings_record.own_letters, "asdfjkl;gh");
  give_keys(then(typing("ty"), {keys::esc}));
  EXPECT_EQ(edit_own_chars(), own_chars_kept);
  EXPECT_STREQ(settings_record.own_chars, "asdfjkl;gh");

  give_keys({keys::f(9), keys::esc});
  EXPECT_EQ(edit_own_chars(), own_chars_empty);
  EXPECT_STREQ(settings_record.own_chars, "");
  EXPECT_STREQ(settings_record.own_letters, "");

  give_keys(then(typing("ab"), {keys::f(9), word_for('q'), keys::esc}));
  EXPECT_EQ(edit_own_chars(), own_chars_empty);  // F9 emptied the copy Esc goes back to
}

TEST_F(LineEditors, OwnCharsSortedIntoGroups) {
  give_keys(then(typing("asdf1234;:AB"), {keys::f(10)}));
  EXPECT_EQ(edit_own_chars(), own_chars_accepted);
  const settings_data& s = settings_record;
  EXPECT_STREQ(s.own_letters, "asdf;");  // the semicolon is among the layout's letters
  EXPECT_STREQ(s.own_numbers, "1234");
  EXPECT_STREQ(s.own_symbols, ":");
  EXPECT_STREQ(s.own_capitals, "AB");
  // The editor reads the typable characters and leaves them as they were built: the Enter
  // key is a line feed there, as the text reader needs it.
  EXPECT_EQ(std::strchr(drill_chars.typable_chars, enter_in_lists), nullptr);
  EXPECT_NE(std::strchr(drill_chars.typable_chars, '\n'), nullptr);
}

// --- File-name editor: window at row 11, column 17; the name on screen row 14 from column
// 20, the message row on screen row 15.

class FileNameEditor : public LineEditors {
 protected:
  // Types `name` and Enter, then Esc when the editor is still open; the message shown
  // after the Enter ("" when none) and the name returned.
  std::pair<std::string, std::string> try_name(const std::string& name) {
    std::memset(settings_record.own_text_name, 0, sizeof settings_record.own_text_name);
    shots_.clear();
    give_keys(then(typing(name), {keys::enter, keys::esc}));
    std::string result = edit_file_name(11, 17);
    std::string message;
    if (keys_left() == 0) message = file_name_message(name.size() + 1);
    return {message, result};
  }
  static std::string shown(int offset) { return msg(offset); }
};

TEST_F(FileNameEditor, Screen) {
  std::strcpy(settings_record.own_text_name, "notes.txt");
  give_keys({keys::esc});
  EXPECT_STREQ(edit_file_name(11, 17), "notes.txt");
  const TextCells& s = shots_[0];
  EXPECT_EQ(cells_row(s, 11).substr(17), "\xD5" + std::string(54, '\xCD') + "\xB8");
  EXPECT_EQ(cells_row(s, 12).substr(17, 50),
            "\xB3     Key in a filename or full path and filename:");
  EXPECT_EQ(cells_row(s, 14).substr(17, 53), "\xB3  notes.txt" + std::string(41, '_'));
  EXPECT_EQ(cells_row(s, 16).substr(17, 48), "\xB3      BKSP to Erase;  ESC to Menu;  F9 to Clear");
  EXPECT_EQ(cells_row(s, 17).substr(17, 38), "\xB3              <CR> to Accept and EXIT");
  EXPECT_EQ(cells_attr(s, 12, 23), 0x1A);
  EXPECT_EQ(cells_attr(s, 14, 20), 0x1E);
  EXPECT_EQ(cells_attr(s, 14, 30), 0x1A);
  EXPECT_EQ(cells_attr(s, 16, 24), 0x1F);
}

TEST_F(FileNameEditor, AcceptsAReadableFileAsTyped) {
  std::string path = (dir_ / "ReadMe.TXT").string();
  std::ofstream(path) << "Some text.\n";
  auto [message, name] = try_name(path);
  EXPECT_EQ(message, "");
  EXPECT_EQ(name, path);  // the case is kept
  EXPECT_EQ(keys_left(), 1u);
  EXPECT_EQ(beeps(), 0);
  // A device's name is reserved only as the whole name, not as the last part of a path.
  std::ofstream(dir_ / "con") << "text\n";
  EXPECT_EQ(try_name((dir_ / "con").string()).second, (dir_ / "con").string());
}

TEST_F(FileNameEditor, Refusals) {
  fs::create_directory(dir_ / "folder");
  std::ofstream(dir_ / "con") << "a device name, even though the file exists\n";
  struct Case {
    std::string name;
    int message;
  } cases[] = {
      {"con", 5173},
      {"CON", 5173},
      {"Con.txt", 5173},
      {"nul.dat", 5173},
      {"lpt1", 5173},
      {"COM9.x", 5173},
      {"prog.exe", 5131},
      {"PROG.EXE", 5131},
      {"game.Com", 5131},
      {"a.comics", 5131},
      {"", 5221},
      {(dir_ / "missing.txt").string(), 5221},
      {(dir_ / "folder").string(), 5221},
      {"console", 5221},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fe_.tones.clear();
    auto [message, name] = try_name(c.name);
    EXPECT_EQ(message, shown(c.message));
    EXPECT_EQ(name, "");  // Esc afterwards: nothing was there before
    EXPECT_EQ(beeps(), 1);
  }
}

TEST_F(FileNameEditor, KeysThatBeepOrAreRefused) {
  give_keys({word_for('a'), keys::left, keys::right, keys::home, keys::end, keys::up, keys::down,
             keys::pgup, keys::pgdn, keys::ins, keys::del, keys::f(1), keys::f(8), keys::f(10),
             word_for(' '), word_for('b'), keys::esc});
  shots_.clear();
  edit_file_name(11, 17);
  EXPECT_EQ(beeps(), 14);  // 13 keys that cannot move the cursor, and the message's beep
  EXPECT_EQ(file_name_message(15), " Not a valid character for a Filename");
  EXPECT_EQ(shot_text(15, 14, 20, 3), "a__");
  EXPECT_EQ(shot_text(16, 14, 20, 3), "ab_");
  EXPECT_EQ(file_name_message(16), "");  // the message goes with the next key
}

TEST_F(FileNameEditor, FiftyCharactersAndNoMore) {
  std::string folder = (dir_ / "d").string();
  fs::create_directory(folder);
  std::string name = folder + "/" + std::string(50 - folder.size() - 1, 'n');
  ASSERT_EQ(name.size(), 50u);
  std::ofstream(name) << "text\n";
  give_keys(then(typing(name + "x"), {keys::enter}));
  EXPECT_EQ(edit_file_name(11, 17), name);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(FileNameEditor, BackspaceEscAndF9) {
  std::string path = (dir_ / "a.txt").string();
  std::ofstream(path) << "text\n";
  std::strcpy(settings_record.own_text_name, "old.txt");
  give_keys(then({keys::backspace, keys::backspace, keys::backspace, keys::backspace},
                 then(typing("new"), {keys::esc})));
  EXPECT_STREQ(edit_file_name(11, 17), "old.txt");

  give_keys({keys::f(9), keys::esc});
  EXPECT_STREQ(edit_file_name(11, 17), "");
  for (char c : settings_record.own_text_name) EXPECT_EQ(c, 0);

  fe_.tones.clear();
  give_keys(then({keys::backspace, word_for('q'), keys::backspace, keys::backspace},
                 then(typing(path), {keys::enter})));
  EXPECT_EQ(edit_file_name(11, 17), path);
  EXPECT_EQ(beeps(), 2);
}

// --- Drill-count editor: window at row 15, column 25; the field on screen row 17 from
// column 59, the message row on screen row 18.

TEST_F(LineEditors, DrillCountScreen) {
  current_run.target_chars = 20;
  give_keys({keys::esc});
  EXPECT_EQ(edit_drill_count(), -1);
  const TextCells& s = shots_[0];
  EXPECT_EQ(cells_row(s, 15).substr(25), "\xD5" + std::string(43, '\xCD') + "\xB8");
  EXPECT_EQ(cells_row(s, 16).substr(25), "\xB3Your Current Drill Count is  20 Characters \xB3");
  EXPECT_EQ(cells_row(s, 17).substr(25), "\xB3     Type in a number 11 to 999: ___       \xB3");
  EXPECT_EQ(cells_row(s, 19).substr(25), "\xB3 BKSP to Erase;  ESC to Menu;  F9 to Clear \xB3");
  EXPECT_EQ(cells_row(s, 20).substr(25), "\xB3         <CR> to Accept and EXIT           \xB3");
  EXPECT_EQ(cells_attr(s, 16, 26), 0x1E);
  EXPECT_EQ(cells_attr(s, 17, 31), 0x1A);
  EXPECT_EQ(cells_attr(s, 17, 59), 0x1A);
  EXPECT_EQ(cells_attr(s, 19, 27), 0x1F);
}

TEST_F(LineEditors, DrillCounts) {
  struct Case {
    std::vector<uint16_t> keys;
    const char* message;  // after the keys, before Enter; "" for none
    int result;
    const char* field;
    int beeps;
  } cases[] = {
      {typing("11\r"), "", 1, "11", 0},
      {typing("999\r"), "", 1, "999", 0},
      {typing("011\r"), "", 1, "011", 0},
      {typing("1000\r"), "", 1, "100", 1},  // a fourth digit beeps
      {typing("10\r\x1b"), " Sorry, number range limited to 11 -> 999", -1, "", 1},
      {typing("\r\x1b"), " Sorry, number range limited to 11 -> 999", -1, "", 1},
      {typing("1x"), " Not a valid digit - must be 0 to 9", 0, "", 1},
      {{keys::backspace, word_for('5'), keys::f(9), word_for('7'), keys::backspace, keys::esc},
       "",
       -1,
       "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::memset(editing.count_field, 0, sizeof editing.count_field);
    fe_.tones.clear();
    shots_.clear();
    std::vector<uint16_t> list = c.keys;
    if (c.result == 0) list = then(list, {keys::esc});
    give_keys(list);
    int result = edit_drill_count();
    EXPECT_EQ(result, c.result == 0 ? -1 : c.result);
    if (c.result != 0) {
      EXPECT_STREQ(editing.count_field, c.field);
    }
    if (*c.message) {
      size_t after = c.result == 0 ? c.keys.size() : c.keys.size() - 1;
      EXPECT_EQ(count_message(after), c.message);
    }
    EXPECT_EQ(beeps(), c.beeps);
  }
  EXPECT_STREQ(editing.count_field, "");  // Esc leaves it empty
}

TEST_F(LineEditors, QuietModeSilencesTheEditors) {
  settings_record.quiet_mode = 1;
  give_keys(then(typing("1x1000\r"), {}));
  EXPECT_EQ(edit_drill_count(), 1);
  EXPECT_EQ(beeps(), 0);
}

}  // namespace
