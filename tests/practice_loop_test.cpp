// The practice loop end to end: a learner who types "r" for "e" and "m" for "n" through
// several runs of an own text, with "Save Typing Statistics" on; keystrelle-report
// --practice then writes a file rich in e, n and the keys typed for them; the program types
// it as own text, chosen by the name the report gave; and --keys afterwards shows the error
// rates of e and n falling.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "headless_program.h"
#include "read_text.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* own_text = "the men went in and then sent ten green pens to the new den";
constexpr const char* to_the_menus = "key Space\nkey Space\n";
// After the last key of a text: the end of the exercise, the statistics, the way out.
constexpr const char* to_the_end = "key Enter\nwait 2000\nkey Esc\nkey Esc\nkey y\nkey x\n";

class PracticeLoop : public HeadlessProgram {
 protected:
  void SetUp() override {
    HeadlessProgram::SetUp();
    save_settings_at_exit(true);
  }
  // keystrelle-report on the test's data folder, with words from the program's exercises.
  std::string report(const std::string& args, int& status) {
    std::string command = "env KSSPEC='" + data_.string() +
                          "' KEYSTRELLE_WORDS=/no/such/list '" KS_BIN_DIR "/keystrelle-report' " +
                          args + " >'" + (dir_ / "report").string() + "' 2>&1";
    int s = std::system(command.c_str());
    status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return read_text(dir_ / "report");
  }
  // The accuracy in percent that --keys gives the key `key`.
  double accuracy(const std::string& key) {
    int status;
    std::istringstream table(report("--keys", status));
    EXPECT_EQ(status, 0);
    std::string line;
    while (std::getline(table, line)) {
      std::istringstream row(line);
      std::string name;
      int asked, right, missed;
      double percent;
      if (row >> name >> asked >> right >> missed >> percent && name == key) return percent;
    }
    ADD_FAILURE() << "no row for " << key;
    return -1;
  }
};

TEST_F(PracticeLoop, ThePracticeOfTheMissedKeysMakesThemBetter) {
  settings_data s = default_settings();
  s.exercise_kind = 2;  // "Type YOUR Own Text..."
  s.selection_code = 15;
  std::strcpy(s.exercise_file, (dir_ / "own.txt").c_str());
  write_settings(s);
  std::ofstream(dir_ / "own.txt") << own_text << "\n";
  std::string typo = own_text;
  for (char& c : typo) c = c == 'e' ? 'r' : c == 'n' ? 'm' : c;
  for (int run_number = 0; run_number < 3; ++run_number)
    ASSERT_EQ(
        run(std::string(to_the_menus) + "key F10\nwait 3000\ntype " + typo + "\n" + to_the_end), 0);
  const double e_before = accuracy("e"), n_before = accuracy("n");
  EXPECT_EQ(e_before, 0.0);
  EXPECT_EQ(n_before, 0.0);

  int status;
  const std::string said = report("--practice", status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_NE(said.find("  e  missed 36 of 36 (100%); typed instead: r 36\n"), std::string::npos)
      << said;
  EXPECT_NE(said.find("  n  missed 33 of 33 (100%); typed instead: m 33\n"), std::string::npos)
      << said;
  const std::string marker = "this name:\n  ";
  ASSERT_NE(said.find(marker), std::string::npos) << said;
  const std::string name = said.substr(
      said.find(marker) + marker.size(),
      said.find('\n', said.find(marker) + marker.size()) - said.find(marker) - marker.size());
  ASSERT_LE(name.size(), 50u) << name;

  // The texts, and how rich the ones that drill are in e, n and what was typed for them.
  std::vector<std::string> texts;
  std::istringstream file(read_text(name));
  size_t letters = 0, aimed = 0;
  for (std::string line; std::getline(file, line);) {
    if (line == "@TEXT@") {
      texts.emplace_back();
    } else if (!texts.empty()) {
      texts.back() += (texts.back().empty() ? "" : " ") + line;
      if (texts.size() % 4 == 0) continue;  // a text that keeps the other keys warm
      for (char c : line)
        if (c != ' ') ++letters, aimed += std::strchr("enrm", c) != nullptr;
    }
  }
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_GT(aimed * 100, letters * 40) << read_text(name);  // English text has about 27%

  // The user chooses the file by that name and begins; the screen shows which text came.
  ASSERT_EQ(run(std::string(to_the_menus) + "key F4\nkey F6\nwait 500\ntype " + name +
                "\nkey Enter\nkey F10\nwait 3000\nsnap practice\nkey Esc\nwait 2000\nkey Esc\n"
                "key Esc\nkey y\nkey x\n"),
            0);
  const std::string screen = snap("practice");
  std::string shown;
  for (const std::string& t : texts)
    if (screen.find(t.substr(0, t.find(' ', 40))) != std::string::npos) shown = t;
  ASSERT_FALSE(shown.empty()) << screen;
  ASSERT_NE(shown.find_first_of("en"), std::string::npos) << shown;

  // Typed right three times (the same text comes at the same moment of the clock).
  for (int run_number = 0; run_number < 3; ++run_number) {
    ASSERT_EQ(run(std::string(to_the_menus) + "key F10\nwait 3000\nsnap again\ntype " + shown +
                  "\n" + to_the_end),
              0);
    ASSERT_NE(snap("again").find(shown.substr(0, shown.find(' ', 40))), std::string::npos);
  }
  const double e_after = accuracy("e"), n_after = accuracy("n");
  EXPECT_GT(e_after, e_before + 20);
  EXPECT_GT(n_after, n_before + 20);
  std::printf("e %.1f%% -> %.1f%%, n %.1f%% -> %.1f%% right\n", e_before, e_after, n_before,
              n_after);
}

}  // namespace
