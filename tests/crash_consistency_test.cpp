// What a crash leaves: the program is ended at each write, rename, sync and cut of its
// files in turn (a preloaded library counts them, see crash_shim.c), and after every one
// each file holds its old content or its new one (an appended file a part of what was
// added), the next start loads without an error box, and the next run's appends leave
// whole records. Then several instances at once append to one data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "headless_program.h"
#include "read_text.h"
#include "state/settings_record.h"
#include "stats/history_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* record_files[] = {"SETTINGS.SAV", "KEYSTREL.INI"};
constexpr const char* appended_files[] = {"HISTORY.HST", "KEYSTATS.CSV"};

// A data folder of an earlier session: both switches on, a drill of f's, two runs saved.
std::map<std::string, std::string> earlier_session() {
  options_data o = default_options();
  std::strcpy(o.user_name, "Alice");
  o.save_settings_flag = 1;
  o.save_statistics_flag = 1;
  settings_data s = default_settings();
  std::strcpy(s.drill_letters, "ff");
  history_data r{history_tag, 40, 38, 42,  97,       1,     300,        300,
                 310,         3,  60, 130, 20260105, 93000, history_end};
  return {{"KEYSTREL.INI", bytes_of(o)},
          {"SETTINGS.SAV", bytes_of(s)},
          {"HISTORY.HST", bytes_of(r) + bytes_of(r)},
          {"KEYSTATS.CSV",
           "date,time,selection,expected,typed,ms\n2026-01-05,09:30:00,1,f,f,0\n"
           "2026-01-05,09:30:00,1,f,j,250\n"}};
}

constexpr const char* past_the_title = "key Space\nkey Space\n";
constexpr const char* drill = "key F10\ntype ffffffffffffffffffff\nwait 3000\nkey Esc\nwait 300\n";
// From the MAIN MENU's first entry up to "Save Typing Statistics" and "Save Program
// Settings", each switched.
constexpr const char* switch_both = "key Up\nkey Up\nkey Up\nkey Enter\nkey Up\nkey Enter\n";
constexpr const char* switch_statistics = "key Esc\nwait 300\nkey Up\nkey Up\nkey Up\nkey Enter\n";

struct scenario {
  const char* name;
  bool earlier;        // the folder starts with earlier_session(), else empty
  std::string script;  // ends as a closed window does: the exit saves
};
const scenario scenarios[] = {
    // The first saves: both record files are made.
    {"first saves", false, std::string(past_the_title) + switch_both},
    // A run saved to the history and the key record, then the statistics switched off: all
    // four files change.
    {"saves over earlier files", true, std::string(past_the_title) + drill + switch_statistics},
};

class CrashConsistency : public HeadlessProgram {
 protected:
  void SetUp() override {
    HeadlessProgram::SetUp();
    data_ = fs::canonical(data_);
  }
  void fill(bool earlier) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    fs::remove_all(out_);
    if (earlier)
      for (const auto& [name, bytes] : earlier_session())
        std::ofstream(data_ / name, std::ios::binary) << bytes;
  }
  // The program with the crash library preloaded; `at` 0 lets it run to its end.
  int run_crashing(const std::string& script, long at) {
    std::string env = "LD_PRELOAD='" KS_CRASH_SHIM "' KS_CRASH_DIR='" + data_.string() +
                      "' KS_CRASH_LOG='" + (dir_ / "points").string() +
                      "' KS_CRASH_AT=" + std::to_string(at) +
                      " ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"";
    fs::remove(dir_ / "points");
    return run(script, env);
  }
  std::vector<std::string> points() const {
    std::istringstream in(read_text(dir_ / "points"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Every file of the folder as it is now ("" and absent alike for a file not there).
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(data_))
      all[e.path().filename().string()] = read_text(e.path());
    return all;
  }
  // The report tool's status on the appended files, and what it said.
  int report(const std::string& what, std::string& said) {
    std::string command = "cd '" + dir_.string() + "' && KSSPEC='" + data_.string() + "' '" +
                          KS_BIN_DIR "/keystrelle-report' " + what + " >report.out 2>report.err";
    int status = std::system(command.c_str());
    said = read_text(dir_ / "report.err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

bool starts_with(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

TEST_F(CrashConsistency, EveryCrashPointLeavesOldOrNewAndTheNextStartLoads) {
  for (const scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    fill(sc.earlier);
    std::map<std::string, std::string> before = files();
    ASSERT_EQ(run_crashing(sc.script, 0), 0) << output();
    std::map<std::string, std::string> after = files();
    std::vector<std::string> all_points = points();
    ASSERT_GT(all_points.size(), 0u);
    for (const char* name : record_files) ASSERT_TRUE(after.count(name)) << name;

    for (size_t at = 1; at <= all_points.size(); ++at) {
      SCOPED_TRACE("ended at " + all_points[at - 1]);
      fill(sc.earlier);
      EXPECT_NE(run_crashing(sc.script, long(at)), 0) << "the crash point was not reached";
      std::map<std::string, std::string> now = files();
      for (const char* name : record_files) {
        auto is = [&](const std::map<std::string, std::string>& m) {
          return now.count(name) == m.count(name) && (!now.count(name) || now[name] == m.at(name));
        };
        EXPECT_TRUE(is(before) || is(after))
            << name << " is neither the old nor the new: " << now[name].size() << " bytes";
      }
      for (const char* name : appended_files) {
        std::string old_one = before.count(name) ? before.at(name) : "";
        std::string new_one = after.count(name) ? after.at(name) : "";
        EXPECT_TRUE(starts_with(now[name], old_one) && starts_with(new_one, now[name]))
            << name << " is not the old content and a part of what was added";
      }

      // The next start loads what is there, and its run appends whole records after it.
      fs::remove_all(out_);
      EXPECT_EQ(run(std::string(past_the_title) + "snap menu\n" + drill), 0) << output();
      std::string menu = snap("menu");
      EXPECT_NE(menu.find("MAIN MENU"), std::string::npos) << menu;
      EXPECT_EQ(menu.find("Error:"), std::string::npos) << menu;
      for (const char* what : {"--csv", "--keys"}) {
        std::string said;
        int status = report(what, said);
        EXPECT_TRUE(status == 0 || (status == 2 && said.find("there is no") != std::string::npos))
            << what << " " << status << ": " << said;
        EXPECT_EQ(said.find("cut off"), std::string::npos) << said;
      }
      EXPECT_EQ(files()["HISTORY.HST"].size() % history_record_size, 0u);
    }
  }
}

// Several instances on one empty data folder, each saving a drill to the history and the
// key record at about the same moment: every record and every line arrives whole.
TEST_F(CrashConsistency, InstancesAppendingAtOnceLoseNothing) {
  constexpr int instances = 4, rounds = 5, keys = 20;
  options_data o = default_options();
  o.save_settings_flag = 1;
  o.save_statistics_flag = 1;
  settings_data s = default_settings();
  std::strcpy(s.drill_letters, "ff");
  std::ofstream(dir_ / "script") << std::string(past_the_title) + drill + "snap end\n";
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(data_);
    fs::create_directories(data_);
    std::ofstream(data_ / "KEYSTREL.INI", std::ios::binary) << bytes_of(o);
    std::ofstream(data_ / "SETTINGS.SAV", std::ios::binary) << bytes_of(s);
    std::string command =
        "cd '" + dir_.string() + "' && for i in $(seq " + std::to_string(instances) + "); do (";
    headless_options h;
    h.data = data_.string();
    h.out = "out$i";
    command += "timeout 120 " + headless_command(h) +
               " </dev/null >stdout$i 2>&1; echo $? >status$i) & done; wait";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int i = 1; i <= instances; ++i) {
      std::string n = std::to_string(i);
      EXPECT_EQ(read_text(dir_ / ("status" + n)), "0\n") << read_text(dir_ / ("stdout" + n));
      std::string end = read_text(dir_ / ("out" + n) / "end.txt");
      EXPECT_EQ(end.find("Error:"), std::string::npos) << end;
    }
    std::string history = read_text(data_ / "HISTORY.HST");
    ASSERT_EQ(history.size(), size_t(instances) * history_record_size);
    for (int i = 0; i < instances; ++i) {
      history_data r;
      std::memcpy(&r, history.data() + i * history_record_size, sizeof r);
      EXPECT_EQ(r.record_tag, history_tag);
      EXPECT_EQ(r.end_marker, history_end);
    }
    std::istringstream lines(read_text(data_ / "KEYSTATS.CSV"));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "date,time,selection,expected,typed,ms");
    int count = 0;
    while (std::getline(lines, line)) {
      ++count;
      EXPECT_TRUE(line.rfind("2026-03-05,14:00:", 0) == 0 && line.find(",f,") != std::string::npos)
          << line;
    }
    EXPECT_EQ(count, instances * keys);
    settings_data saved{};
    std::ifstream(data_ / "SETTINGS.SAV", std::ios::binary)
        .read(reinterpret_cast<char*>(&saved), sizeof saved);
    EXPECT_EQ(saved.end_marker, -1);
    EXPECT_EQ(fs::file_size(data_ / "SETTINGS.SAV"), sizeof saved);
  }
}

}  // namespace
