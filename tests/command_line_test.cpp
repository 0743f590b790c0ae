// The command line, the two folders and the start-up date.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/startup.h"
#include "control_fixture.h"
#include "services/file_locations.h"
#include "state/program_paths.h"

namespace {

struct CommandLineCase {
  std::vector<std::string> args;
  // Zero when every argument was accepted or ignored, -1 as soon as one is refused.
  int result;
  const char* keyboard;  // keyboard_name afterwards
};

const CommandLineCase command_line_cases[] = {
    {{}, 0, "vgakybd"},
    {{"-Kmykbd"}, 0, "mykbd"},  // used as typed, no case conversion
    {{"-KMyKbd"}, 0, "MyKbd"},
    {{"-Kone", "-Ktwo"}, 0, "two"},  // a later -K replaces an earlier one
    {{"-K1234567"}, 0, "1234567"},
    {{"-K12345678"}, -1, "vgakybd"},  // longer than the name field: refused, not cut
    {{"-K"}, -1, "vgakybd"},          // no name
    {{"-kmykbd"}, -1, "vgakybd"},     // lower-case option letter
    {{"-Mpaint"}, 0, "vgakybd"},
    {{"-MPAINT"}, 0, "vgakybd"},
    {{"-MFlash"}, 0, "vgakybd"},
    {{"-mpaint"}, -1, "vgakybd"},
    {{"-Mpainter"}, -1, "vgakybd"},
    {{"-M"}, -1, "vgakybd"},
    {{"-?"}, -1, "vgakybd"},
    {{"?"}, -1, "vgakybd"},
    {{"?help"}, -1, "vgakybd"},
    {{"-"}, -1, "vgakybd"},
    {{"-x"}, -1, "vgakybd"},
    {{"/?"}, 0, "vgakybd"},  // ignored
    {{"words", "/K"}, 0, "vgakybd"},
    {{"-Kabc", "-x", "-Kdef"}, -1, "abc"},  // stops at the first unacceptable argument
};

TEST(CommandLine, AcceptsAndRefusesArguments) {
  for (const CommandLineCase& c : command_line_cases) {
    std::strcpy(paths.keyboard_name, "vgakybd");
    std::vector<char*> argv{const_cast<char*>("keystrelle")};
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(parse_command_line(int(argv.size()), argv.data()), c.result) << shown;
    EXPECT_STREQ(paths.keyboard_name, c.keyboard) << shown;
  }
  std::strcpy(paths.keyboard_name, "vgakybd");
}

// Sets or unsets environment variables for one test and puts them back after it.
class Environment : public testing::Test {
 protected:
  // A null value unsets the variable. The old value is copied into a string before the change,
  // since the pointer from getenv may not outlast setenv.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? old : "", old != nullptr});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  void TearDown() override {
    // Newest first, because a test may set one name several times and the oldest entry holds the
    // value from before the test. Oldest first would leave XDG_DATA_HOME at "/srv/Data/".
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->was_set)
        setenv(it->name.c_str(), it->value.c_str(), 1);
      else
        unsetenv(it->name.c_str());
    }
  }
  struct Saved {
    std::string name, value;
    // Tells a variable that was set but empty from one that did not exist.
    bool was_set;
  };
  std::vector<Saved> saved_;
};

// KSSPEC is taken whole, while the other two are bases that get the program's own folder added. A
// slash at the end of the base is not doubled.
TEST_F(Environment, DataFolderComesFromKsspecThenXdgThenHome) {
  set("HOME", "/home/typist");
  set("XDG_DATA_HOME", nullptr);
  set("KSSPEC", nullptr);
  EXPECT_EQ(find_data_dir(), "/home/typist/.local/share/keystrelle");
  set("XDG_DATA_HOME", "/srv/Data/");
  EXPECT_EQ(find_data_dir(), "/srv/Data/keystrelle");
  set("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
  EXPECT_EQ(find_data_dir(), "/home/typist/.local/share/keystrelle");
  set("KSSPEC", "/Tutor/Data");  // case kept
  EXPECT_EQ(find_data_dir(), "/Tutor/Data");
  // 5 + 70 + 16 = 91 characters, with a space among them.
  std::string deep = "/tmp/" + std::string(70, 'd') + "/Keystrelle Data";
  set("KSSPEC", deep.c_str());  // not cut at 65 characters
  EXPECT_EQ(find_data_dir(), deep);
  set("KSSPEC", "");  // empty: as if unset
  EXPECT_EQ(find_data_dir(), "/home/typist/.local/share/keystrelle");
}

TEST(Folders, ProgramFolderIsTheShareFolderBesideTheExecutable) {
  std::string dir = find_program_dir();
  // The suffix has 18 characters; on a shorter path the unsigned subtraction below would wrap and
  // substr would throw.
  ASSERT_GE(dir.size(), 18u);
  EXPECT_EQ(dir.substr(dir.size() - 18), "/share/keystrelle/");
  EXPECT_EQ(dir.find("/../"), std::string::npos);
}

class StartDate : public ControlTest {};

TEST_F(StartDate, DateTextsAndNumberHaveFourDigitYears) {
  set_clock(1994, 3, 15);
  take_start_date();
  EXPECT_STREQ(paths.start_date_text, "03/15/1994");
  EXPECT_STREQ(paths.start_date_compact, "03151994");
  EXPECT_EQ(paths.date_number, 19940315);
  set_clock(2031, 12, 1);
  take_start_date();
  EXPECT_STREQ(paths.start_date_text, "12/01/2031");
  EXPECT_EQ(paths.date_number, 20311201);
}

}  // namespace
