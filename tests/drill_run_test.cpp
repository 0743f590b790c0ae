// Drills typed end to end on the fake front end: the counters a run leaves, the keys that
// end it, KAPS FOR KIDS, Caps Lock, a held Alt, the error sound, and a drill that cannot
// start.
#include <gtest/gtest.h>

#include "control/main_loop.h"
#include "engine/typing_dispatch.h"
#include "engine_fixture.h"
#include "services/key_codes.h"
#include "state/navigation.h"
#include "state/run_state.h"
#include "stats/statistics.h"

namespace {

class DrillRun : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    count_statistics_screens();
    settings_record.exercise_kind = 0;
  }
};

TEST_F(DrillRun, TwentyRightKeysEndTheDrill) {
  type_targets(20);
  drill_dispatch();
  EXPECT_EQ(current_run.chars_done, 20);
  EXPECT_EQ(current_run.target_chars, 20);
  EXPECT_EQ(current_run.keystrokes, 20);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_EQ(navigation.menu_key, 0);
  EXPECT_EQ(statistics_shown, 1);
  EXPECT_EQ(settings_record.screen_mode, 2);
  // The count still to type has come down to nothing; the clock runs at column 75.
  EXPECT_EQ(gfx_row(1).substr(1, 16), "RANDOM KEY DRILL");
  EXPECT_EQ(gfx_row(1).substr(22, 3), "  0");
  EXPECT_EQ(gfx_row(1).substr(68, 6), "Time: ");
  EXPECT_EQ(gfx_row(1).substr(74, 2), "00");
  EXPECT_EQ(gfx_colour(1, 2), 13);
  // The start message went with the first character.
  EXPECT_EQ(gfx_row(12), "");
}

TEST_F(DrillRun, TheDrillScreenShowsTheCountAndTheLists) {
  settings_record.drill_count = 40;
  std::strcpy(settings_record.drill_numbers, "47");
  // This test makes the calls itself instead of going through drill_dispatch, so the screen can be
  // examined before any key is typed. The set is composed first, which also turns drill_count into
  // target_chars.
  compose_drill_set();
  draw_keyboard_screen(1);
  draw_drill_screen();
  EXPECT_EQ(gfx_row(1).substr(22, 3), " 40");
  EXPECT_EQ(gfx_row(3).substr(4), "Type each character as its key blinks on the keyboard:");
  EXPECT_EQ(gfx_colour(3, 5), 1);
  EXPECT_EQ(gfx_row(5).substr(16), "Letters:  asdfjkl;");
  EXPECT_EQ(gfx_row(7).substr(16), "Numbers:  47");
  EXPECT_EQ(gfx_colour(5, 17), 13);
  // The label starts in column 17 and "Letters:  " is ten characters long, so the list itself
  // begins in column 27 with a colour of its own.
  EXPECT_EQ(gfx_colour(5, 27), 15);
  // The rules under the title line.
  set_viewport(0, 0, 639, 479);
  // Rows 16, 17 and 19 are drawn and row 18 between them stays at colour 0: a rule two pixels
  // thick above one of a single pixel.
  for (int y : {16, 17, 19}) EXPECT_EQ(get_pixel(300, y), 6) << y;
  EXPECT_EQ(get_pixel(300, 18), 0);
}

TEST_F(DrillRun, EscAsTheFirstKeyCountsNothing) {
  type_targets(0, {word_esc});
  drill_dispatch();
  EXPECT_EQ(current_run.keystrokes, 0);
  EXPECT_EQ(current_run.chars_done, 0);
  EXPECT_EQ(navigation.menu_key, 0);
  EXPECT_EQ(statistics_shown, 1);
}

TEST_F(DrillRun, F3EndsTheDrillForTheIntermediateMenu) {
  type_targets(5, {word_f3});
  drill_dispatch();
  EXPECT_EQ(navigation.menu_key, 0x3D);
  EXPECT_EQ(settings_record.current_menu, 3);
  EXPECT_EQ(current_run.chars_done, 6);  // the target open when F3 came stays counted
  EXPECT_EQ(current_run.keystrokes, 6);
  EXPECT_EQ(statistics_shown, 0);
}

TEST_F(DrillRun, KapsForKidsTakesBothCasesOfALetter) {
  settings_record.caps_for_kids = 1;
  std::strcpy(settings_record.drill_letters, "asdfjkl");
  bool lower = false;
  done_ = 0;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    if (done_ == 20) return std::nullopt;
    ++done_;
    lower = !lower;
    EXPECT_TRUE(current_run.target_char >= 'A' && current_run.target_char <= 'Z')
        << int(current_run.target_char);
    return word_for(lower ? uint8_t(current_run.target_char - 'A' + 'a') : current_run.target_char);
  };
  drill_dispatch();
  EXPECT_EQ(current_run.chars_done, 20);
  EXPECT_EQ(current_run.error_count, 0);
}

TEST_F(DrillRun, CapsLockIsSwitchedOffInACapitalsOnlyDrill) {
  settings_record.capitals_only = 1;
  settings_record.drill_letters[0] = 0;
  std::strcpy(settings_record.drill_capitals, "ASDFJKL");
  bool switched = false;
  done_ = 0;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    if (done_ == 3 && !switched) {  // the user presses Caps Lock in the middle
      machine_set_caps_lock(true);
      switched = true;
      return std::nullopt;
    }
    if (done_ == 10) return std::nullopt;
    ++done_;
    return word_for(current_run.target_char);
  };
  settings_record.drill_count = 10;
  drill_dispatch();
  EXPECT_TRUE(switched);
  EXPECT_EQ(read_keyboard_flags() & hw::kf_caps_lock, 0);
  EXPECT_EQ(key_drawing.caps_shown, 0);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_TRUE(has_run(fe_.tones, {750, 550, 650}));  // the key flashed as a wrong one
  EXPECT_EQ(current_run.chars_done, 10);
}

TEST_F(DrillRun, CapsLockIsShownPressedInOtherDrills) {
  done_ = 0;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    if (done_ == 3) machine_set_caps_lock(true);
    if (done_ == 6) return std::nullopt;
    ++done_;
    return word_for(current_run.target_char);
  };
  settings_record.drill_count = 6;
  drill_dispatch();
  EXPECT_EQ(key_drawing.caps_shown, 1);
  EXPECT_NE(read_keyboard_flags() & hw::kf_caps_lock, 0);
  EXPECT_GT(changed_pixels(caps_lock_code), 0);
}

TEST_F(DrillRun, AHeldAltFlashesItsKeyWithoutAnError) {
  int alt_flashes = 0, alt_marked = 0;
  fe_.on_tone = [&](int hz) {
    if (hz != 750) return;  // the error cue starts while the key is marked
    ++alt_flashes;
    if (changed_pixels(7) > 0) ++alt_marked;
  };
  done_ = 0;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    if (done_ == 2) machine_set_modifiers(hw::kf_alt, hw::kx_left_alt);
    if (done_ == 3) machine_set_modifiers(0, 0);
    if (done_ == 5) return std::nullopt;
    ++done_;
    return word_for(current_run.target_char);
  };
  settings_record.drill_count = 5;
  drill_dispatch();
  EXPECT_EQ(current_run.chars_done, 5);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_GT(alt_flashes, 0);
  EXPECT_EQ(alt_marked, alt_flashes);
}

TEST_F(DrillRun, AWrongKeyCountsAnErrorAndSoundsTheErrorCue) {
  // Every target of "ff" is f: the j is wrong.
  std::strcpy(settings_record.drill_letters, "ff");
  settings_record.drill_count = 3;
  type_targets(0, {word_for('j'), word_for('f'), word_for('f'), word_for('f')});
  drill_dispatch();
  EXPECT_EQ(current_run.error_count, 1);
  EXPECT_EQ(current_run.keystrokes, 4);
  EXPECT_EQ(current_run.chars_done, 3);
  EXPECT_TRUE(has_run(tones_without_clicks(), {1000, 750, 550, 650}));
}

TEST_F(DrillRun, QuietModeMakesNoSound) {
  settings_record.quiet_mode = 1;
  std::strcpy(settings_record.drill_letters, "ff");
  settings_record.drill_count = 3;
  type_targets(0, {word_for('j'), word_for('f'), word_for('f'), word_for('f')});
  drill_dispatch();
  EXPECT_EQ(current_run.error_count, 1);
  EXPECT_TRUE(fe_.tones.empty());
}

TEST_F(DrillRun, AKeyThatIsNotOnThePictureBeeps) {
  std::strcpy(settings_record.drill_letters, "ff");
  settings_record.drill_count = 1;
  type_targets(0, {0x0000 | 0xE1, word_for('f')});  // a character with no key
  drill_dispatch();
  EXPECT_EQ(current_run.error_count, 1);
  EXPECT_TRUE(has_run(tones_without_clicks(), {600}));
  EXPECT_FALSE(has_run(tones_without_clicks(), {750, 550, 650}));
}

TEST_F(DrillRun, AOneCharacterSetStillGivesEveryTarget) {
  std::strcpy(settings_record.drill_letters, "k");
  settings_record.drill_count = 4;
  type_targets(4);
  drill_dispatch();
  EXPECT_EQ(current_run.chars_done, 4);
}

TEST_F(DrillRun, CharactersWithoutAKeyAreNeverPrompted) {
  std::strcpy(settings_record.drill_letters, "\xE1g\xE1");
  settings_record.drill_count = 12;
  done_ = 0;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    if (done_ == 12) return std::nullopt;
    ++done_;
    EXPECT_EQ(current_run.target_char, 'g');
    return word_for(current_run.target_char);
  };
  drill_dispatch();
  EXPECT_EQ(current_run.chars_done, 12);
}

TEST_F(DrillRun, ADrillWithNothingToPromptDoesNotStart) {
  for (const char* letters : {"", "\xE1\xE2"}) {
    settings_record.drill_letters[0] = 0;
    std::strcpy(settings_record.drill_letters, letters);
    shown_error.last_error_message.clear();
    type_targets(0, {word_enter});  // the key that closes the message
    drill_dispatch();
    EXPECT_EQ(get_video_config().mode, 3) << "the typing screen never came up";
    EXPECT_NE(shown_error.last_error_message.find("no characters"), std::string::npos);
    EXPECT_EQ(statistics_shown, 0);
    EXPECT_EQ(current_run.chars_done, 0);
  }
}

TEST_F(DrillRun, AKeyLeftUntypedKeepsBlinking) {
  settings_record.drill_count = 1;
  // The time the blinks add to the prompting timer passes 32767 hundredths within the hour.
  std::vector<uint64_t> clicks;
  fe_.on_tone = [&](int hz) {
    if (hz == 25) clicks.push_back(fe_.now);
  };
  fe_.pace_ms = 0;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    if (fe_.now < 7200000) return std::nullopt;
    return word_for(current_run.target_char);
  };
  drill_dispatch();
  EXPECT_EQ(current_run.chars_done, 1);
  ASSERT_GT(clicks.size(), 1000u);
  uint64_t longest_gap = 0;
  for (size_t i = 1; i < clicks.size(); ++i)
    longest_gap = std::max(longest_gap, clicks[i] - clicks[i - 1]);
  EXPECT_LT(longest_gap, 2000u);
}

TEST_F(DrillRun, APassOfTheMainLoopOfKindZeroTypesADrill) {
  settings_record.drill_count = 5;
  navigation.menu_key = scan::f10;  // the same kind again at once, without the menus
  type_targets(5);
  ASSERT_EQ(main_loop_pass(), 0);
  EXPECT_EQ(gfx_row(1).substr(1, 16), "RANDOM KEY DRILL");
  EXPECT_EQ(current_run.chars_done, 5);
  EXPECT_EQ(current_run.keystrokes, 5);
  EXPECT_EQ(statistics_shown, 1);
  EXPECT_EQ(settings_record.exercise_kind, 0);
}

}  // namespace
