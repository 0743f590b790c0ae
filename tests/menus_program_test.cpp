// The menus and line editors in the built program, driven by headless scripts: the main
// menu's first screen, the highlight's moves, hot keys, the idle hint and Esc; the
// submenus; what the commands leave in the saved settings and on the menus; the editors'
// refusals and acceptance; the ticks carried to the next run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "headless_program.h"
#include "read_text.h"
#include "state/settings_record.h"

namespace {

namespace fs = std::filesystem;

// Past the title pause and the introduction to the menus.
constexpr const char* to_the_menus = "key Space\nkey Space\n";
// "Save Program Settings" switched on from the first screen (four Ups from "Begin Typing"),
// so that the end of the script writes the settings file; the highlight stays there.
constexpr const char* saving = "key Up\nkey Up\nkey Up\nkey Up\nkey Enter\n";

// A snapshot's text as its 25 rows, missing ones empty.
std::vector<std::string> rows_of(const std::string& text) {
  std::vector<std::string> lines = lines_of(text);
  lines.resize(25);
  return lines;
}

std::string utf8_of(const std::u32string& cells) {
  std::string s;
  for (char32_t cp : cells) {
    if (cp < 0x80) {
      s += char(cp);
    } else if (cp < 0x800) {
      s += char(0xC0 | cp >> 6);
      s += char(0x80 | (cp & 0x3F));
    } else {
      s += char(0xE0 | cp >> 12);
      s += char(0x80 | (cp >> 6 & 0x3F));
      s += char(0x80 | (cp & 0x3F));
    }
  }
  return s;
}

class MenusProgram : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-menus-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the program from dir_ with `script` after the way to the menus; snapshots go to
  // dir_/out, the user's files to dir_/data. The exit status.
  int run(const std::string& script) {
    fs::remove_all(dir_ / "out");
    std::ofstream(dir_ / "script") << to_the_menus << script;
    std::string command = "cd '" + dir_.string() + "' && timeout 60 " + headless_command({}) +
                          " </dev/null >stdout 2>stderr";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<std::string> screen(const std::string& snap) const {
    return rows_of(read_text(dir_ / "out" / (snap + ".txt")));
  }
  // `width` cells of a row of a snapshot from column `col`, trailing spaces removed.
  std::string text(const std::string& snap, int row, int col, int width = 80) const {
    std::u32string cells = cells_of(screen(snap)[size_t(row)]);
    cells.resize(80, U' ');
    std::u32string part = cells.substr(size_t(col), size_t(width));
    return utf8_of(part.substr(0, part.find_last_not_of(U' ') + 1));
  }
  // The attribute of a cell, as two hex digits.
  std::string attr(const std::string& snap, int row, int col) const {
    std::vector<std::string> rows = rows_of(read_text(dir_ / "out" / (snap + ".attr")));
    return rows[size_t(row)].substr(size_t(col) * 2, 2);
  }
  // The first row from `from` on whose cell at `col` is drawn highlighted; -1 when none.
  int highlighted_row(const std::string& snap, int col, int from = 1) const {
    std::vector<std::string> rows = rows_of(read_text(dir_ / "out" / (snap + ".attr")));
    for (int r = from; r < 25; ++r)
      if (rows[size_t(r)].substr(size_t(col) * 2, 2) == "0f") return r;
    return -1;
  }
  bool shows(const std::string& snap, const std::string& what) const {
    return read_text(dir_ / "out" / (snap + ".txt")).find(what) != std::string::npos;
  }
  settings_data saved_settings() const {
    settings_data s{};
    std::ifstream in(dir_ / "data" / "SETTINGS.SAV", std::ios::binary);
    in.read(reinterpret_cast<char*>(&s), sizeof s);
    EXPECT_EQ(in.gcount(), std::streamsize(sizeof s)) << "no settings file";
    return s;
  }
  static std::vector<int> checked(const settings_data& s) {
    std::vector<int> items;
    for (uint16_t i : s.checked_items)
      if (i >> 8) items.push_back(i);
    return items;
  }

  fs::path dir_;
};

// --- MAIN MENU --------------------------------------------------------------------------

TEST_F(MenusProgram, MainMenuFirstScreen) {
  ASSERT_EQ(run("snap main\n"), 0);
  const char* expected =
      "╔═══════════════════╗ ╔════════════MAIN MENU════════════╗\n"
      "║                   ║ ║  Begin Typing                F10║\n"
      "║  * KEYSTRELLE *   ║ ║  Quick HELP Facility          F1║\n"
      "║     Typing Tutor  ║ ║  BEGINNER Drills Menu         F2║\n"
      "║                   ║ ║  INTERMEDIATE Exercises Menu  F3║\n"
      "╚═══════════════════╝ ║  ADVANCED Exercises Menu      F4║\n"
      "                      ║  KEYBOARD Helpers Menu        F5║\n"
      "                      ║√ Beginner SKILL; 0-15 WPM       ║\n"
      "                      ║  Intermediate SKILL; 15-45 WPM  ║\n"
      "                      ║  Advanced SKILL; +45 WPM        ║\n"
      "                      ║  Save Program Settings          ║\n"
      "                      ║  Save Typing Statistics         ║\n"
      "                      ║  Display Next Menu            -►║\n"
      "                      ║  EXIT to MS-DOS              ESC║\n"
      "                      ║  ↑ ↓  Keys to move the cursor;  ║\n"
      "                      ║ Press: <ent> to select the item;║\n"
      "                      ║ F-key=shortcut select; or <ESC> ║\n"
      "                      ╚═════════════════════════════════╝\n"
      "\n"
      "\n"
      "\n"
      "\n"
      "╔══════════════════════════════════════════════════════════════════════════════╗\n"
      "║ Start typing your selected drill or exercise; default selection is HOME keys ║\n"
      "╚══════════════════════════════════════════════════════════════════════════════╝\n";
  EXPECT_EQ(read_text(dir_ / "out" / "main.txt"), expected);
  struct Cell {
    int row, col;
    const char* attr;
  } cells[] = {
      {0, 0, "70"},   {2, 3, "70"},                                    // the banner
      {0, 22, "30"},  {0, 35, "31"},                                   // the frame and the title
      {1, 23, "0f"},  {1, 55, "0f"},                                   // the highlighted entry
      {2, 23, "30"},  {13, 55, "30"}, {14, 24, "31"}, {16, 54, "31"},  // entries, key help
      {22, 0, "70"},  {23, 2, "70"},  {23, 78, "70"},                  // the description line
      {1, 57, "00"},  {7, 70, "00"},  // the hint's window, black while not idle
      {19, 40, "07"},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(attr("main", c.row, c.col), c.attr) << c.row << "," << c.col;
  std::string png = read_text(dir_ / "out" / "main.png");
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// Each key moves the highlight one entry, wrapping at both ends; a letter moves it up.
TEST_F(MenusProgram, MainMenuHighlightMoves) {
  const struct {
    const char* key;
    int entry;  // highlighted after it
  } moves[] = {{"Up", 12},       {"Down", 0}, {"a", 12},    {"Down", 0}, {"End", 1},
               {"PgDn", 2},      {"Tab", 3},  {"Space", 4}, {"Home", 3}, {"PgUp", 2},
               {"Backspace", 1}, {"Left", 0}, {"Down", 1}};
  std::string script;
  for (size_t i = 0; i < std::size(moves); ++i)
    script += std::string("key ") + moves[i].key + "\nsnap m" + std::to_string(i) + "\n";
  ASSERT_EQ(run(script), 0);
  for (size_t i = 0; i < std::size(moves); ++i) {
    std::string snap = "m";
    snap += std::to_string(i);
    EXPECT_EQ(highlighted_row(snap, 23), 1 + moves[i].entry) << moves[i].key;
    EXPECT_EQ(highlighted_row(snap, 23, 2 + moves[i].entry), -1) << "only one highlight";
  }
  EXPECT_EQ(text("m0", 23, 2, 76),
            "ENDS your Keystrelle session and returns to the MS-DOS Operating System");
}

TEST_F(MenusProgram, HotKeysChooseAtOnce) {
  ASSERT_EQ(run("key Down\nkey Down\nkey Down\nkey F5\nsnap helpers\nkey Esc\nsnap main\n"), 0);
  // F5 took the highlight to its entry, whose menu opened over the main menu.
  EXPECT_EQ(text("helpers", 4, 30, 35), "╔════════KEYBOARD HELPERS═════════╗");
  EXPECT_EQ(attr("helpers", 6, 23), "0f");  // "KEYBOARD Helpers Menu", beside the new menu
  EXPECT_EQ(highlighted_row("helpers", 31), 5);
  EXPECT_EQ(text("helpers", 23, 2, 76),
            "Start typing your drill or exercise selected from this or another menu");
  // Esc there: every menu closed, the main menu again on the entry chosen last.
  EXPECT_FALSE(shows("main", "KEYBOARD HELPERS"));
  EXPECT_EQ(highlighted_row("main", 23), 6);
  EXPECT_EQ(text("main", 23, 2, 76),
            "Display the Keyboard Helpers Menu to select additional Keystrelle options");
}

TEST_F(MenusProgram, IdleHintOnTheEighthSecond) {
  ASSERT_EQ(run("key Down\nwait 6900\nsnap before\nwait 1100\nsnap after\nkey Down\nwait 3000\n"
                "snap stays\n"),
            0);
  EXPECT_EQ(text("before", 1, 57), "");
  EXPECT_EQ(text("after", 1, 57), "◄────<<");
  EXPECT_EQ(text("after", 2, 57), " Select this");
  EXPECT_EQ(text("after", 3, 57), " item or press");
  EXPECT_EQ(text("after", 4, 57), " F10 anytime");
  EXPECT_EQ(text("after", 5, 57), " to start");
  EXPECT_EQ(text("after", 6, 57), " typing.");
  EXPECT_EQ(attr("after", 1, 57), "84");
  EXPECT_EQ(attr("after", 3, 60), "04");
  EXPECT_EQ(text("stays", 1, 57), "◄────<<");  // written once; it goes when the menu returns
}

TEST_F(MenusProgram, EscInMenusTwoToFive) {
  ASSERT_EQ(run("key F2\nkey Right\nkey Right\nkey Right\nsnap cascade\nkey Esc\nsnap main\n"
                "key F4\nkey Esc\nsnap again\n"),
            0);
  for (const char* title :
       {"BEGINNER DRILLS", "INTERMEDIATE EXERCISES", "ADVANCED EXERCISES", "KEYBOARD HELPERS"}) {
    EXPECT_TRUE(shows("cascade", title)) << title;
    EXPECT_FALSE(shows("main", title)) << title;
  }
  EXPECT_EQ(highlighted_row("main", 23), 3);   // BEGINNER Drills Menu, chosen last
  EXPECT_EQ(highlighted_row("again", 23), 5);  // ADVANCED Exercises Menu
  EXPECT_EQ(text("main", 0, 22), "╔════════════MAIN MENU════════════╗");
}

TEST_F(MenusProgram, KeysTypedAheadAreDiscarded) {
  ASSERT_EQ(run("burst Down Down Down\nsnap s\n"), 0);
  EXPECT_EQ(highlighted_row("s", 23), 2);
}

// Twenty keys at once (a paste) fill the fifteen places of the buffer: the rest are dropped
// with the PC's beep, unless Quiet Mode is on.
TEST_F(MenusProgram, KeysPastTheFullBufferBeep) {
  auto beeps = [&] {
    std::istringstream log(read_text(dir_ / "out" / "speaker.log"));
    int n = 0;
    for (uint64_t ms, hz, ticks; log >> ms >> hz >> ticks;) n += hz == 1000;
    return n;
  };
  const std::string twenty = "burst a a a a a a a a a a a a a a a a a a a a\n";
  ASSERT_EQ(run("snap before\n" + twenty + "snap after\n"), 0);
  EXPECT_GE(beeps(), 1);
  // Quiet Mode: KEYBOARD HELPERS, its first option.
  ASSERT_EQ(run("key F5\nkey F2\nkey Esc\n" + twenty + "snap after\n"), 0);
  EXPECT_EQ(beeps(), 0);
}

// --- Submenus ---------------------------------------------------------------------------

TEST_F(MenusProgram, NoNumbersRule) {
  ASSERT_EQ(run("key F2\nkey F4\nsnap open\nkey Down\nkey Down\nkey Down\nkey Enter\nsnap ticked\n"
                "key Up\nkey Enter\nsnap unticked\nkey Enter\nkey Up\nkey Up\nkey Up\nkey Up\n"
                "key Enter\nsnap none\n"),
            0);
  // Frame at row 3, column 26: entry e on row 5 + e, its tick in column 27.
  EXPECT_EQ(text("open", 3, 26, 26), "╔════╡ ADD NUMBERS ╞═════╗");
  EXPECT_EQ(text("open", 5, 27, 24), "  Quick HELP          F1");
  EXPECT_EQ(text("open", 6, 27, 24), "√ NO NUMBERS");
  EXPECT_EQ(attr("open", 5, 27), "0f");
  EXPECT_EQ(attr("open", 6, 27), "70");
  EXPECT_EQ(attr("open", 3, 30), "71");
  EXPECT_EQ(text("ticked", 8, 27, 1), "√");  // 3  8
  EXPECT_EQ(text("ticked", 6, 27, 1), "");   // NO NUMBERS
  EXPECT_EQ(attr("ticked", 9, 28), "0f");    // Enter moved down
  EXPECT_EQ(text("unticked", 8, 27, 1), "");
  EXPECT_EQ(text("unticked", 6, 27, 1), "√");
  // 3 8 and 2 9 ticked, then NO NUMBERS: every group unticked.
  EXPECT_EQ(text("none", 6, 27, 1), "√");
  for (int r = 7; r <= 10; ++r) EXPECT_EQ(text("none", r, 27, 1), "") << r;
}

TEST_F(MenusProgram, F1OnExitAppliesTheMarksThenHelp) {
  ASSERT_EQ(run(std::string(saving) +
                "key F2\nkey F3\nkey Down\nkey Down\nkey Enter\nkey Up\nkey Up\nkey Up\nkey Up\n"
                "snap exit\nkey F1\nsnap help\nkey Esc\nsnap back\n"),
            0);
  EXPECT_EQ(attr("exit", 16, 28), "0f");  // EXIT
  EXPECT_FALSE(shows("help", "ADD MORE LETTERS"));
  EXPECT_TRUE(shows("help", "HELP"));
  // After the help, BEGINNER DRILLS with the new mark.
  EXPECT_EQ(text("back", 1, 24, 35), "╔═════════BEGINNER DRILLS═════════╗");
  EXPECT_EQ(text("back", 5, 25, 33), "√ Add More Letters...          F3");
  settings_data s = saved_settings();
  EXPECT_STREQ(s.drill_letters, "asdfjkl; ru");
  EXPECT_EQ(s.current_menu, 2);
}

// --- Commands: what they leave in the settings file ----------------------------------

TEST_F(MenusProgram, CommandEffectsAreSaved) {
  const std::string masters_symbols = ".,:?!'\"-()/=@#$%&*+_<>[]{}\\|^`~";
  struct Case {
    const char* keys;
    std::function<void(const settings_data&)> check;
    std::vector<int> ticks;  // menu * 256 + entry, in menu order
  } cases[] = {
      {"key F2\nkey F7\n",
       [](const settings_data& s) {
         EXPECT_EQ(s.capitals_only, 1);
         EXPECT_STREQ(s.drill_letters, "");
         EXPECT_STREQ(s.drill_capitals, "ASDFJKLEIRUGHTYQWOPCVNZXBM");
         EXPECT_EQ(s.selection_code, 2);
       },
       {0x106, 0x109, 0x207, 0x505, 0x507, 0x600, 0x601, 0x701, 0x801}},
      {"key F2\nkey F6\n",
       [&](const settings_data& s) {
         EXPECT_EQ(s.punctuation, 1);
         EXPECT_EQ(std::string(s.drill_symbols), masters_symbols);
         EXPECT_STREQ(s.drill_letters, "asdfjkl; ");
       },
       {0x106, 0x109, 0x202, 0x206, 0x505, 0x507, 0x600, 0x601, 0x701, 0x801}},
      {"key F3\nkey F3\n",
       [](const settings_data& s) {
         EXPECT_EQ(s.exercise_kind, 1);
         EXPECT_EQ(s.selection_code, 6);
         // By name: found in the program's folder wherever it is installed.
         EXPECT_STREQ(s.exercise_file, "ks33.typ");
       },
       {0x106, 0x109, 0x303, 0x505, 0x507, 0x600, 0x601, 0x701, 0x801}},
      {"key F4\nkey F7\n",
       [](const settings_data& s) {
         EXPECT_EQ(s.exercise_kind, 3);
         EXPECT_EQ(s.open_typing, 1);
         EXPECT_EQ(s.selection_code, 14);
         EXPECT_STREQ(s.exercise_file, "");
       },
       {0x106, 0x109, 0x407, 0x505, 0x507, 0x600, 0x601, 0x701, 0x801}},
      {"key F5\nkey F2\n",
       [](const settings_data& s) {
         EXPECT_EQ(s.quiet_mode, 1);
         EXPECT_EQ(s.beep_errors, 0);
       },
       {0x106, 0x109, 0x202, 0x502, 0x507, 0x600, 0x601, 0x701, 0x801}},
      {"key F5\nkey F9\ntype 011\nkey Enter\n",
       [](const settings_data& s) { EXPECT_EQ(s.drill_count, 11); },
       {0x106, 0x109, 0x202, 0x505, 0x507, 0x600, 0x601, 0x701, 0x801}},
      {"key Up\nkey Up\nkey Enter\n",  // from "Save Program Settings" up to Intermediate SKILL
       [](const settings_data& s) {
         EXPECT_EQ(s.skill_level, 2);
         EXPECT_EQ(s.pace_level, 2);
         EXPECT_EQ(s.drill_count, 40);
       },
       {0x107, 0x109, 0x202, 0x505, 0x507, 0x600, 0x601, 0x701, 0x801}},
      {"key F2\nkey F3\nkey Down\nkey Down\nkey Enter\nkey Esc\n",
       [](const settings_data& s) {
         EXPECT_STREQ(s.drill_letters, "asdfjkl; ru");
         EXPECT_EQ(s.exercise_kind, 0);
       },
       {0x106, 0x109, 0x202, 0x203, 0x505, 0x507, 0x600, 0x601, 0x605, 0x701, 0x801}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    fs::remove_all(dir_ / "data");
    ASSERT_EQ(run(std::string(saving) + c.keys), 0);
    settings_data s = saved_settings();
    c.check(s);
    EXPECT_EQ(checked(s), c.ticks);
  }
}

// The marks saved with the settings are the marks of the next run.
TEST_F(MenusProgram, TicksSurviveARestart) {
  ASSERT_EQ(run(std::string(saving) + "key F3\nkey F3\nkey Left\nkey Left\nkey F5\nkey F4\n"), 0);
  ASSERT_EQ(run("snap main\nkey F3\nsnap words\nkey Esc\nkey F5\nsnap helpers\n"), 0);
  EXPECT_EQ(text("main", 10, 23, 33), "√ Save Program Settings");
  EXPECT_EQ(text("words", 6, 27, 33), "√ WORDS - 4 Letter Groups      F3");
  EXPECT_EQ(text("helpers", 9, 31, 33), "√ Outline HOME Keys            F4");
  settings_data s = saved_settings();
  EXPECT_EQ(s.exercise_kind, 1);
}

// --- Line editors -----------------------------------------------------------------------

TEST_F(MenusProgram, DrillCountEditor) {
  ASSERT_EQ(run(std::string(saving) +
                "key F5\nkey F9\nsnap open\ntype 10\nkey Enter\nsnap refused\nkey Backspace\n"
                "key Backspace\ntype 1000\nsnap four\nkey Enter\nsnap accepted\n"),
            0);
  EXPECT_EQ(text("open", 16, 26, 43), "Your Current Drill Count is  20 Characters");
  EXPECT_EQ(text("refused", 18, 27, 42), " Sorry, number range limited to 11 -> 999");
  EXPECT_EQ(attr("refused", 18, 28), "40");
  EXPECT_EQ(text("four", 17, 59, 3), "100");
  EXPECT_FALSE(shows("accepted", "Drill Count is"));
  EXPECT_EQ(saved_settings().drill_count, 100);
}

TEST_F(MenusProgram, FileNameEditor) {
  std::ofstream(dir_ / "MyText.txt") << "A text of my own to type.\n";
  ASSERT_EQ(run(std::string(saving) +
                "key F4\nkey F6\ntype con\nkey Enter\nsnap device\nkey F9\ntype CON.txt\n"
                "key Enter\nsnap device2\nkey F9\ntype game.exe\nkey Enter\nsnap program\n"
                "key F9\ntype missing.txt\nkey Enter\nsnap missing\nkey F9\ntype MyText.txt\n"
                "key Enter\nsnap accepted\n"),
            0);
  EXPECT_EQ(text("device", 14, 20, 50), "con" + std::string(47, '_'));
  EXPECT_EQ(text("device", 15, 19, 52), " Sorry, that name belongs to a device");
  EXPECT_EQ(text("device2", 15, 19, 52), " Sorry, that name belongs to a device");
  EXPECT_EQ(text("program", 15, 19, 52), " Sorry, program files cannot be typed");
  EXPECT_EQ(text("missing", 15, 19, 52), " File not found; please try again");
  EXPECT_EQ(text("accepted", 10, 29, 33), "√ Type YOUR Own Text...        F6");
  settings_data s = saved_settings();
  EXPECT_STREQ(s.exercise_file, "MyText.txt");  // as typed, relative to the current folder
  EXPECT_STREQ(s.own_text_name, "MyText.txt");
  EXPECT_EQ(s.exercise_kind, 2);
  EXPECT_EQ(s.selection_code, 15);
}

TEST_F(MenusProgram, OwnCharsEditor) {
  ASSERT_EQ(run(std::string(saving) +
                "key F2\nkey F9\ntype asdfjkl;g\nkey F10\nsnap nine\ntype h\nkey F10\n"
                "snap accepted\n"),
            0);
  EXPECT_EQ(text("nine", 19, 14, 52), " Sorry, must select at least 10 characters");
  EXPECT_EQ(text("accepted", 11, 25, 33), "√ Choose Your Own...           F9");
  settings_data s = saved_settings();
  EXPECT_STREQ(s.own_chars, "asdfjkl;gh");
  EXPECT_STREQ(s.drill_letters, "asdfjkl;gh");
  EXPECT_EQ(s.own_choice, -1);
  EXPECT_EQ(s.selection_code, 4);
}

// The 50th character is taken, a 51st only beeps.
TEST_F(MenusProgram, OwnCharsTakeFifty) {
  const std::string fifty = "asdfjkl; eirughtyqwopcvnzxbm1234567890.,:?!'\"-()/=";
  ASSERT_EQ(fifty.size(), 50u);
  ASSERT_EQ(run(std::string(saving) + "key F2\nkey F9\ntype " + fifty + "@\nkey F10\n"), 0);
  EXPECT_EQ(std::string(saved_settings().own_chars), fifty);
  std::istringstream log(read_text(dir_ / "out" / "speaker.log"));
  int beeps = 0;
  for (uint64_t ms, hz, ticks; log >> ms >> hz >> ticks;) beeps += hz == 1000;
  EXPECT_EQ(beeps, 1);
}

}  // namespace
