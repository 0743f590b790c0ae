// The built program from start-up to its end on the headless front end: the files it writes
// on the way out (and on a quit, without waiting for keys), the usage error, the fatal
// start-up failures, and a deep install and data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_program.h"
#include "read_text.h"
#include "state/settings_record.h"

namespace {

namespace fs = std::filesystem;

// Through the title pause and the introduction to the menus, Esc, then Y at the exit prompt
// and a key at the closing text.
constexpr const char* start_to_exit =
    "key Space\n"
    "key Space\n"
    "key Esc\n"
    "key y\n"
    "snap closing\n"
    "key x\n";

class ProgramRun : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-prog-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    data_ = dir_ / "data";
    out_ = dir_ / "out";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs `program` with `script` and `args`; its exit status.
  int run(const std::string& script, const std::string& args = "",
          const std::string& clock = "2026-03-05 14:00:00",
          const std::string& program = KS_BIN_DIR "/keystrelle") {
    std::ofstream(dir_ / "script") << script;
    headless_options o;
    o.data = data_.string();
    o.arguments = args;
    o.clock = clock;
    o.program = program;
    std::string command = "cd '" + dir_.string() + "' && timeout 60 " + headless_command(o) +
                          " </dev/null >stdout 2>stderr";
    int status = std::system(command.c_str());
    stdout_ = read_text(dir_ / "stdout");
    stderr_ = read_text(dir_ / "stderr");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void write_options(int16_t save_settings) {
    options_data o = default_options();
    o.save_settings_flag = save_settings;
    fs::create_directories(data_);
    std::ofstream(data_ / "KEYSTREL.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(&o), sizeof o);
  }

  fs::path dir_, data_, out_;
  std::string stdout_, stderr_;
};

TEST_F(ProgramRun, ExitWritesTheSettingsWhenSwitchedOnAndLeavesUnchangedOptions) {
  write_options(1);
  std::string options_before = read_text(data_ / "KEYSTREL.INI");
  ASSERT_EQ(run(start_to_exit), 0) << stderr_;
  EXPECT_EQ(stderr_, "");
  EXPECT_EQ(read_text(data_ / "KEYSTREL.INI"), options_before);

  std::string settings = read_text(data_ / "SETTINGS.SAV");
  ASSERT_EQ(settings.size(), 562u);
  EXPECT_EQ(settings.substr(0, 8), std::string("KSTRVGA\0", 8));
  EXPECT_EQ(settings.substr(12, 10), "03-05-2026");
  EXPECT_EQ(settings.substr(23, 6), "14:00:");     // a few seconds of virtual time later
  EXPECT_EQ(settings.substr(32, 9), "asdfjkl; ");  // the home keys of a first run
  EXPECT_NE(read_text(out_ / "closing.txt").find("Keystrelle"), std::string::npos);
}

TEST_F(ProgramRun, ExitWithoutChangesWritesNothing) {
  ASSERT_EQ(run(start_to_exit), 0) << stderr_;
  EXPECT_FALSE(fs::exists(data_ / "KEYSTREL.INI"));
  EXPECT_FALSE(fs::exists(data_ / "SETTINGS.SAV"));
}

TEST_F(ProgramRun, QuitInTheMenusSavesWithoutWaitingForKeys) {
  write_options(1);
  ASSERT_EQ(run("key Space\nkey Space\nquit\n"), 0) << stderr_;
  EXPECT_EQ(read_text(data_ / "SETTINGS.SAV").size(), 562u);
}

TEST_F(ProgramRun, QuitDuringTheTitleLeavesTheFilesAlone) {
  write_options(1);
  ASSERT_EQ(run("quit\n"), 0) << stderr_;
  EXPECT_FALSE(fs::exists(data_ / "SETTINGS.SAV"));
}

constexpr const char* usage_text =
    "\nKeystrelle:  Usage - KEYSTREL [ -Kkeyboardname ]\n"
    "               where:  keyboardname = desired keyboard display\n";

// The command line is decided before any front end opens: the headless one never starts
// (its script's snapshot is never taken).
TEST_F(ProgramRun, BadArgumentShowsTheUsageAndEndsWithStatus91) {
  EXPECT_EQ(run("snap never\n", "-mpaint"), 91);
  EXPECT_EQ(stdout_, usage_text);
  EXPECT_FALSE(fs::exists(out_));
  EXPECT_EQ(run("", "-Ktoolongname"), 91);
  EXPECT_EQ(run("", "-MFlash /?"), 0);
}

TEST_F(ProgramRun, HelpAndVersionPrintForTheShellAndEndWithStatus0) {
  for (const char* args : {"--help", "-Kdvorak --help", "-x --help"}) {
    EXPECT_EQ(run("snap never\n", args), 0) << args;
    EXPECT_EQ(stdout_.rfind(usage_text, 0), 0u) << stdout_;
    for (const char* named : {"--version", "--window", "--terminal", "KEYSTRELLE_DISPLAY", "KSSPEC",
                              "window", "terminal", "headless", "Alt+1", "Exit status"})
      EXPECT_NE(stdout_.find(named), std::string::npos) << named;
    EXPECT_EQ(stderr_, "");
    EXPECT_FALSE(fs::exists(out_));
  }
  EXPECT_EQ(run("snap never\n", "--version"), 0);
  EXPECT_EQ(stdout_.substr(0, stdout_.find('\n') + 1), "Keystrelle " KS_VERSION "\n");
  EXPECT_NE(stdout_.find("GPL version 2 or later"), std::string::npos);
  EXPECT_FALSE(fs::exists(out_));
}

// The version of the build is the one the title screen and the manual page show.
TEST_F(ProgramRun, OneVersionOnTheTitleScreenAndInTheManual) {
  ASSERT_EQ(run("snap title\nquit\n"), 0) << stderr_;
  EXPECT_NE(read_text(out_ / "title.txt").find("Version " KS_VERSION ", 2024"), std::string::npos)
      << read_text(out_ / "title.txt");
  std::string manual = read_text(fs::path(KS_BIN_DIR).parent_path() / "man" / "keystrelle.6");
  EXPECT_EQ(manual.rfind(".TH KEYSTRELLE 6 \"2026\" \"Keystrelle " KS_VERSION "\"", 0), 0u)
      << manual.substr(0, 80);
}

// Without a terminal, a display that does not open, or one where SDL would draw only into
// memory, ends the program at once with a message; --window and --terminal choose over
// KEYSTRELLE_DISPLAY, and are not the program's arguments. (In a sanitizer build the leak
// check is off here: SDL's D-Bus keeps memory to the end; the program's own leaks are the
// other tests' concern.)
TEST_F(ProgramRun, NoDisplayAndNoTerminalEndsWithAMessageAndStatus3) {
  struct {
    const char* env;
    const char* args;
    const char* said;
  } cases[] = {
      {"-u WAYLAND_DISPLAY DISPLAY=:9999", "",
       "no display to show Keystrelle on (cannot open the window on DISPLAY=:9999 ("},
      {"-u WAYLAND_DISPLAY DISPLAY=:9999 SDL_VIDEODRIVER=offscreen", "",
       "\"offscreen\" shows nothing"},
      {"-u WAYLAND_DISPLAY -u DISPLAY", "", "no display to show Keystrelle on, and standard input"},
      {"-u WAYLAND_DISPLAY DISPLAY=:9999 SDL_VIDEODRIVER=dummy KEYSTRELLE_DISPLAY=window", "",
       "cannot open the window: SDL's video driver \"dummy\" shows nothing"},
      {"-u WAYLAND_DISPLAY DISPLAY=:9999 KEYSTRELLE_DISPLAY=headless", "--window",
       "keystrelle: cannot open the window on DISPLAY=:9999 ("},
      {"-u WAYLAND_DISPLAY -u DISPLAY KEYSTRELLE_DISPLAY=window", "--window -Kuk --terminal",
       "the terminal front end needs a terminal"},
  };
  for (const auto& c : cases) {
    std::string command = "cd '" + dir_.string() +
                          "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                          "timeout 60 env -u KEYSTRELLE_DISPLAY " +
                          c.env + " KSSPEC='" + data_.string() + "' '" KS_BIN_DIR "/keystrelle' " +
                          c.args + " </dev/null >stdout 2>stderr";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << c.env << ": " << status;
    std::string said = read_text(dir_ / "stderr");
    EXPECT_NE(said.find(c.said), std::string::npos) << c.env << ": " << said;
    EXPECT_EQ(read_text(dir_ / "stdout"), "") << c.env;
  }
}

TEST_F(ProgramRun, CorruptedSettingsFileStopsStartUp) {
  settings_data s = default_settings();
  std::memcpy(s.signature, "NOTMINE", 8);
  fs::create_directories(data_);
  std::ofstream(data_ / "SETTINGS.SAV", std::ios::binary)
      .write(reinterpret_cast<const char*>(&s), sizeof s);
  EXPECT_EQ(run("key Space\nkey Space\nsnap box\nkey x\n"), 3);
  EXPECT_NE(read_text(out_ / "box.txt").find("Settings File is corrupted"), std::string::npos);
  EXPECT_EQ(stderr_, "abnormal program termination\n");
  EXPECT_EQ(read_text(out_ / "speaker.log").substr(read_text(out_ / "speaker.log").find(' ')),
            " 1000 1\n");
  EXPECT_EQ(read_text(data_ / "SETTINGS.SAV").substr(0, 7), "NOTMINE");
}

TEST_F(ProgramRun, MissingKeyboardLayoutStopsStartUp) {
  EXPECT_EQ(run("snap box\nkey x\n", "-Knone"), 3);
  EXPECT_NE(read_text(out_ / "box.txt").find("Open for READ of KEYBOARD failed"),
            std::string::npos);
  // The shell is told which file was missing (layout_choice_test has the words), then the
  // fatal message as ever.
  EXPECT_EQ(stderr_.rfind("keystrelle: there is no keyboard layout ", 0), 0u) << stderr_;
  EXPECT_TRUE(stderr_.ends_with(")\nabnormal program termination\n")) << stderr_;
}

// An install folder and a data folder far longer than the 65 characters DOS allowed.
TEST_F(ProgramRun, DeepInstallAndDataFoldersWork) {
  fs::path deep = dir_;
  for (int i = 0; i < 6; ++i) deep /= "a rather long folder name " + std::to_string(i);
  fs::create_directories(deep / "bin");
  fs::create_directories(deep / "share");
  fs::copy_file(KS_BIN_DIR "/keystrelle", deep / "bin" / "keystrelle");
  fs::create_directory_symlink(fs::path(KS_SHARE_DIR), deep / "share" / "keystrelle");
  data_ = deep / "My Keystrelle Data";
  ASSERT_GT(data_.string().size(), 150u);
  write_options(1);
  ASSERT_EQ(run(start_to_exit, "", "2026-03-05 14:00:00", (deep / "bin" / "keystrelle").string()),
            0)
      << stderr_;
  EXPECT_EQ(read_text(data_ / "SETTINGS.SAV").size(), 562u);
}

}  // namespace
