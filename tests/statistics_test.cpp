// The statistics screen: the figures from the counters of a run, the session's totals, the
// lines and the selection shown, the keys that end the screen, and the runs that are
// appended to the history file.
#include "stats/statistics.h"

#include <gtest/gtest.h>

#include "control/main_loop.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "state/navigation.h"
#include "state/program_paths.h"
#include "state/run_state.h"
#include "state/session_statistics.h"
#include "timed_fixture.h"

namespace {

class Statistics : public TimedTest {
 protected:
  void SetUp() override {
    TimedTest::SetUp();
    session_totals.best_net_wpm = session_totals.average_net_wpm = session_totals.drills_done =
        session_totals.exercises_done = 0;
    session_totals.net_wpm_sum = 0;
    session_totals.statistics_count = 0;
    paths.date_number = 20260305;
    selection.selection_menu = beginner_menu;
    navigation.typing_help_flag = 0;
  }

  // A run left with these counters, then the statistics screen left with `key`.
  void run(int kind, int16_t keys, int16_t chars, int16_t errors, int16_t seconds,
           uint16_t key = word_esc) {
    settings_record.exercise_kind = int16_t(kind);
    current_run.keystrokes = keys;
    current_run.chars_done = chars;
    current_run.target_chars = chars;
    current_run.error_count = errors;
    run_clock.elapsed_seconds = seconds;
    keys_and_look({{key}});
  }
  // Presses `steps` on the statistics screen; screen_ is the screen before the last key.
  void keys_and_look(std::vector<key_step> steps) {
    keys(steps);
    show_statistics();
    ASSERT_FALSE(shots_.empty());
    screen_ = shots_.back();
  }
  // A row of the statistics window (rows and columns inside its frame).
  std::string window_row(int row) const { return screen_.row(2 + row); }
  std::string history() const { return read_bytes(file("HISTORY.HST")); }

  text_shot screen_{};
};

TEST_F(Statistics, FiguresOfARun) {
  struct {
    int16_t keys, chars, errors, elapsed;
    // seconds is the time the speeds are worked out from, while minutes and secs are the time
    // shown: a run of no time has 1 in the first and 0 in the others.
    int16_t net_words, seconds, net_wpm, gross_words, gross_wpm, accuracy, minutes, secs;
  } cases[] = {
      {40, 23, 1, 60, 3, 60, 3, 8, 8, 95, 1, 0},     // 23 characters in a minute, 1 error
      {10, 10, 0, 0, 2, 1, 120, 2, 120, 100, 0, 0},  // no time counts as one second
      {50, 7, 2, 30, 0, 30, 0, 10, 0, 71, 0, 30},    // no net words: no gross speed either
      {5, 5, 0, 60, 1, 60, 1, 1, 0, 100, 1, 0},      // 1 net WPM: no gross speed
      {3, 3, 1, 125, 0, 125, 0, 1, 0, 66, 2, 5},     // 66.67 % is shown as 66
      {1, 1, 1, 10, 0, 10, 0, 1, 0, 0, 0, 10},       // every character wrong
      {0, 0, 0, 10, 0, 10, 0, 1, 0, 0, 0, 10},       // nothing typed
      {4, 2, 5, 10, 0, 10, 0, 1, 0, 0, 0, 10},       // more errors than characters
  };
  // Five characters make a word and an error takes one off, so 23 characters with 1 error leave 3
  // net words. Gross words come from the keystrokes, 40 / 5 = 8, and are at least 1. Accuracy is
  // cut, not rounded: 22 of 23 is 95.65 % and gives 95.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chars << " chars, " << c.errors << " errors");
    run_figures f = figures_of_run(c.keys, c.chars, c.errors, c.elapsed);
    EXPECT_EQ(f.net_words, c.net_words);
    EXPECT_EQ(f.seconds, c.seconds);
    EXPECT_EQ(f.net_wpm, c.net_wpm);
    EXPECT_EQ(f.gross_words, c.gross_words);
    EXPECT_EQ(f.gross_wpm, c.gross_wpm);
    EXPECT_EQ(f.accuracy, c.accuracy);
    EXPECT_EQ(f.minutes, c.minutes);
    EXPECT_EQ(f.minute_seconds, c.secs);
  }
}

TEST_F(Statistics, TheWindowShowsTheRun) {
  run(1, 40, 23, 1, 60);
  EXPECT_NE(window_row(-1).find("\xCD\xB9 Typing Statistics \xCC"), std::string::npos);
  EXPECT_NE(window_row(4).find("Best net speed so far: 3 WPM"), std::string::npos);
  EXPECT_NE(window_row(4).find("Average net speed: 3 WPM"), std::string::npos);
  EXPECT_NE(window_row(6).find("Net speed ........    3 WPM"), std::string::npos);
  EXPECT_NE(window_row(6).find("This session:"), std::string::npos);
  EXPECT_NE(window_row(7).find("Gross speed .....    8 WPM"), std::string::npos);
  EXPECT_NE(window_row(7).find("   0 drills"), std::string::npos);
  EXPECT_NE(window_row(8).find("Asked for ......   23 chars"), std::string::npos);
  EXPECT_NE(window_row(8).find("   1 exercise"), std::string::npos);
  EXPECT_EQ(window_row(8).find("exercises"), std::string::npos);
  EXPECT_NE(window_row(9).find("Completed ...   23 chars"), std::string::npos);
  EXPECT_NE(window_row(10).find("Keystrokes .........   40"), std::string::npos);
  EXPECT_NE(window_row(11).find("Net words .........    3"), std::string::npos);
  EXPECT_NE(window_row(12).find("Errors ..........    1"), std::string::npos);
  EXPECT_NE(window_row(13).find("Accuracy ...   95%"), std::string::npos);
  EXPECT_NE(window_row(14).find("Time taken .....    1 min  0 sec"), std::string::npos);
  EXPECT_EQ(screen_.attr(2 + 4, 5 + 4), 0x2F);
  EXPECT_EQ(screen_.attr(2 + 6, 5 + 6), 0x20);
  EXPECT_EQ(screen_.attr(2 + 20, 5 + 20), 0x2F);
  EXPECT_EQ(navigation.menu_key, 27);
}

TEST_F(Statistics, ARunOfNoTimeShowsNoTimeAndCountsAsOneSecond) {
  run(0, 10, 10, 0, 0);
  EXPECT_NE(window_row(14).find("   0 min  0 sec"), std::string::npos);
  EXPECT_EQ(run_clock.elapsed_seconds, 1);
  EXPECT_NE(window_row(6).find("120 WPM"), std::string::npos);
  EXPECT_EQ(session_totals.drills_done, 1);
}

TEST_F(Statistics, TheAverageIsTheTruncatedMeanOfTheRuns) {
  run(0, 100, 100, 0, 60);  // 20 WPM
  run(0, 155, 155, 0, 60);  // 31 WPM
  EXPECT_EQ(session_totals.average_net_wpm, 25);
  EXPECT_EQ(session_totals.best_net_wpm, 31);
  EXPECT_NE(window_row(4).find("Best net speed so far: 31 WPM"), std::string::npos);
  EXPECT_NE(window_row(4).find("Average net speed: 25 WPM"), std::string::npos);
  EXPECT_NE(window_row(7).find("   2 drills"), std::string::npos);
}

TEST_F(Statistics, TheAverageStaysTruePastALargeSum) {
  session_totals.net_wpm_sum = 32000;  // 320 runs of 100 WPM
  session_totals.statistics_count = 320;
  session_totals.average_net_wpm = session_totals.best_net_wpm = 100;
  run(0, 100, 100, 0, 60);  // 20 WPM
  EXPECT_EQ(session_totals.net_wpm_sum, 32020);
  EXPECT_EQ(session_totals.average_net_wpm, 32020 / 321);
}

TEST_F(Statistics, ARunLeftAtOnceCountsOnlyInTheAverage) {
  run(0, 100, 100, 0, 60);  // 20 WPM
  run(0, 0, 0, 0, 3);
  EXPECT_EQ(session_totals.drills_done, 1);
  EXPECT_EQ(session_totals.exercises_done, 0);
  EXPECT_EQ(session_totals.statistics_count, 2);
  EXPECT_EQ(session_totals.average_net_wpm, 10);
}

TEST_F(Statistics, KeysThatEndTheScreen) {
  struct {
    uint16_t key;
    int menu_key, current_menu, help_flag;
  } cases[] = {
      {word_esc, 27, 0, 0},   {word_enter, 0x44, 0, 0}, {word_f10, 0x44, 0, 0},
      {word_f1, 0x3B, 1, -1}, {word_f3, 0x3D, 3, -1},   {0x3F00, 0x3F, 5, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    settings_record.current_menu = 0;
    navigation.typing_help_flag = 0;
    run(0, 20, 20, 0, 10, c.key);
    EXPECT_EQ(navigation.menu_key, c.menu_key);
    EXPECT_EQ(settings_record.current_menu, c.current_menu);
    EXPECT_EQ(navigation.typing_help_flag, c.help_flag);
  }
}

TEST_F(Statistics, F6F8AndF9OnlySoundCue7) {
  settings_record.exercise_kind = 0;
  current_run.keystrokes = current_run.chars_done = 20;
  run_clock.elapsed_seconds = 10;
  keys_and_look({{word_f6}, {word_f8}, {word_f9}, {word_enter}});
  for (size_t key = 0; key < 3; ++key) EXPECT_EQ(tones_after_key(key), std::vector<int>{600});
  EXPECT_EQ(shots_[3].row(6), shots_[1].row(6));  // the screen stays
  EXPECT_EQ(navigation.menu_key, 0x44);

  settings_record.quiet_mode = 1;
  tone_log_.clear();
  keys_and_look({{word_f6}, {word_f9}, {word_esc}});
  EXPECT_TRUE(tone_log_.empty());
}

TEST_F(Statistics, TheStatisticsCueOpensTheScreen) {
  run(0, 20, 20, 0, 10);
  std::vector<int> cue_6 = {520, 500, 550, 605, 716, 750};
  // The whole log since the start is compared, so Esc must add no tone of its own.
  EXPECT_EQ(tones_since(0), cue_6);
}

TEST_F(Statistics, TheSelectionLine) {
  // Line 4 of the screen holds the selections window's interior from column 8. Start-up
  // hands the menus' heading to the statistics; without it the line starts " - ".
  run(0, 20, 20, 0, 10);
  EXPECT_EQ(screen_.row(4).substr(8, 18), " -                ");
  use_selection_heading(heading_of_selection);
  run(0, 20, 20, 0, 10);
  EXPECT_EQ(screen_.row(4).substr(8, 34), "BEGINNER DRILLS - Random letters  ");
  EXPECT_EQ(screen_.attr(4, 8), 0x2F);
  EXPECT_NE(screen_.row(3).find("Selections:"), std::string::npos);

  settings_record.long_paragraphs = 1;
  run(4, 20, 20, 0, 10);
  EXPECT_NE(screen_.row(4).find("Random letters - No time limit"), std::string::npos);
  settings_record.timed = -1;
  run(4, 20, 20, 0, 10);
  EXPECT_NE(screen_.row(4).find("Random letters - Timed Exercise"), std::string::npos);
}

TEST_F(Statistics, SqueezeSpaces) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},
               {"a", "a"},
               {"WORDS - 4 Letter Groups  ", "WORDS - 4 Letter Groups "},
               {"   x    y ", " x y "},
               {"no runs", "no runs"}};
  // The function works in place, so each text is copied to a writable buffer first; a new case has
  // to fit its 64 bytes. Runs at either end shrink to one space and are not removed.
  for (const auto& c : cases) {
    char text[64];
    std::strcpy(text, c.in);
    squeeze_spaces(text);
    EXPECT_STREQ(text, c.out);
  }
}

TEST_F(Statistics, RunsAppendedToTheHistory) {
  // With saving on, a drill (kind 0) is recorded from 10 keystrokes and kinds 1 and 3 from 20; one
  // record is 28 bytes. With saving off, even 50 keystrokes write nothing.
  struct {
    int16_t save, kind, keys;
    size_t bytes;
  } cases[] = {
      {1, 0, 9, 0},   {1, 0, 10, 28}, {1, 1, 19, 0}, {1, 1, 20, 28},
      {1, 3, 20, 28}, {0, 0, 50, 0},  {0, 2, 50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.keys << " keys");
    // Records are appended, so a file left from the case before would add to the size.
    std::filesystem::remove(file("HISTORY.HST"));
    options_record.save_statistics_flag = c.save;
    run(c.kind, c.keys, c.keys, 0, 10);
    EXPECT_EQ(history().size(), c.bytes);
    // A run that is not recorded must not even leave an empty file behind.
    EXPECT_EQ(std::filesystem::exists(file("HISTORY.HST")), c.bytes > 0);
  }
}

TEST_F(Statistics, TheHistoryRecordOfARun) {
  set_clock(9, 30, 15);
  options_record.save_statistics_flag = 1;
  settings_record.selection_code = 6;
  settings_record.exercise_kind = 1;
  current_run.keystrokes = 40;
  current_run.chars_done = 23;
  current_run.target_chars = 30;
  current_run.error_count = 1;
  run_clock.elapsed_seconds = 125;
  keys_and_look({{word_esc}});
  std::string bytes = history();
  ASSERT_EQ(bytes.size(), 28u);
  history_data r;
  std::memcpy(&r, bytes.data(), sizeof r);
  EXPECT_EQ(+r.record_tag, 0x56);
  EXPECT_EQ(+r.best_wpm, 1);  // 3 net words in 125 seconds
  EXPECT_EQ(+r.net_wpm, 1);
  EXPECT_EQ(+r.gross_wpm, 0);
  EXPECT_EQ(+r.accuracy, 95);
  EXPECT_EQ(+r.selection_code, 6);
  EXPECT_EQ(+r.target_chars, 30);
  EXPECT_EQ(+r.chars_done, 23);
  EXPECT_EQ(+r.keystrokes, 40);
  EXPECT_EQ(+r.error_count, 1);
  EXPECT_EQ(+r.net_words, 3);
  EXPECT_EQ(+r.run_time, 205);
  EXPECT_EQ(+r.run_date, 20260305);
  EXPECT_EQ(+r.time_of_day, 93015);
  EXPECT_EQ(+r.end_marker, -1);

  // The next run adds its record after the first.
  keys_and_look({{word_esc}});
  EXPECT_EQ(history().size(), 56u);
  EXPECT_EQ(history().substr(0, 28), bytes);
}

}  // namespace
