// Leaving by a signal, end to end: SIGINT, SIGQUIT, SIGTERM and SIGHUP at every kind of
// screen end the program through its exit path, which saves the settings; a signal that was
// ignored when the program started stays ignored. The script reaches the screen and then
// stays there taking snapshots while the signal comes, once the snapshot shows the screen.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "headless_program.h"
#include "read_text.h"
#include "state/settings_record.h"
#include "stats/history_file.h"

extern char** environ;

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
    {"menus", "", SIGINT, "MAIN MENU"},
    {"drill", "key F10\n", SIGQUIT, "RANDOM KEY DRILL"},
    {"exercise", "key F3\nkey F3\nkey F10\n", SIGTERM, ""},
    {"timed", "key F4\nkey F7\nkey F10\nkey Space\n", SIGHUP, ""},
    {"statistics", "key F10\ntype fff\nwait 3000\n", SIGINT, "Typing Statistics"},
    {"history", "key Esc\nkey h\n", SIGQUIT, "YOUR TYPING HISTORY"},
    {"help", "key F1\nkey Enter\n", SIGTERM, ""},
    {"editor", "key F2\nkey F9\n", SIGHUP, ""},
    {"error_box", "key Esc\nkey h\n", SIGINT, "Error:"},  // the history is a folder
};

// The program started through the shell, which becomes it (exec), with `before` run first;
// its pid.
pid_t start_program(const std::string& dir, const std::string& before) {
  headless_options o;
  o.data = dir + "/data";
  std::string command = "cd '" + dir + "' && " + before + "exec " + headless_command(o) +
                        " </dev/null >stdout 2>stderr";
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return -1;
  return pid;
}

// Waits until the snapshot `file` shows `text` (a snapshot is being written while it is
// read now and then: it is read again); false after a minute without it.
bool wait_for_screen(const fs::path& file, const std::string& text) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    std::string screen = read_text(file);
    if (!screen.empty() && screen.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The exit status, or -1 when the program did not exit by itself.
int wait_for_end(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

  // Runs the program to `keys`, then on that screen for a while; `signal` comes once the
  // screen shows `shown`. The exit status, or -1 when the signal ended it.
  int run(const std::string& keys, int signal, const std::string& shown) {
    std::string script = "key Space\nkey Space\n" + keys;
    for (int i = 0; i < 400; ++i) script += "snap s\nwait 1\n";  // a signal is taken at a wait
    script += "snap end\n";
    std::ofstream(dir_ / "script") << script;
    pid_t pid = start_program(dir_.string(), "");
    if (pid < 0) return -2;
    EXPECT_TRUE(wait_for_screen(dir_ / "out/s.txt", shown)) << "the screen never showed";
    kill(pid, signal);
    return wait_for_end(pid);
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
  EXPECT_EQ(run(s.keys, s.signal, s.shown), 0) << read_text(dir_ / "stderr");
  EXPECT_FALSE(fs::exists(dir_ / "out/end.txt")) << "the script ran to its end first";
  EXPECT_EQ(save_date(), "03-05-2026") << "the settings were not saved";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, WaysOut, testing::ValuesIn(screens),
                         [](const testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

// Started with SIGINT ignored (as nohup and a shell's background job start a program), the
// program keeps ignoring it and goes on to the script's end.
TEST(WaysOutIgnored, ASignalIgnoredAtTheStartStaysIgnored) {
  std::string tmpl = (fs::temp_directory_path() / "ks-waysout-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  fs::path dir = tmpl;
  std::string script = "key Space\nkey Space\nkey F10\n";
  for (int i = 0; i < 150; ++i) script += "snap s\nwait 1\n";
  script += "snap end\n";
  std::ofstream(dir / "script") << script;
  pid_t pid = start_program(dir.string(), "trap '' INT; ");
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(wait_for_screen(dir / "out/s.txt", "RANDOM KEY DRILL"));
  kill(pid, SIGINT);
  EXPECT_EQ(wait_for_end(pid), 0);
  EXPECT_TRUE(fs::exists(dir / "out/end.txt")) << "the program did not go on to the script's end";
  fs::remove_all(dir);
}

}  // namespace
