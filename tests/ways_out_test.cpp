// Leaving by a signal, end to end: SIGTERM and SIGHUP at every kind of screen end the
// program through its exit path, which saves the settings; SIGINT changes nothing. The
// script reaches the screen and then stays there taking snapshots (each takes real time)
// while the signal comes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "control/settings_record.h"
#include "read_text.h"
#include "stats/history_file.h"

namespace {

namespace fs = std::filesystem;

template <typename T>
void write_record(const fs::path& path, const T& record) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(&record), sizeof record);
}

struct Screen {
  const char* name;
  const char* keys;  // from the menus
  int signal;
  const char* shown;  // a text of the screen, to know the signal came there
};

const Screen screens[] = {
    {"menus", "", SIGTERM, "MAIN MENU"},
    {"drill", "key F10\n", SIGHUP, "RANDOM KEY DRILL"},
    {"exercise", "key F3\nkey F3\nkey F10\n", SIGTERM, ""},
    {"timed", "key F4\nkey F7\nkey F10\nkey Space\n", SIGHUP, ""},
    {"statistics", "key F10\ntype fff\nwait 3000\n", SIGTERM, "Typing Statistics"},
    {"history", "key Esc\nkey h\n", SIGHUP, "YOUR TYPING HISTORY"},
    {"help", "key F1\nkey Enter\n", SIGTERM, ""},
    {"editor", "key F2\nkey F9\n", SIGHUP, ""},
    {"error_box", "key Esc\nkey h\n", SIGTERM, "Error:"},  // the history is a folder
};

class WaysOut : public testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-waysout-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "data");
    options_data o = default_options();
    o.save_settings_flag = 1;
    o.save_statistics_flag = 1;
    write_record(dir_ / "data/KEYSTREL.INI", o);
    settings_data s = default_settings();
    std::strcpy(s.drill_letters, "ff");
    s.drill_count = 3;
    write_record(dir_ / "data/SETTINGS.SAV", s);
    history_data r{history_tag, 40, 38, 42,  97,       1,     300,        300,
                   310,         3,  60, 130, 20260105, 93000, history_end};
    write_record(dir_ / "data/HISTORY.HST", r);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the program to `keys`, then on that screen for a while; `signal` comes after a
  // half a second. The exit status, or 128 + the signal that ended it.
  int run(const std::string& keys, int signal) {
    std::string script = "key Space\nkey Space\n" + keys;
    for (int i = 0; i < 400; ++i) script += "snap s\nwait 1\n";  // a signal is taken at a wait
    script += "snap end\n";
    std::ofstream(dir_ / "script") << script;
    std::string command = "cd '" + dir_.string() + "'\nenv KSSPEC='" + (dir_ / "data").string() +
                          "' KEYSTRELLE_CLOCK='2026-03-05 14:00:00' KEYSTRELLE_DISPLAY=headless "
                          "KEYSTRELLE_SCRIPT=script KEYSTRELLE_OUT=out '" KS_BIN_DIR
                          "/keystrelle' </dev/null >stdout 2>stderr & pid=$!; sleep 0.5; kill -" +
                          std::to_string(signal) + " $pid; wait $pid";
    std::ofstream(dir_ / "run.sh") << command << "\n";
    int status = std::system(("bash '" + (dir_ / "run.sh").string() + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string save_date() const {
    settings_data s{};
    std::ifstream(dir_ / "data/SETTINGS.SAV", std::ios::binary)
        .read(reinterpret_cast<char*>(&s), sizeof s);
    return std::string(s.save_date, sizeof s.save_date);
  }

  fs::path dir_;
};

TEST_P(WaysOut, TheSignalLeavesThroughTheExitPath) {
  const Screen& s = GetParam();
  if (std::strcmp(s.name, "error_box") == 0) {
    fs::remove(dir_ / "data/HISTORY.HST");
    fs::create_directory(dir_ / "data/HISTORY.HST");
  }
  EXPECT_EQ(run(s.keys, s.signal), 0) << read_text(dir_ / "stderr");
  std::string screen = read_text(dir_ / "out/s.txt");
  EXPECT_NE(screen.find(s.shown), std::string::npos) << screen;
  EXPECT_FALSE(fs::exists(dir_ / "out/end.txt")) << "the script ran to its end first";
  EXPECT_EQ(save_date(), "03-05-2026") << "the settings were not saved";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, WaysOut, testing::ValuesIn(screens),
                         [](const testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

TEST(WaysOutInterrupt, SigintChangesNothing) {
  std::string tmpl = (fs::temp_directory_path() / "ks-waysout-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  fs::path dir = tmpl;
  std::string script = "key Space\nkey Space\nkey F10\n";
  for (int i = 0; i < 150; ++i) script += "snap s\nwait 1\n";
  script += "snap end\n";
  std::ofstream(dir / "script") << script;
  std::string command = "cd '" + dir.string() + "'\nenv KSSPEC='" + (dir / "data").string() +
                        "' KEYSTRELLE_DISPLAY=headless KEYSTRELLE_SCRIPT=script "
                        "KEYSTRELLE_OUT=out '" KS_BIN_DIR
                        "/keystrelle' </dev/null >/dev/null 2>&1 & pid=$!; sleep 0.5; "
                        "kill -INT $pid; wait $pid";
  std::ofstream(dir / "run.sh") << command << "\n";
  int status = std::system(("bash '" + (dir / "run.sh").string() + "'").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(fs::exists(dir / "out/end.txt")) << "the program did not go on to the script's end";
  fs::remove_all(dir);
}

}  // namespace
