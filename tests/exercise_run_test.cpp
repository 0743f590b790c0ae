// Exercises typed end to end on the fake front end: the window and its lines, word wrap at
// the line ends, wrong keys moving on with their marks, Backspace taking a mark back, the
// text typed to its end, and scrolling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "control/main_loop.h"
#include "engine/typing_dispatch.h"
#include "engine_fixture.h"
#include "services/key_codes.h"
#include "state/exercise_window_state.h"
#include "state/navigation.h"
#include "state/run_state.h"
#include "stats/statistics.h"

namespace {

namespace fs = std::filesystem;

// Eight lines' worth of words in a 60-column window.
constexpr const char* long_text =
    "Remarks before the first separator are never typed.\n"
    "@TEXT@\n"
    "The quick brown fox jumps over the lazy dog and runs far away into the woods where "
    "nobody can see it. Then it sleeps under an old tree until the morning sun wakes it "
    "again, and off it goes to find its breakfast among the bushes near the river bank "
    "while the birds sing their songs high above in the branches of the tall trees that "
    "line the water, and the day goes on.\n";

class ExerciseRun : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    count_statistics_screens();
    path_ = (fs::temp_directory_path() / ("ks-exercise-" + std::to_string(getpid()))).string();
    write_text(long_text);
    settings_record.exercise_kind = 1;
    std::strcpy(settings_record.exercise_file, path_.c_str());
  }
  void TearDown() override {
    fs::remove(path_);
    EngineTest::TearDown();
  }
  void write_text(const char* text) { std::ofstream(path_) << text; }

  // Types what is prompted; `choose` may type something else for the n-th key (from 0).
  void typist(std::function<std::optional<uint16_t>(int n)> choose = nullptr) {
    done_ = 0;
    fe_.next_key = [this, choose]() -> std::optional<uint16_t> {
      int n = done_++;
      if (current_run.target_char == 0) return word_space;  // the text has ended: any key goes on
      if (choose)
        if (std::optional<uint16_t> w = choose(n)) return w;
      return word_for(current_run.target_char);
    };
  }

  std::string path_;
};

// Kinds 1 and 2 are the exercises typed in the window.
TEST_F(ExerciseRun, APassOfTheMainLoopOfKindOneOrTwoTypesTheText) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    settings_record.exercise_kind = int16_t(kind);
    statistics_shown = 0;
    navigation.menu_key = scan::f10;  // the same kind again at once, without the menus
    typist();
    ASSERT_EQ(main_loop_pass(), 0);
    EXPECT_GT(current_run.target_chars, 300);
    EXPECT_EQ(current_run.chars_done, current_run.target_chars);
    EXPECT_EQ(statistics_shown, 1);
    EXPECT_EQ(settings_record.exercise_kind, kind);
  }
}

TEST_F(ExerciseRun, TheTextIsTypedToItsEnd) {
  typist();
  window_exercise_dispatch();
  EXPECT_GT(current_run.target_chars, 300);
  EXPECT_EQ(current_run.chars_done, current_run.target_chars);
  EXPECT_EQ(current_run.keystrokes, current_run.target_chars);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_EQ(statistics_shown, 1);
  std::vector<int> t = tones_without_clicks();
  EXPECT_TRUE(has_run(t, {1760, 1700})) << "cue 9";
  EXPECT_EQ(gfx_row(12).substr(9), "Splendid - you have typed the whole text!  Press any key.");
  EXPECT_EQ(exercise_window.line_store, nullptr);  // given back after the run
}

TEST_F(ExerciseRun, TheWindowShowsLinesWithTypingRowsBetween) {
  settings_record.word_wrap = 0;
  draw_keyboard_screen(1);
  ASSERT_EQ(prepare_exercise(1, path_.c_str()), 0);
  EXPECT_EQ(gfx_row(1).substr(1, 17), "WORDS AND PHRASES");
  // Line 1 on screen row 3 from column 11, ended by the arrow; nothing on the typing rows.
  std::string first = gfx_row(3);
  EXPECT_EQ(first.substr(10, 20), "The quick brown fox ");
  EXPECT_EQ(first.back(), '\x11');
  EXPECT_LE(first.size(), 70u);
  EXPECT_EQ(gfx_row(4), "");
  EXPECT_NE(gfx_row(5), "");
  EXPECT_NE(gfx_row(9), "");
  EXPECT_EQ(gfx_colour(3, 11), 15);
  // Two spaces after a sentence end, one after other words.
  std::string all;
  for (int i = 0; i < 4; ++i) all += std::string(exercise_window.line_pointers[i]);
  EXPECT_NE(all.find("see it.  Then"), std::string::npos);
  EXPECT_EQ(all.find("fox  jumps"), std::string::npos);
}

TEST_F(ExerciseRun, WithWordWrapSpaceAndEnterEndALine) {
  settings_record.word_wrap = 1;
  int line_ends = 0, spaces = 0;
  typist([&](int) -> std::optional<uint16_t> {
    if (current_run.target_char != ' ') return std::nullopt;
    // The line end is a space to type: Enter is right there, and for any other space.
    bool at_line_end =
        exercise_window.line_pointers[exercise_window.cursor_line][exercise_window.cursor_col] == 0;
    line_ends += at_line_end;
    return (++spaces % 2 || at_line_end) ? word_enter : word_space;
  });
  window_exercise_dispatch();
  EXPECT_GT(line_ends, 3);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_EQ(current_run.chars_done, current_run.target_chars);
}

TEST_F(ExerciseRun, WithoutWordWrapOnlyEnterEndsALine) {
  settings_record.word_wrap = 0;
  int wrong_at = -1;
  typist([&](int n) -> std::optional<uint16_t> {
    if (current_run.target_char != '\n') return std::nullopt;
    if (wrong_at < 0) {
      wrong_at = n;
      return word_space;  // Space at the arrow is a wrong key; it moves on all the same
    }
    return word_enter;
  });
  window_exercise_dispatch();
  EXPECT_GE(wrong_at, 0);
  EXPECT_EQ(current_run.error_count, 1);
  EXPECT_EQ(current_run.chars_done, current_run.target_chars);
  EXPECT_EQ(current_run.keystrokes, current_run.target_chars);
}

TEST_F(ExerciseRun, AWrongKeyIsMarkedAndBackspaceTakesItBack) {
  int marked_colour = -1, mark = -1, taken_back_colour = -1, errors_after_backspace = -1;
  typist([&](int n) -> std::optional<uint16_t> {
    if (n == 2) return word_for('z');  // "e" of "The" typed wrong: the cursor moves on
    if (n == 3) {
      // Row 4 of the screen is the first typing row; column 11 is the window's first.
      mark = machine.gfx.text.chars[size_t(3 * 80 + 12)];
      marked_colour = gfx_colour(3, 13);
      return word_backspace;
    }
    if (n == 4) {
      errors_after_backspace = current_run.error_count;
      taken_back_colour = gfx_colour(3, 13);
    }
    return std::nullopt;
  });
  window_exercise_dispatch();
  EXPECT_EQ(mark, '*');
  EXPECT_EQ(marked_colour, 9);
  EXPECT_EQ(errors_after_backspace, 0);
  EXPECT_EQ(taken_back_colour, 1);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_EQ(current_run.chars_done, current_run.target_chars);
}

TEST_F(ExerciseRun, BackspaceAtTheFirstCharacterBeepsAndStays) {
  typist([&](int n) -> std::optional<uint16_t> {
    if (n == 0) return word_backspace;
    return std::nullopt;
  });
  window_exercise_dispatch();
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_EQ(current_run.chars_done, current_run.target_chars);
  EXPECT_EQ(current_run.keystrokes, current_run.target_chars + 1);
  std::vector<int> t = tones_without_clicks();
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[0], 1000);  // the start beep
  EXPECT_EQ(t[1], 1000);  // Backspace with nothing before it
}

TEST_F(ExerciseRun, TheCursorStaysOnTheSecondLineAndTheTextScrolls) {
  std::vector<int> rows;
  typist([&](int) -> std::optional<uint16_t> {
    rows.push_back(exercise_window.cursor_row);
    return std::nullopt;
  });
  window_exercise_dispatch();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), 2);
  EXPECT_EQ(*std::max_element(rows.begin(), rows.end()), 8);  // the text ended: it goes on down
  // Long after the second line the cursor is still on typing row 4.
  EXPECT_EQ(rows[rows.size() / 2], 4);
}

TEST_F(ExerciseRun, EscEndsTheExerciseWithStatistics) {
  typist([&](int n) -> std::optional<uint16_t> {
    if (n == 5) return word_esc;
    return std::nullopt;
  });
  window_exercise_dispatch();
  EXPECT_EQ(current_run.keystrokes, 5);
  EXPECT_EQ(current_run.chars_done, 5);
  EXPECT_EQ(statistics_shown, 1);
  EXPECT_EQ(navigation.menu_key, 0);
}

// While nobody types, each pass of the key loop polls once and the machine sleeps until the
// next clock tick: a few looks for a key a tick, not hundreds.
TEST_F(ExerciseRun, TheKeyLoopSleepsBetweenPolls) {
  for (int kind : {0, 1}) {
    settings_record.exercise_kind = int16_t(kind);
    std::strcpy(settings_record.exercise_file, path_.c_str());  // a drill clears it
    int looks_at_1s = -1, looks_at_9s = -1;
    uint64_t start = fe_.now;
    fe_.pace_ms = 0;
    fe_.next_key = [&]() -> std::optional<uint16_t> {
      if (looks_at_1s < 0 && fe_.now >= start + 1000) looks_at_1s = fe_.looks;
      if (fe_.now < start + 9000) return std::nullopt;
      looks_at_9s = fe_.looks;
      return word_esc;
    };
    kind == 0 ? drill_dispatch() : window_exercise_dispatch();
    ASSERT_GT(looks_at_9s, looks_at_1s) << kind;
    double per_tick = double(looks_at_9s - looks_at_1s) / (8 * 18.2);
    EXPECT_LT(per_tick, 4) << kind;
  }
}

TEST_F(ExerciseRun, AnAdvancedExerciseUsesTheWholeWidth) {
  settings_record.exercise_kind = 2;
  settings_record.word_wrap = 0;
  draw_keyboard_screen(1);
  ASSERT_EQ(prepare_exercise(2, path_.c_str()), 0);
  EXPECT_EQ(gfx_row(1).substr(1, 24), "SENTENCES AND PARAGRAPHS");
  EXPECT_EQ(gfx_row(3).substr(0, 10), "The quick ");
  EXPECT_GT(gfx_row(3).size(), 70u);
}

TEST_F(ExerciseRun, AnEmptyFileNameIsRefusedBeforeAnyTextIsLoaded) {
  settings_record.exercise_file[0] = 0;
  type_targets(0, {word_enter});  // closes the error box
  window_exercise_dispatch();
  EXPECT_FALSE(shown_error.last_error_message.empty());
  EXPECT_EQ(statistics_shown, 0);
}

TEST_F(ExerciseRun, AMissingFileGoesBackWithoutARun) {
  std::strcpy(settings_record.exercise_file, "/nonexistent/ks99.typ");
  type_targets(0, {word_enter});  // closes the error box
  window_exercise_dispatch();
  EXPECT_FALSE(shown_error.last_error_message.empty());
  EXPECT_EQ(statistics_shown, 0);
  EXPECT_EQ(current_run.keystrokes, 0);
}

}  // namespace
