// Every timed behaviour of the program run twice from the same script: as the headless
// front end runs it, sleeping through busy loops, and in the reference mode, a busy PC on
// which every poll costs a millisecond and nothing sleeps ahead. The tones must come at the
// same moments within a tick, and the snapshots, taken at the same virtual moments, must be
// the same: whatever the machine's waiting rule does, the program sees time as a PC polling
// at full speed does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "headless_program.h"
#include "read_text.h"
#include "state/run_state.h"
#include "state/settings_record.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t tick_ms = 55;

// Past the title pause and the introduction to the main menu.
constexpr const char* to_menus = "key Space\nkey Space\n";

struct Tone {
  uint64_t ms;
  int hz, ticks;
};

struct Script {
  const char* name;
  std::function<void(settings_data&)> settings;
  std::string text;
  const char* snap;   // a snapshot that shows
  const char* shows;  // this text: the script reached the screen it is about
  int clicks = 0;     // at least so many blinks of the prompted key
};

void pace(settings_data& s, int p) {
  s.skill_level = int16_t(p);
  s.pace_level = int16_t(p);
}

// A drill of f's at a pace; the key blinks untouched, then a wrong key, a right one, Esc
// and the statistics.
std::string drill(const std::string& extra = "") {
  return std::string(to_menus) +
         "key F10\nwait 2600\nsnap blink1\nwait 140\nsnap blink2\nwait 160\nsnap blink3\n" + extra +
         "wait 1000\nkey Esc\nwait 1500\nsnap statistics\nkey Esc\n";
}

// The 3-letter groups of INTERMEDIATE EXERCISES: the first blink waits 160/P hundredths.
std::string exercise() {
  return std::string(to_menus) +
         "key F3\nkey F2\nkey F10\nwait 2300\nsnap waiting\nwait 2500\nsnap blinking\n"
         "type fj\nwait 700\nkey Esc\nwait 1500\nsnap statistics\nkey Esc\n";
}

const Script scripts[] = {
    // The title's pauses (0.2, 0.4 and 0.9 s, then 40 s unless a key ends it), and the
    // introduction.
    {"title", nullptr,
     "snap title\nwait 39000\nsnap title_late\nwait 1000\nsnap introduction\nkey Space\n"
     "snap menu\n",
     "introduction", "Welcome to Keystrelle"},
    // The idle hint comes in the menu's 8th idle second, and blinks.
    {"idle hint", nullptr,
     std::string(to_menus) + "wait 6500\nsnap quiet\nwait 1800\nsnap hint\nwait 300\nsnap hint2\n",
     "hint", "F10 anytime"},
    // A drill at each pace: the get-ready countdown, the key pressed at once, the blink.
    {"drill, pace 1", [](settings_data& s) { pace(s, 1); }, drill("type jf\n"), "statistics",
     "Typing Statistics", 5},
    {"drill, pace 2", [](settings_data& s) { pace(s, 2); }, drill("type jf\n"), "statistics",
     "Typing Statistics", 5},
    {"drill, pace 3", [](settings_data& s) { pace(s, 3); }, drill("type jf\n"), "statistics",
     "Typing Statistics", 5},
    // The wrong-key mark without the error beep (36/P hundredths), and in quiet mode.
    {"wrong key without the beep", [](settings_data& s) { s.beep_errors = 0; }, drill("type jjf\n"),
     "statistics", "Typing Statistics", 5},
    {"wrong key in quiet mode",
     [](settings_data& s) {
       s.quiet_mode = 1;
       pace(s, 2);
     },
     drill("type jjf\n"), "statistics", "Typing Statistics"},
    // A held Alt, then a held Ctrl, flash their keys over and over.
    {"held Alt and Ctrl", nullptr,
     drill("hold LAlt\nwait 500\nsnap alt\nrelease LAlt\nhold RCtrl\nwait 400\nsnap ctrl\n"
           "release RCtrl\n"),
     "statistics", "Typing Statistics", 5},
    // An exercise's first blink after 1.6, 0.8 and 0.53 s.
    {"exercise, pace 1", [](settings_data& s) { pace(s, 1); }, exercise(), "statistics",
     "Typing Statistics", 5},
    {"exercise, pace 2", [](settings_data& s) { pace(s, 2); }, exercise(), "statistics",
     "Typing Statistics", 5},
    {"exercise, pace 3", [](settings_data& s) { pace(s, 3); }, exercise(), "statistics",
     "Typing Statistics", 5},
    // Open Typing against one minute: the countdown, the box at the end, the statistics.
    {"timed exercise", nullptr,
     std::string(to_menus) +
         "key F4\nkey F7\nkey F10\nkey Space\nkey F7\nkey Up\nkey Up\nkey Enter\nsnap before\n"
         "type abc\nwait 20400\nsnap counting\nwait 41000\nsnap finished\nkey Space\n"
         "wait 3000\nsnap statistics\nkey Esc\n",
     "counting", "Time Remaining --> 00:40"},
    // Help: a beep for PgUp on the first page and for PgDn on the last.
    {"help", nullptr,
     std::string(to_menus) +
         "key F1\nkey Enter\nkey PgUp\nsnap first\nkey End\nkey PgDn\nsnap last\nkey PgDn\n"
         "key Esc\nkey Esc\nsnap menu\n",
     "last", "Page"},
    // The line editors with their cursor.
    {"editors", nullptr,
     std::string(to_menus) +
         "key F2\nkey F9\nwait 400\nsnap open\ntype asdfjkl;gh\nwait 700\nsnap typed\nkey F10\n"
         "key F5\nkey F9\ntype 12\nwait 300\nsnap count\nkey Esc\nkey Esc\n",
     "typed", "asdfjkl;gh"},
    // The exit prompt's echo and the closing text.
    {"exit", nullptr,
     std::string(to_menus) + "key Esc\nsnap prompt\nkey n\nsnap menu\nkey Esc\nkey y\n"
                             "wait 500\nsnap closing\nkey x\n",
     "prompt", "Do you really want to leave"},
};

class ReferenceMode : public HeadlessProgram {
 protected:
  // Runs the script with fresh data files; what it wrote goes to `into`.
  void run_in(const Script& s, bool reference, const fs::path& into) {
    fs::remove_all(data_);
    fs::remove_all(out_);
    fs::create_directories(data_);
    settings_data settings = f_drill(20);
    if (s.settings) s.settings(settings);
    write_settings(settings);
    ASSERT_EQ(run(s.text, reference ? "KEYSTRELLE_REFERENCE=1" : "KEYSTRELLE_REFERENCE=0"), 0)
        << read_text(dir_ / "stderr");
    fs::rename(out_, into);
  }

  static std::vector<Tone> tones(const fs::path& dir) {
    std::ifstream in(dir / "speaker.log");
    std::vector<Tone> t;
    for (Tone x; in >> x.ms >> x.hz >> x.ticks;) t.push_back(x);
    return t;
  }

  static std::set<std::string> snapshots(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "speaker.log") names.insert(e.path().filename().string());
    return names;
  }
};

TEST_F(ReferenceMode, BothModesShowAndSoundTheSameAtTheSameMoments) {
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.name);
    fs::path sleeping = dir_ / "sleeping", busy = dir_ / "busy";
    fs::remove_all(sleeping);
    fs::remove_all(busy);
    run_in(s, false, sleeping);
    run_in(s, true, busy);

    EXPECT_NE(read_text(sleeping / (std::string(s.snap) + ".txt")).find(s.shows), std::string::npos)
        << s.snap;
    std::vector<Tone> a = tones(sleeping), b = tones(busy);
    EXPECT_GE(std::count_if(a.begin(), a.end(), [](const Tone& t) { return t.hz == 25; }),
              s.clicks);
    ASSERT_EQ(a.size(), b.size()) << read_text(sleeping / "speaker.log") << "---\n"
                                  << read_text(busy / "speaker.log");
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].hz, b[i].hz) << "tone " << i;
      EXPECT_EQ(a[i].ticks, b[i].ticks) << "tone " << i;
      EXPECT_LE(std::max(a[i].ms, b[i].ms) - std::min(a[i].ms, b[i].ms), tick_ms)
          << "tone " << i << " at " << a[i].ms << " and " << b[i].ms;
    }

    std::set<std::string> names = snapshots(sleeping);
    EXPECT_EQ(names, snapshots(busy));
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names)
      EXPECT_TRUE(read_text(sleeping / name) == read_text(busy / name)) << name << " differs";
  }
}

}  // namespace
