// The main loop: what each pass does before and after the run that exercise_kind names, the
// keys that skip the menus or lead to help, the exit prompt's three answers, and the saving
// on the way out.
#include "control/main_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "control_fixture.h"
#include "engine/typing_run.h"
#include "platform/video.h"
#include "services/key_codes.h"
#include "state/navigation.h"
#include "state/run_state.h"
#include "state/settings_record.h"

namespace {

namespace fs = std::filesystem;

// What the fake menus and runs saw.
struct Seen {
  // Both fakes share this record: the menus fill the two modes and store 0 for the counters, a run
  // does the reverse. A 0 in the half that a fake does not fill therefore says nothing about the
  // program.
  int kind;
  int video_mode;
  int screen_mode;
  int16_t keystrokes, error_count, chars_done;
};
std::vector<Seen> menus_seen, runs_seen;
int next_kind = 0;          // what the fake menus choose
int16_t run_ends_with = 0;  // the menu_key the fake run leaves
int history_shown = 0;

void fake_menus() {
  menus_seen.push_back({settings_record.exercise_kind, get_video_config().mode,
                        settings_record.screen_mode, 0, 0, 0});
  settings_record.exercise_kind = int16_t(next_kind);
}
void fake_run() {
  runs_seen.push_back({settings_record.exercise_kind, 0, 0, current_run.keystrokes,
                       current_run.error_count, current_run.chars_done});
  current_run.keystrokes = current_run.error_count = current_run.chars_done =
      7;  // the loop resets them before the next run
  navigation.menu_key = run_ends_with;
}
void fake_history() {
  ++history_shown;
}

class MainLoop : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    menus_seen.clear();
    runs_seen.clear();
    next_kind = 0;
    run_ends_with = 0;
    history_shown = 0;
    navigation.menu_key = 0;
    navigation.resume_kind = 0;
    navigation.typing_help_flag = -1;
    navigation.help_topic = 0;
  }
  void fake_everything() {
    loop_steps.menu_step = fake_menus;
    loop_steps.performance_history = fake_history;
    for (loop_step& r : loop_steps.exercise_runs) r = fake_run;
  }
};

// The real menus run here and take the Esc; the N is left for the exit prompt. The empty queue at
// the end shows that both keys were read.
TEST_F(MainLoop, EscThenNoComesBackWithThePreviousSelection) {
  settings_record.exercise_kind = 2;
  fe_.pending_keys = {key_esc, key_n};  // Esc in the main menu, then the exit prompt
  EXPECT_EQ(main_loop_pass(), 0);
  EXPECT_EQ(settings_record.exercise_kind, 2);
  EXPECT_TRUE(fe_.pending_keys.empty());
}

TEST_F(MainLoop, ExitPromptAnswers) {
  struct {
    std::vector<uint16_t> keys;
    int pass;
    int history;
  } cases[] = {
      {{key_esc, key_y}, -1, 0},  {{key_esc, key_Y}, -1, 0}, {{key_esc, key_enter}, -1, 0},
      {{key_esc, key_esc}, 0, 0}, {{key_esc, key_h}, 0, 1},  {{key_esc, key_x, key_n}, 0, 0},
  };
  loop_steps.performance_history = fake_history;
  for (auto& c : cases) {
    history_shown = 0;
    settings_record.exercise_kind = 1;
    fe_.pending_keys = c.keys;
    EXPECT_EQ(main_loop_pass(), c.pass);
    EXPECT_EQ(history_shown, c.history);
    EXPECT_EQ(settings_record.exercise_kind, 1);
    EXPECT_EQ(get_video_config().mode, 3);
  }
}

TEST_F(MainLoop, RunsStartFromTheTextScreenWithCountersReset) {
  fake_everything();
  // Both modes start away from the values expected below, so the checks fail if the loop does not
  // set them before the menus.
  set_video_mode(0x12);
  settings_record.screen_mode = 2;
  next_kind = 0;
  EXPECT_EQ(main_loop_pass(), 0);
  ASSERT_EQ(menus_seen.size(), 1u);
  EXPECT_EQ(menus_seen[0].video_mode, 3);
  EXPECT_EQ(menus_seen[0].screen_mode, 1);
  EXPECT_EQ(main_loop_pass(), 0);
  // The second run is the one to check: the first left 7 in all three counters, so zeros here must
  // come from the loop's reset.
  ASSERT_EQ(runs_seen.size(), 2u);
  EXPECT_EQ(runs_seen[1].keystrokes, 0);
  EXPECT_EQ(runs_seen[1].error_count, 0);
  EXPECT_EQ(runs_seen[1].chars_done, 0);
}

TEST_F(MainLoop, F10RepeatsTheSameKindWithoutTheMenus) {
  fake_everything();
  next_kind = 1;
  run_ends_with = scan::f10;
  main_loop_pass();
  main_loop_pass();
  main_loop_pass();
  EXPECT_EQ(menus_seen.size(), 1u);
  EXPECT_EQ(runs_seen.size(), 3u);
  EXPECT_EQ(navigation.resume_kind, 1);
}

TEST_F(MainLoop, F1FromATypingScreenOpensHelpOnTopicTen) {
  fake_everything();
  next_kind = 0;
  run_ends_with = scan::f1;
  navigation.typing_help_flag = 0;  // as the typing screen leaves it
  main_loop_pass();                 // the menus, then the drill ended with F1
  run_ends_with = 0;
  main_loop_pass();  // help instead of the menus
  ASSERT_EQ(runs_seen.size(), 2u);
  EXPECT_EQ(runs_seen[1].kind, 9);
  EXPECT_EQ(navigation.help_topic, 10);
  EXPECT_EQ(menus_seen.size(), 1u);
  EXPECT_EQ(settings_record.exercise_kind, 0) << "back to the drill after help";

  navigation.typing_help_flag = -1;  // after the statistics screen F1 shows the menus
  navigation.menu_key = scan::f1;
  main_loop_pass();
  EXPECT_EQ(menus_seen.size(), 2u);
}

TEST_F(MainLoop, LongParagraphsMarkTheTypingScreenAndOtherKindsDoNothing) {
  fake_everything();
  next_kind = 4;
  main_loop_pass();
  EXPECT_EQ(navigation.typing_help_flag, 0);
  EXPECT_EQ(navigation.resume_kind, 4);

  for (int kind : {5, 6, 7, 8}) {
    loop_steps.exercise_runs[kind] = nullptr;
    next_kind = kind;
    navigation.resume_kind = 3;
    main_loop_pass();
    EXPECT_EQ(settings_record.exercise_kind, 3) << kind;
  }
}

TEST_F(MainLoop, KindsWithoutARunGoBackToTheMenus) {
  loop_steps.menu_step = fake_menus;
  loop_steps.exercise_runs[0] = [] {};  // a kind that does nothing
  next_kind = 0;
  EXPECT_EQ(main_loop_pass(), 0);
  EXPECT_EQ(main_loop_pass(), 0);
  EXPECT_EQ(menus_seen.size(), 2u);
  EXPECT_EQ(settings_record.exercise_kind, 0);
}

TEST_F(MainLoop, ExitSavesOptionsAndSwitchedOnSettingsOnce) {
  settings_loaded = true;
  options_record.save_settings_flag = 1;
  save_records_at_exit();
  EXPECT_EQ(read_bytes(file("KEYSTREL.INI")).size(), 44u);
  EXPECT_EQ(read_bytes(file("SETTINGS.SAV")).size(), 562u);

  // With the files deleted, a second save would show by creating them again.
  fs::remove(file("KEYSTREL.INI"));
  fs::remove(file("SETTINGS.SAV"));
  options_record.save_statistics_flag = 1;
  save_records_at_exit();  // a second way out saves nothing more
  EXPECT_FALSE(fs::exists(file("KEYSTREL.INI")));
  EXPECT_FALSE(fs::exists(file("SETTINGS.SAV")));
}

TEST_F(MainLoop, ExitWithSavingSwitchedOffWritesNoSettings) {
  // The records count as loaded here, so that condition cannot be what holds the files back.
  settings_loaded = true;
  save_records_at_exit();
  EXPECT_FALSE(fs::exists(file("KEYSTREL.INI")));
  EXPECT_FALSE(fs::exists(file("SETTINGS.SAV")));
}

// The reverse of the test above: the switch is on, but settings_loaded is not set here, and
// nothing may be written from records that were never read.
TEST_F(MainLoop, NothingIsSavedBeforeTheRecordsWereLoaded) {
  options_record.save_settings_flag = 1;
  save_records_at_exit();
  EXPECT_FALSE(fs::exists(file("KEYSTREL.INI")));
  EXPECT_FALSE(fs::exists(file("SETTINGS.SAV")));
}

}  // namespace
