// Typing runs in the built program, driven by headless scripts from the main menu: a drill
// typed right to its end, a wrong key heard in the speaker log, and an exercise. A settings
// file whose drill letters are "ff" makes every drill target an f.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/layout_loading.h"
#include "golden_files.h"
#include "headless_program.h"
#include "keyboard/layout.h"
#include "read_text.h"
#include "state/program_paths.h"
#include "state/settings_record.h"

namespace {

namespace fs = std::filesystem;

// Past the title pause and the introduction to the menus.
constexpr const char* to_the_menus = "key Space\nkey Space\n";
// From the menus to the end of the program.
constexpr const char* to_the_end = "key Esc\nkey y\nkey x\n";

class TypingProgram : public HeadlessProgram {
 protected:
  std::vector<int> logged_tones() const {
    std::ifstream in(out_ / "speaker.log");
    std::vector<int> hz;
    uint64_t ms;
    int f, ticks;
    while (in >> ms >> f >> ticks) hz.push_back(f);
    return hz;
  }
};

TEST_F(TypingProgram, ADrillTypedRightEndsOnTheStatistics) {
  write_settings(f_drill(20));
  std::string script = std::string(to_the_menus) +
                       "key F10\n"
                       "type fffff\n"
                       "snap drill\n"
                       "type fffffffffffffff\n"
                       "wait 3000\n"
                       "snap statistics\n"
                       "key Esc\n" +
                       to_the_end;
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  std::string drill = snap("drill");
  EXPECT_NE(drill.find("RANDOM KEY DRILL      15"), std::string::npos) << drill;
  EXPECT_NE(drill.find("Letters:  ff"), std::string::npos) << drill;
  EXPECT_NE(drill.find("Time: 00:0"), std::string::npos) << drill;
  std::string stats = snap("statistics");
  EXPECT_NE(stats.find("Typing Statistics"), std::string::npos) << stats;
  std::vector<int> t = logged_tones();
  const std::vector<int> cue = {750, 550, 650};
  EXPECT_EQ(std::search(t.begin(), t.end(), cue.begin(), cue.end()), t.end()) << "no wrong key";
}

TEST_F(TypingProgram, AWrongKeyIsHeard) {
  write_settings(f_drill(3));
  std::string script = std::string(to_the_menus) + "key F10\ntype fjff\nkey Esc\n" + to_the_end;
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  std::vector<int> t = logged_tones();
  const std::vector<int> cue = {750, 550, 650};
  EXPECT_NE(std::search(t.begin(), t.end(), cue.begin(), cue.end()), t.end());
}

TEST_F(TypingProgram, QuietModeIsSilent) {
  settings_data s = f_drill(3);
  s.quiet_mode = 1;
  write_settings(s);
  std::string script = std::string(to_the_menus) + "key F10\ntype fjff\nkey Esc\n" + to_the_end;
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  EXPECT_TRUE(logged_tones().empty());
}

TEST_F(TypingProgram, F3InADrillGoesToTheIntermediateMenu) {
  write_settings(f_drill(20));
  std::string script =
      std::string(to_the_menus) + "key F10\ntype fff\nkey F3\nsnap menus\nkey Esc\n" + to_the_end;
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  std::string menus = snap("menus");
  EXPECT_NE(menus.find("INTERMEDIATE EXERCISES"), std::string::npos) << menus;
  EXPECT_EQ(menus.find("Typing Statistics"), std::string::npos) << menus;
}

// The Caps Lock key is drawn pressed (in the yellow of a pressed cap) where the layout has
// it, once Caps Lock is switched on during a drill.
TEST_F(TypingProgram, CapsLockIsShownOnItsKey) {
  write_settings(f_drill(20));
  std::string script = std::string(to_the_menus) +
                       "key F10\ntype ff\nsnap before\ncaps on\ntype F\nsnap after\ncaps off\n"
                       "key Esc\nkey Esc\n" +
                       to_the_end;
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  paths.program_dir = KS_SHARE_DIR "/";
  std::strcpy(paths.keyboard_name, "vgakybd");  // an earlier test may have named another layout
  ASSERT_EQ(load_keyboard_layout(), 0);
  const key_shape& caps = keyboard_layout.key_shapes[5];
  int left = (640 - keyboard_layout.picture_width) / 2;
  int top = 480 - keyboard_layout.picture_height - 1;
  auto yellow_pixels = [&](const char* name) {
    Picture pic;
    EXPECT_TRUE(read_png(out_ / (std::string(name) + ".png"), pic));
    int n = 0;
    for (int y = caps.y1; y <= caps.y2; ++y)
      for (int x = caps.x1; x <= caps.x2; ++x) {
        const uint8_t* p = pic.at(left + x, top + y);
        n += p[0] > 200 && p[1] > 200 && p[2] < 150;
      }
    return n;
  };
  EXPECT_EQ(yellow_pixels("before"), 0);
  EXPECT_GT(yellow_pixels("after"), 100);
}

TEST_F(TypingProgram, AnExerciseStartsFromTheIntermediateMenu) {
  write_settings(f_drill(20));
  // F3 opens INTERMEDIATE EXERCISES, F2 chooses the 3-letter groups, F10 begins.
  std::string script = std::string(to_the_menus) +
                       "key F3\nkey F2\nkey F10\nwait 3000\nsnap exercise\nkey Esc\n"
                       "wait 3000\nsnap statistics\nkey Esc\n" +
                       to_the_end;
  ASSERT_EQ(run(script), 0) << read_text(dir_ / "stderr");
  std::string exercise = snap("exercise");
  EXPECT_NE(exercise.find("WORDS AND PHRASES"), std::string::npos) << exercise;
  EXPECT_NE(exercise.find("\u2302"), std::string::npos) << "the cursor marker\n" << exercise;
  EXPECT_NE(snap("statistics").find("Typing Statistics"), std::string::npos);
}

}  // namespace
