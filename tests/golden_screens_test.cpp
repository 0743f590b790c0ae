// Every distinct screen of the program, driven there by a headless script and compared cell
// for cell, text and attributes, with the screens kept in tests/golden/ (KS_UPDATE_GOLDEN=1
// rewrites them). Each case runs the program once in a folder of its own, on the fixture's
// fixed clock, so the cases run in any order and side by side.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "golden_files.h"
#include "headless_program.h"
#include "read_text.h"
#include "state/settings_record.h"

namespace {

// Past the title pause and the introduction to the main menu.
#define TO_THE_MENUS "key Space\nkey Space\n"
// From the main menu through the exit prompt and the closing text to the end.
#define TO_THE_END "key Esc\nkey y\nkey x\nkey x\n"

// What a case puts in the data folder (or the run's folder) before the run.
enum Files {
  first_run,         // nothing: a new user
  own_text,          // a text file of the user's own, "mytext.txt" in the run's folder
  helpers_on,        // settings with every keyboard helper switched on
  drill_of_fs,       // settings whose drill is 20 f's
  saved_statistics,  // the drill of f's, and options that save settings and statistics
  damaged_settings,  // a settings file whose signature is wrong
};

struct Screens {
  const char* name;
  Files files;
  const char* script;
  std::vector<const char*> snaps;  // the kept screens, by the script's snapshot names
  int status;                      // the program's exit status
  bool pictures;                   // the graphics screens: their pictures are kept too
  const char* arguments = "";      // the command line, such as a layout's -K
};

const Screens cases[] = {
    // The title sequence: the opening windows during their pause, then the introduction.
    {"Title",
     first_run,
     "snap title_windows\nkey Space\nsnap title_introduction\nkey Space\n" TO_THE_END,
     {"title_windows", "title_introduction"},
     0,
     false},
    // The cascade of menus, each with its first entry highlighted, and the idle hint.
    {"Menus",
     first_run,
     TO_THE_MENUS "snap menu_main\nwait 9000\nsnap menu_main_hint\n"
                  "key F2\nsnap menu_beginner\nkey Right\nsnap menu_intermediate\nkey Right\n"
                  "snap menu_advanced\nkey Right\nsnap menu_helpers\nkey Esc\n" TO_THE_END,
     {"menu_main", "menu_main_hint", "menu_beginner", "menu_intermediate", "menu_advanced",
      "menu_helpers"},
     0,
     false},
    {"Submenus",
     first_run,
     TO_THE_MENUS "key F2\nkey F3\nsnap submenu_letters\nkey Esc\nkey F4\nsnap submenu_numbers\n"
                  "key Esc\nkey F5\nsnap submenu_capitals\nkey Esc\nkey Esc\n" TO_THE_END,
     {"submenu_letters", "submenu_numbers", "submenu_capitals"},
     0,
     false},
    {"Editors",
     first_run,
     TO_THE_MENUS "key F2\nkey F9\nsnap editor_characters\nkey Esc\nkey Esc\n"
                  "key F4\nkey F6\nsnap editor_file_name\nkey Esc\nkey Esc\n"
                  "key F5\nkey F9\nsnap editor_drill_count\nkey Esc\nkey Esc\n" TO_THE_END,
     {"editor_characters", "editor_file_name", "editor_drill_count"},
     0,
     false},
    {"Help",
     first_run,
     TO_THE_MENUS
     "key F1\nsnap help_topics\nkey Enter\nsnap help_page\nkey Esc\nkey Esc\n" TO_THE_END,
     {"help_topics", "help_page"},
     0,
     false},
    // The drill of the home keys at its start.
    {"Drill",
     first_run,
     TO_THE_MENUS "key F10\nwait 2000\nsnap drill\nkey Esc\nkey Esc\n" TO_THE_END,
     {"drill"},
     0,
     true},
    // The same screen with hidden keys, outlined home keys and finger lines: they change
    // only the picture, the text and its colours stay.
    {"DrillWithHelpers",
     helpers_on,
     TO_THE_MENUS "key F10\nwait 2000\nsnap drill_helpers\nkey Esc\nkey Esc\n" TO_THE_END,
     {"drill_helpers"},
     0,
     true},
    // The drill of the home keys on each keyboard of its own country's letters.
    {"GermanDrill",
     first_run,
     TO_THE_MENUS "key F10\nwait 2000\nsnap de_drill\nkey Esc\nkey Esc\n" TO_THE_END,
     {"de_drill"},
     0,
     true,
     "-Kde"},
    {"FrenchDrill",
     first_run,
     TO_THE_MENUS "key F10\nwait 2000\nsnap fr_drill\nkey Esc\nkey Esc\n" TO_THE_END,
     {"fr_drill"},
     0,
     true,
     "-Kfr"},
    {"SpanishDrill",
     first_run,
     TO_THE_MENUS "key F10\nwait 2000\nsnap es_drill\nkey Esc\nkey Esc\n" TO_THE_END,
     {"es_drill"},
     0,
     true,
     "-Kes"},
    {"SwedishDrill",
     first_run,
     TO_THE_MENUS "key F10\nwait 2000\nsnap sv_drill\nkey Esc\nkey Esc\n" TO_THE_END,
     {"sv_drill"},
     0,
     true,
     "-Ksv"},
    // A drill of f's typed to its end, and its statistics.
    {"Statistics",
     drill_of_fs,
     TO_THE_MENUS
     "key F10\ntype ffffffffffffffffffff\nwait 2000\nsnap statistics\nkey Esc\n" TO_THE_END,
     {"statistics"},
     0,
     false},
    {"Words",
     first_run,
     TO_THE_MENUS
     "key F3\nkey F2\nkey F10\nwait 2000\nsnap exercise_words\nkey Esc\nkey Esc\n" TO_THE_END,
     {"exercise_words"},
     0,
     true},
    {"Sentences",
     first_run,
     TO_THE_MENUS "key F4\nkey F2\nkey F10\nwait 2000\nsnap exercise_sentences\nkey Esc\n"
                  "key Esc\n" TO_THE_END,
     {"exercise_sentences"},
     0,
     true},
    {"Paragraphs",
     first_run,
     TO_THE_MENUS "key F4\nkey F4\nkey F10\nwait 2000\nsnap exercise_paragraphs\nkey Esc\n"
                  "key Esc\n" TO_THE_END,
     {"exercise_paragraphs"},
     0,
     true},
    {"OwnText",
     own_text,
     TO_THE_MENUS "key F4\nkey F6\ntype mytext.txt\nkey Enter\nkey F10\nwait 2000\n"
                  "snap exercise_own_text\nkey Esc\nkey Esc\n" TO_THE_END,
     {"exercise_own_text"},
     0,
     true},
    // Open Typing: its instructions, the time-limit list, and the page counting down.
    {"OpenTyping",
     first_run,
     TO_THE_MENUS
     "key F4\nkey F7\nkey F10\nsnap timed_instructions\nkey Space\n"
     "snap timed_open_typing\nkey F7\nsnap time_limits\nkey Enter\ntype The quick fox\n"
     "wait 5000\nsnap timed_counting\nkey Esc\nkey Esc\n" TO_THE_END,
     {"timed_instructions", "timed_open_typing", "time_limits", "timed_counting"},
     0,
     false},
    {"LongParagraphs",
     first_run,
     TO_THE_MENUS "key F4\nkey F5\nkey F10\nwait 2000\nsnap timed_long_paragraphs\nkey Esc\n"
                  "key Esc\n" TO_THE_END,
     {"timed_long_paragraphs"},
     0,
     false},
    // A drill saved to the history, then the exit prompt, the history (left with F1 for the
    // main menu: Esc would run the drill again) and the closing texts (the fixture's day,
    // 2026-03-05, is a multiple of 9: the extra page comes first).
    {"Exit",
     saved_statistics,
     TO_THE_MENUS "key F10\ntype ffffffffffffffffffff\nwait 2000\nkey Esc\nkey Esc\n"
                  "snap exit_prompt\nkey h\nsnap history\nkey F7\nsnap history_print\nkey Esc\n"
                  "key F1\nkey Esc\nkey y\n"
                  "snap closing_extra\nkey x\nsnap closing\nkey x\n",
     {"exit_prompt", "history", "history_print", "closing_extra", "closing"},
     0,
     false},
    // The history of a new user, from the exit prompt.
    {"NoHistory",
     first_run,
     TO_THE_MENUS "key Esc\nkey h\nsnap history_empty\nkey x\n" TO_THE_END,
     {"history_empty"},
     0,
     false},
    // Open Typing with a limit of one minute, to the box that says the time is up.
    {"TimeUp",
     first_run,
     TO_THE_MENUS "key F4\nkey F7\nkey F10\nkey Space\nkey F7\nkey Up\nkey Up\nkey Enter\n"
                  "type a\nwait 60500\nsnap timed_finished\nwait 5000\nsnap timed_statistics\n"
                  "key Esc\n" TO_THE_END,
     {"timed_finished", "timed_statistics"},
     0,
     false},
    // A missing own text, which the file-name editor refuses, and a damaged settings file,
    // whose error box ends the program.
    {"MissingFile",
     first_run,
     TO_THE_MENUS "key F4\nkey F6\ntype missing.txt\nkey Enter\nsnap editor_file_not_found\n"
                  "key x\nkey Esc\nkey Esc\n" TO_THE_END,
     {"editor_file_not_found"},
     0,
     false},
    {"DamagedFile",
     damaged_settings,
     TO_THE_MENUS "snap error_damaged_file\nkey x\n",
     {"error_damaged_file"},
     3,
     false},
};

class GoldenScreens : public HeadlessProgram, public testing::WithParamInterface<Screens> {
 protected:
  void put(Files files) {
    settings_data s = default_settings();
    options_data o = default_options();
    switch (files) {
      case first_run:
        break;
      case own_text:
        std::ofstream(dir_ / "mytext.txt") << "My own words to type,\n"
                                              "two lines of them.\n";
        break;
      case helpers_on:
        s.hidden_keys = s.outline_home_keys = s.finger_lines = 1;
        write_settings(s);
        break;
      case drill_of_fs:
        write_settings(HeadlessProgram::f_drill(20));
        break;
      case saved_statistics:
        write_settings(HeadlessProgram::f_drill(20));
        o.save_settings_flag = 1;
        o.save_statistics_flag = 1;
        std::ofstream(data_ / "KEYSTREL.INI", std::ios::binary)
            .write(reinterpret_cast<const char*>(&o), sizeof o);
        break;
      case damaged_settings:
        std::memcpy(s.signature, "XXXX", 4);
        write_settings(s);
        break;
    }
  }
  // The fixture's run, but with the data folder named relative to the run's folder, so that
  // a message naming a file in it reads the same wherever the temporary folder lies.
  int run_here(const std::string& script, const std::string& arguments) {
    std::ofstream(dir_ / "script") << script;
    std::string command = "cd '" + dir_.string() +
                          "' && timeout 120 env KSSPEC=data KEYSTRELLE_CLOCK='2026-03-05 14:00:00' "
                          "KEYSTRELLE_DISPLAY=headless KEYSTRELLE_SCRIPT=script KEYSTRELLE_OUT=out "
                          "'" KS_BIN_DIR "/keystrelle' " +
                          arguments + " </dev/null >stdout 2>stderr";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_P(GoldenScreens, AreAsKept) {
  const Screens& c = GetParam();
  put(c.files);
  EXPECT_EQ(run_here(c.script, c.arguments), c.status) << read_text(dir_ / "stderr");
  for (const char* snap : c.snaps) {
    SCOPED_TRACE(snap);
    expect_golden_screen(out_, snap, snap);
    if (c.pictures) expect_golden_picture(out_, snap, snap);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GoldenScreens, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Screens>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
