// Saving on a full disk and into a read-only data folder, end to end: the settings, the
// options and the history each fail with their box, the program goes on to its normal end,
// and the files are as they were. The folder is a small tmpfs or a read-only bind mount in
// a mount namespace of the run's own, so the test needs root (CI runs as root).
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
#include "stats/history_file.h"

namespace {

namespace fs = std::filesystem;

// 146 records: 4,088 bytes, so the next one needs a further page of the tmpfs.
std::string history_bytes() {
  history_data r{history_tag, 40, 38, 42,  97,       1,     300,        300,
                 310,         3,  60, 130, 20260105, 93000, history_end};
  std::string one(reinterpret_cast<const char*>(&r), sizeof r), all;
  for (int i = 0; i < 146; ++i) all += one;
  return all;
}

std::string options_bytes(int settings_flag, int statistics_flag) {
  options_data o = default_options();
  std::strcpy(o.user_name, "Alice");
  o.save_settings_flag = int16_t(settings_flag);
  o.save_statistics_flag = int16_t(statistics_flag);
  return std::string(reinterpret_cast<const char*>(&o), sizeof o);
}

std::string settings_bytes() {
  settings_data s = default_settings();
  std::strcpy(s.drill_letters, "ff");
  s.drill_count = 20;
  return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

// From the title to the menus; `toggles` presses on the save switches; a drill of f's to
// its statistics, `escapes` times Esc (closing the boxes of a failed append, the statistics
// and the menus) and out through the exit prompt, with a snapshot after every key.
std::string script(const std::string& toggles, int escapes) {
  std::string s = "key Space\nkey Space\n" + toggles +
                  "key F10\ntype ffffffffffffffffffff\nwait 3000\nsnap stats\n";
  for (int i = 1; i <= escapes; ++i) s += "key Esc\nwait 300\nsnap a" + std::to_string(i) + "\n";
  s += "key y\nwait 300\nsnap e0\n";
  for (int i = 1; i <= 5; ++i) s += "key Esc\nwait 300\nsnap e" + std::to_string(i) + "\n";
  return s + "key x\nkey Esc\n";
}
constexpr const char* statistics_on_then_settings_on =
    "key Up\nkey Up\nkey Up\nkey Enter\nkey Up\nkey Enter\n";
constexpr const char* statistics_off = "key Up\nkey Up\nkey Up\nkey Enter\n";

class WriteFaults : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "not root: no tmpfs or bind mount can be made";
    if (std::system("unshare -m true 2>/dev/null") != 0)
      GTEST_SKIP() << "no mount namespace here (unshare -m fails)";
    std::string tmpl = (fs::temp_directory_path() / "ks-wfault-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Runs the program in a mount namespace after `mounts` (shell commands in dir_); the
  // exit status, or -1. `after` runs in the namespace once the program has ended (the
  // mounts go with it).
  int run(const std::string& mounts, const std::string& program_script, const std::string& after) {
    write_text(dir_ / "script", program_script);
    headless_options o;
    o.data = (dir_ / "data").string();
    write_text(dir_ / "run.sh",
               "set -e\n" + mounts + "\nstatus=0\ntimeout 60 " + headless_command(o) +
                   " </dev/null >stdout 2>stderr || status=$?\n" + after + "\nexit $status\n");
    std::string command = "cd '" + dir_.string() + "' && unshare -m sh run.sh";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Some snapshot shows the box with `text` and the start of the file's name (a long path
  // is cut at the box's edge).
  void expect_box(const char* text, const char* file) const {
    std::string all;
    for (const auto& e : fs::directory_iterator(dir_ / "out"))
      if (e.path().extension() == ".txt") all += read_text(e.path()) + "\n";
    bool found = false;
    for (size_t at = all.find(text); at != std::string::npos && !found; at = all.find(text, at + 1))
      found = !*file || all.substr(at, 400).find(std::string("data/") + file) != std::string::npos;
    EXPECT_TRUE(found) << text << " " << file << " in none of:\n" << all;
  }

  fs::path dir_;
};

TEST_F(WriteFaults, AFullDiskRefusesEverySaveAndLeavesTheFiles) {
  // The history fills its page exactly and the rest of the disk is taken; the switches
  // are turned on, so the options and the settings are new files at exit.
  std::string history = history_bytes();
  write_text(dir_ / "history", history);
  std::string mounts =
      "mount -t tmpfs -o size=64k tmpfs data\ncp history data/HISTORY.HST\n"
      "dd if=/dev/zero of=data/filler bs=4k 2>/dev/null || true";
  ASSERT_EQ(run(mounts, script(statistics_on_then_settings_on, 4),
                "ls -A data >listing\ncp data/HISTORY.HST history.after"),
            0)
      << read_text(dir_ / "stderr");
  expect_box("No SPACE left on disk,", "HIS");
  expect_box("No SPACE left on disk,", "KEY");
  expect_box("No SPACE left on disk,", "SET");
  EXPECT_EQ(read_text(dir_ / "history.after"), history) << "only whole records, none added";
  EXPECT_EQ(read_text(dir_ / "listing"), "HISTORY.HST\nfiller\n") << "no empty file left";
}

TEST_F(WriteFaults, AReadOnlyFolderRefusesEverySaveAndLeavesTheFiles) {
  std::string history = history_bytes(), settings = settings_bytes(), options = options_bytes(1, 1);
  write_text(dir_ / "data/HISTORY.HST", history);
  write_text(dir_ / "data/SETTINGS.SAV", settings);
  write_text(dir_ / "data/KEYSTREL.INI", options);
  std::string mounts = "mount --bind data data\nmount -o remount,bind,ro data";
  // Statistics and settings stay on: the append and the settings at exit fail.
  ASSERT_EQ(run(mounts, script("", 4), ""), 0) << read_text(dir_ / "stderr");
  expect_box("CREATE for", "HIS");
  expect_box("CREATE for", "SET");
  expect_box("DEVICE ERROR; Write Protected Disk", "");
  // Statistics turned off: the options differ and fail first, then the settings.
  fs::remove_all(dir_ / "out");
  ASSERT_EQ(run(mounts, script(statistics_off, 2), ""), 0) << read_text(dir_ / "stderr");
  expect_box("CREATE for", "KEY");
  expect_box("CREATE for", "SET");
  EXPECT_EQ(read_text(dir_ / "data/HISTORY.HST"), history);
  EXPECT_EQ(read_text(dir_ / "data/SETTINGS.SAV"), settings);
  EXPECT_EQ(read_text(dir_ / "data/KEYSTREL.INI"), options);
}

}  // namespace
