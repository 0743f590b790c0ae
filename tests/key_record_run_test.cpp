// The key record written by the built program: a drill typed from a headless script, with
// "Save Typing Statistics" on, leaves one line a keystroke in KEYSTATS.CSV beside the
// history record of the run; with the switch off it leaves nothing. A mistake corrected in
// an exercise is one line, and the first key carries no wait.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_program.h"
#include "read_text.h"
#include "state/settings_record.h"
#include "stats/key_record_format.h"

namespace {

namespace fs = std::filesystem;

class KeyRecordRun : public HeadlessProgram {
 protected:
  // The switches, and a drill of `count` f's so that the script knows what to type.
  void write_records(int16_t save_statistics, int count) {
    settings_data s = default_settings();
    std::strcpy(s.drill_letters, "ff");
    s.drill_count = int16_t(count);
    write_records(save_statistics, s);
  }
  void write_records(int16_t save_statistics, const settings_data& s) {
    options_data o = default_options();
    o.save_settings_flag = 1;
    o.save_statistics_flag = save_statistics;
    std::ofstream(data_ / "KEYSTREL.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(&o), sizeof o);
    std::ofstream(data_ / "SETTINGS.SAV", std::ios::binary)
        .write(reinterpret_cast<const char*>(&s), sizeof s);
  }
  // The record's lines after its header, each as its fields.
  std::vector<std::vector<std::string>> record_lines() {
    std::istringstream in(read_text(data_ / "KEYSTATS.CSV"));
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> f;
    while (std::getline(in, line))
      if (csv_split(line, f)) lines.push_back(f);
    return lines;
  }
  // Through the title and the introduction, F10 starts the drill; after the statistics
  // screen Esc goes to the menus and leaves the program.
  int run(const std::string& typing) {
    return HeadlessProgram::run("key Space\nkey Space\nkey F10\n" + typing +
                                "\nwait 2000\nkey Esc\nkey Esc\nkey y\nkey x\n");
  }
};

TEST_F(KeyRecordRun, ADrillWritesALineForEveryKeystroke) {
  write_records(1, 12);
  ASSERT_EQ(run("type fffjfffffdfffff"), 0) << output();
  ASSERT_EQ(fs::file_size(data_ / "HISTORY.HST"), 28u);  // the run was saved

  const std::string csv = read_text(data_ / "KEYSTATS.CSV");
  std::istringstream in(csv);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, key_record_header);
  std::string typed;
  long total_ms = 0;
  std::vector<std::string> f;
  while (std::getline(in, line)) {
    ASSERT_TRUE(csv_split(line, f)) << line;
    ASSERT_EQ(f.size(), 6u) << line;
    EXPECT_EQ(f[0], "2026-03-05");
    EXPECT_EQ(f[1].substr(0, 3), "14:");  // the end of the run, moments after the start
    EXPECT_EQ(f[2], "1");                 // HOME Keys Only and the drills made from it
    EXPECT_EQ(f[3], "f");
    // The first key was typed ahead, before the drill began; the others as the drill took
    // them.
    long ms = std::stol(f[5]);
    if (!typed.empty()) {
      EXPECT_GT(ms, 0) << csv;
    }
    total_ms += ms;
    typed += f[4];
  }
  EXPECT_EQ(typed, "fffjfffffdffff");  // 12 right keys end the drill, and two wrong ones
  EXPECT_LT(total_ms, 10 * 1000);      // moments of the script's clock
  // As many lines as the history record counts keystrokes.
  std::string history = read_text(data_ / "HISTORY.HST");
  EXPECT_EQ(uint8_t(history[10]) | uint8_t(history[11]) << 8, int(typed.size()));
}

TEST_F(KeyRecordRun, NothingIsWrittenWithTheSwitchOff) {
  write_records(0, 12);
  ASSERT_EQ(run("type ffffffffffff"), 0) << output();
  EXPECT_FALSE(fs::exists(data_ / "KEYSTATS.CSV"));
  EXPECT_FALSE(fs::exists(data_ / "HISTORY.HST"));
}

TEST_F(KeyRecordRun, ACorrectedMistakeIsOneLineAndTheFirstKeyCarriesNoWait) {
  // An own text: the user waits 3 s after the start, types x for h, goes back with
  // Backspace and types h again, then the rest (a run of more than 19 keystrokes is saved).
  const std::string text = "the quick brown fox jumps over";
  std::ofstream(dir_ / "own.txt") << text << "\n";
  settings_data s = default_settings();
  s.exercise_kind = 2;
  s.selection_code = 15;
  std::strcpy(s.exercise_file, (dir_ / "own.txt").c_str());
  write_records(1, s);
  ASSERT_EQ(run("wait 3000\ntype tx\nkey Backspace\ntype " + text.substr(1) + "\nkey Enter"), 0)
      << output();
  std::string rows, expected = "t>t 0 h>x ";
  for (char c : text.substr(1))
    expected += key_field(uint8_t(c)) + ">" + key_field(uint8_t(c)) + " ";
  expected += "Space>Space ";  // the Enter at the end of the line, as Word Wrap takes it
  for (const auto& f : record_lines()) {
    ASSERT_EQ(f.size(), 6u);
    rows += f[3] + ">" + f[4] + (rows.empty() ? " " + f[5] : "") + " ";
  }
  EXPECT_EQ(rows, expected);
}

}  // namespace
