// keystrelle --practice in the built program: from a key record where e was typed as r, it
// writes PRACTICE.TXT in the data folder, selects it as the own text (ticked in ADVANCED
// EXERCISES, kept in the saved settings) and F10 types it; without a key record the error
// box says what to do and the selection stays as it was.
#include "control/practice_start.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_program.h"
#include "read_text.h"

namespace {

#define TO_THE_MENUS "key Space\nkey Space\n"
#define TO_THE_END "key Esc\nkey y\nkey x\nkey x\n"

class PracticeStart : public HeadlessProgram {
 protected:
  void SetUp() override {
    HeadlessProgram::SetUp();
    save_settings_at_exit();
  }
};

TEST_F(PracticeStart, ThePracticeIsWrittenAndChosenAsTheOwnText) {
  std::string record = "date,time,selection,expected,typed,ms\n";
  for (const char* word : {"tree", "seen", "here", "then", "were", "deep", "been", "free"})
    for (const char* c = word; *c; ++c)
      record +=
          std::string("2026-03-04,10:00:00,1,") + *c + "," + (*c == 'e' ? 'r' : *c) + ",200\n";
  std::ofstream(data_ / "KEYSTATS.CSV") << record;
  ASSERT_EQ(run(TO_THE_MENUS "key F4\nsnap advanced\nkey F10\nwait 3000\nsnap typing\n"
                             "key Esc\nwait 500\nkey Esc\nkey Esc\n" TO_THE_END,
                "KEYSTRELLE_WORDS=/no/such/list", "--practice"),
            0)
      << output();
  std::string practice = read_text(data_ / "PRACTICE.TXT");
  EXPECT_EQ(practice.rfind("Keystrelle practice file: the keys you miss most (e", 0), 0u)
      << practice;
  EXPECT_NE(practice.find("made by\nkeystrelle --practice from your key record"),
            std::string::npos);
  std::string path = (data_ / "PRACTICE.TXT").string();
  EXPECT_NE(snap("advanced").find("\xE2\x88\x9A Type YOUR Own Text"), std::string::npos)
      << snap("advanced");
  // The exercise screen shows one of the practice's texts.
  std::string shown = snap("typing");
  size_t row = shown.find('\n', shown.find('\n') + 1) + 1;
  std::string words = shown.substr(row + 5, 30);
  EXPECT_NE(practice.find(words), std::string::npos) << shown;
  settings_data s = saved_settings();
  EXPECT_EQ(std::string(s.own_text_name), path);
  EXPECT_EQ(std::string(s.exercise_file), path);
  EXPECT_EQ(s.exercise_kind, 2);
  EXPECT_EQ(s.selection_code, 15);
}

// On the German keyboard the program's practice aims at its own letters, in the words of
// the German exercises when there is no word list.
TEST_F(PracticeStart, OnTheGermanKeyboardThePracticeDrillsItsOwnLetters) {
  std::string record = "date,time,selection,expected,typed,ms\n";
  for (int i = 0; i < 8; ++i)
    for (const char* c : {"h", "ä", "n", "d"})
      record += std::string("2026-03-04,10:00:00,1,") + c + "," +
                (c == std::string("ä") && i % 2 ? "a" : c) + ",200\n";
  std::ofstream(data_ / "KEYSTATS.CSV") << record;
  ASSERT_EQ(run(TO_THE_MENUS TO_THE_END, "KEYSTRELLE_WORDS=/no/such/list", "-Kde --practice"), 0)
      << output();
  std::string practice = read_text(data_ / "PRACTICE.TXT");
  EXPECT_EQ(practice.rfind("Keystrelle practice file: the keys you miss most (ä)", 0), 0u)
      << practice;
  size_t first = practice.find("@TEXT@\n") + 7;
  std::string text = practice.substr(first, practice.find("\n@TEXT@", first) - first);
  std::istringstream in(text);
  for (std::string w; in >> w;) EXPECT_NE(w.find("ä"), std::string::npos) << w;
}

TEST_F(PracticeStart, WithoutAKeyRecordTheBoxSaysWhatToDo) {
  ASSERT_EQ(run(TO_THE_MENUS "snap box\nkey Space\nsnap menus\n" TO_THE_END, "", "--practice"), 0)
      << output();
  EXPECT_NE(snap("box").find("There is no key record yet:"), std::string::npos) << snap("box");
  EXPECT_NE(snap("menus").find("MAIN MENU"), std::string::npos) << snap("menus");
  EXPECT_FALSE(std::filesystem::exists(data_ / "PRACTICE.TXT"));
  EXPECT_EQ(saved_settings().exercise_kind, 0);
}

TEST(PracticeName, ALongPathIsTakenRelativeToTheCurrentFolder) {
  std::string here = std::filesystem::current_path().string();
  const struct {
    std::string path;
    size_t field;
    std::string name;
  } cases[] = {
      {"/data/PRACTICE.TXT", 51, "/data/PRACTICE.TXT"},
      {here + "/" + std::string(60, 'd') + "/PRACTICE.TXT", 80,
       std::string(60, 'd') + "/PRACTICE.TXT"},
      {"/" + std::string(60, 'd') + "/PRACTICE.TXT", 51, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(own_text_name_for(c.path, c.field), c.name) << c.path;
}

}  // namespace
