// The timed exercises on the fake front end: Open Typing's page and its keys, the time limit
// counting down to the finished box, the time-limit list, and Long Paragraphs with its keys.
#include "engine/timed_exercises.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "engine/time_limits.h"
#include "engine/typing_dispatch.h"
#include "state/exercise_window_state.h"
#include "state/navigation.h"
#include "state/program_paths.h"
#include "state/run_state.h"
#include "timed_fixture.h"

namespace {

// When a box came and when it went, from what the screen shows at each wait of the program
// (the box's pause may be a single wait): it went at the first wait without it, or when the
// run ended.
struct box_watch {
  // Both stay empty until look() sets them, and each is set once. A second box in the same run
  // would leave the first times in place.
  std::optional<uint64_t> came, went;
  // went needs came first, so a screen without the box before its first showing is not taken for
  // its end. Example: waits at 300000 (shown), 303000 (not shown) give came = 300000 and went =
  // 303000.
  void look(bool shown, uint64_t now) {
    if (shown && !came) came = now;
    if (!shown && came && !went) went = now;
  }
  // Closes a box that was still up at the last wait, because no later wait would see it gone. If
  // the box never came or has already gone, this changes nothing.
  void run_ended(uint64_t now) { look(false, now); }
};

class TimedExercises : public TimedTest {
 protected:
  void SetUp() override {
    TimedTest::SetUp();
    settings_data& s = settings_record;
    s.exercise_kind = 3;
    s.open_typing = 1;
    s.timed = 0;
    s.time_limit = -1;
    std::strcpy(s.time_limit_text, "00:00");
    timed_exercises.open_typing_intro_due = 0;
    count_statistics_screens();
  }
  void set_limit(int seconds, const char* text) {
    settings_record.timed = -1;
    settings_record.time_limit = int16_t(seconds);
    std::strcpy(settings_record.time_limit_text, text);
  }
  // A cell of Open Typing's page (its rows and columns inside the frame).
  static char page_char(const text_shot& s, int row, int col) {
    return char(s.cells[size_t((2 + row) * hw::text_cols + 1 + col)] & 0xFF);
  }
  static std::string page_row(const text_shot& s, int row) {
    std::string r = s.row(2 + row).substr(1, 78);
    return r.substr(0, r.find_last_not_of(' ') + 1);
  }
  // The page cursor of a shot as (row, column) of the page.
  static std::pair<int, int> page_cursor(const text_shot& s) {
    return {s.cursor_row - 2, s.cursor_col - 1};
  }
};

TEST_F(TimedExercises, OpenTypingWithoutALimit) {
  timed_exercises.open_typing_intro_due = -1;
  keys({{word_space, 500}, {word_for('H'), 2000}, {word_for('i'), 1000}, {word_esc, 5000}});
  EXPECT_EQ(open_typing_run(), 0);
  ASSERT_EQ(shots_.size(), 4u);

  // The first time, the instructions wait for a key.
  EXPECT_EQ(shots_[0].row(0), "Open Typing");
  EXPECT_EQ(shots_[0].row(5).substr(11), "OPEN TYPING" + std::string(57, ' ') + "\xBA");
  EXPECT_EQ(timed_exercises.open_typing_intro_due, 0);

  // The page before the first key: the clock stands, the instructions are shown.
  const text_shot& page = shots_[1];
  EXPECT_EQ(page.row(0), "Open Typing" + std::string(62, ' ') + "00:00");
  EXPECT_EQ(page.attr(0, 0), 10);
  EXPECT_EQ(page_row(page, 8), std::string(13, ' ') + "The clock starts with your first key.");
  EXPECT_EQ(page.row(23), msg(11256));
  EXPECT_EQ(page.row(24), msg(11418));
  EXPECT_EQ(page.attr(23, 2), 2);
  EXPECT_EQ(page.row(1).substr(0, 2), "\xC9\xCD");
  EXPECT_EQ(page_cursor(page), std::make_pair(0, 0));

  // The first key clears the page and is written; the clock then counts up.
  EXPECT_EQ(page_row(shots_[2], 0), "H");
  EXPECT_EQ(page_row(shots_[2], 8), "");
  EXPECT_EQ(page_cursor(shots_[2]), std::make_pair(0, 1));
  EXPECT_EQ(page_row(shots_[3], 0), "Hi");
  EXPECT_GE(run_clock.elapsed_seconds, 5);
  EXPECT_LE(run_clock.elapsed_seconds, 7);
  char clock[16];
  std::snprintf(clock, sizeof clock, "00:%02d", run_clock.elapsed_seconds);
  EXPECT_EQ(shots_[3].row(0).substr(73), clock);

  // Esc does not count.
  EXPECT_EQ(current_run.keystrokes, 2);
  EXPECT_EQ(current_run.chars_done, 2);
  EXPECT_EQ(current_run.target_chars, 2);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_EQ(screen_now().row(0), "");  // the screen is put back
}

TEST_F(TimedExercises, FiveMinutesCountDownToTheFinishedBox) {
  set_limit(300, "05:00");
  keys({{word_for('a'), 2000}, {word_for('b'), 61500}});
  box_watch box;
  uint8_t box_attr = 0;
  front_.on_wait = [&] {
    text_shot s = screen_now();
    bool shown = s.row(11).find("Timed Exercise Finished") != std::string::npos;
    if (shown) box_attr = s.attr(11, 29);
    box.look(shown, front_.now);
  };
  open_typing_run();
  box.run_ended(front_.now);
  ASSERT_EQ(shots_.size(), 2u);

  const text_shot& before = shots_[0];
  EXPECT_EQ(before.row(0).substr(54), "Time Remaining -->" + std::string(1, ' ') + "05:00");
  EXPECT_EQ(before.attr(0, 54), 2);
  EXPECT_EQ(page_row(before, 6), std::string(12, ' ') + "Timed Exercise - good luck!");
  EXPECT_EQ(before.attr(8, 13), 14);
  EXPECT_EQ(before.row(23), msg(11256 + 81));       // the status line for a limit
  EXPECT_EQ(shots_[1].row(0).substr(73), "03:59");  // 61 seconds after the first key

  uint64_t first_key = shots_[0].at_ms;
  ASSERT_EQ(tones_since(first_key), (std::vector<int>{442, 555, 666}));
  uint64_t time_up = 0;
  for (auto [at, hz] : tone_log_)
    if (hz == 442) time_up = at;
  EXPECT_GE(time_up, first_key + 299000);
  EXPECT_LE(time_up, first_key + 301000);
  ASSERT_TRUE(box.came && box.went);
  EXPECT_GE(*box.went - *box.came, 2900u);
  EXPECT_LE(*box.went - *box.came, 3100u);
  EXPECT_EQ(box_attr, 0xA4);
  EXPECT_EQ(run_clock.elapsed_seconds, 300);
  EXPECT_EQ(current_run.keystrokes, 2);
  EXPECT_EQ(current_run.target_chars, 2);
}

TEST_F(TimedExercises, TheMarginBellAtThe68thCharacter) {
  // 70 characters stay within one row of 78 columns, so no line change mixes into the tones. The
  // Esc gives the last x a following shot, which ends its time span in tones_after_key.
  keys(join({typed(std::string(70, 'x')), {{word_esc}}}));
  open_typing_run();
  for (size_t key = 0; key < 70; ++key) {
    SCOPED_TRACE(key + 1);
    std::vector<int> expected;
    // key counts from 0, so 67 is the 68th character. The bell is two tones of 1760; the other 69
    // keys must give none.
    if (key == 67) expected = {1760, 1760};
    EXPECT_EQ(tones_after_key(key), expected);
  }
}

TEST_F(TimedExercises, TabsGoToTheNextMultipleOfEight) {
  keys(join({typed("abcde"),
             {{word_tab},
              {word_for('x')},
              {word_home},
              {word_tab},
              {word_end},
              {word_tab},
              {word_esc}}}));
  open_typing_run();
  EXPECT_EQ(page_cursor(shots_[6]), std::make_pair(0, 8));  // three spaces from column 5
  EXPECT_EQ(page_row(shots_[7], 0), "abcde   x");
  EXPECT_EQ(page_cursor(shots_[9]), std::make_pair(0, 8));    // from column 0
  EXPECT_EQ(page_cursor(shots_[11]), std::make_pair(0, 77));  // the last column stays
  EXPECT_EQ(current_run.chars_done, 9);
}

TEST_F(TimedExercises, BackspaceAtTheTopLeftGoesToTheLastColumn) {
  keys({{word_backspace}, {word_for('z')}, {word_backspace}, {word_esc}});
  open_typing_run();
  EXPECT_EQ(page_cursor(shots_[1]), std::make_pair(0, 77));
  EXPECT_EQ(page_char(shots_[2], 0, 77), 'z');
  EXPECT_EQ(page_cursor(shots_[2]), std::make_pair(1, 0));  // past the end: the next row
  EXPECT_EQ(page_char(shots_[3], 0, 77), ' ');              // the correction wipes it
  EXPECT_EQ(page_cursor(shots_[3]), std::make_pair(0, 77));
  EXPECT_EQ(current_run.error_count, 2);  // corrections count as errors
  EXPECT_EQ(current_run.chars_done, 1);
}

TEST_F(TimedExercises, EnterOnTheLastRowScrollsThePage) {
  keys({{word_for('A')}, {word_pgdn}, {word_for('B')}, {word_enter}, {word_for('C')}, {word_esc}});
  open_typing_run();
  const text_shot& s = shots_.back();
  EXPECT_EQ(page_row(s, 0), "");  // A went out at the top
  EXPECT_EQ(page_row(s, 18), " B");
  EXPECT_EQ(page_row(s, 19), "C");
  EXPECT_EQ(s.row(1).substr(0, 2), "\xC9\xCD");  // the frame stays
  EXPECT_EQ(s.row(22).substr(0, 2), "\xC8\xCD");
  EXPECT_EQ(current_run.chars_done, 4);
}

TEST_F(TimedExercises, CursorKeysAndF9) {
  struct {
    uint16_t key;
    int row, col;
  } steps[] = {{word_end, 0, 77},   {word_right, 0, 77}, {word_down, 1, 77},    {word_pgdn, 19, 77},
               {word_down, 19, 77}, {word_home, 19, 0},  {word_left, 19, 0},    {word_pgup, 0, 0},
               {word_up, 0, 0},     {word_right, 0, 1},  {word_for('q'), 0, 2}, {word_f9, 0, 0}};
  std::vector<key_step> k;
  for (auto& s : steps) k.push_back({s.key});
  k.push_back({word_esc});
  keys(k);
  open_typing_run();
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(page_cursor(shots_[i + 1]), std::make_pair(steps[i].row, steps[i].col));
  }
  EXPECT_EQ(page_row(shots_[11], 0), " q");
  EXPECT_EQ(page_row(shots_[12], 0), "");  // F9 cleared the page
  EXPECT_EQ(current_run.chars_done, 1);
  EXPECT_EQ(current_run.keystrokes, 12);
}

TEST_F(TimedExercises, F10StartsAFreshPage) {
  keys({{word_for('a')}, {word_f10}, {word_for('b')}, {word_esc}});
  open_typing_run();
  EXPECT_EQ(page_row(shots_[2], 8), std::string(13, ' ') + "The clock starts with your first key.");
  EXPECT_EQ(counters_[2].keystrokes, 0);
  EXPECT_EQ(page_row(shots_[3], 0), "b");
  EXPECT_EQ(current_run.keystrokes, 1);
}

TEST_F(TimedExercises, AMenuKeyEndsOpenTyping) {
  keys({{word_for('a')}, {word_f3}});
  open_typing_run();
  EXPECT_EQ(navigation.menu_key, 0x3D);
  EXPECT_EQ(settings_record.current_menu, 3);
  EXPECT_EQ(current_run.keystrokes, 2);
}

TEST_F(TimedExercises, TheTimeLimitList) {
  timed_exercises.last_time_choice = 1;
  keys({{word_up}, {word_esc}});
  EXPECT_EQ(choose_time_limit(), 0);
  EXPECT_EQ(timed_exercises.last_time_choice, 12);
  const text_shot& list = shots_[0];
  EXPECT_EQ(list.row(5).substr(21, 14), "Timed Exercise");
  EXPECT_EQ(list.attr(5, 21), 0x50);
  EXPECT_EQ(list.row(7).substr(39, 10), " 1 Minute ");
  EXPECT_EQ(list.attr(7, 40), 0x0F);  // highlighted
  EXPECT_EQ(list.attr(8, 40), 0x2F);
  EXPECT_EQ(list.row(18).substr(39, 10), "20 Minutes");
  EXPECT_EQ(list.row(6).substr(38, 3), "\xDA\xC4\xC4");  // single-line frame
  EXPECT_EQ(shots_[1].attr(18, 40), 0x0F);               // Up on the first entry: the last
  EXPECT_EQ(screen_now().row(7), "");

  keys({{word_down}, {word_enter}});  // from the last entry down to the first
  EXPECT_EQ(choose_time_limit(), 60);
  EXPECT_EQ(timed_exercises.last_time_choice, 1);

  keys({{word_space}, {word_tab}, {word_right}, {word_x}, {word_left}, {word_enter}});
  EXPECT_EQ(choose_time_limit(), 180);  // three down, one up
  EXPECT_EQ(timed_exercises.last_time_choice, 3);
  EXPECT_EQ(shots_[4].attr(10, 40), 0x0F);  // another key leaves the highlight
}

TEST_F(TimedExercises, F7SetsALimitAndF7TakesItAway) {
  keys({{word_for('a')},
        {word_f7},
        {word_down},
        {word_enter},
        {word_for('b'), 500},
        {word_f7, 2500},
        {word_for('c')},
        {word_esc}});
  open_typing_run();
  // The list starts on the last choice, 3 minutes; Down takes 4.
  EXPECT_EQ(shots_[2].attr(9, 40), 0x0F);
  const text_shot& timed_page = shots_[4];
  EXPECT_EQ(timed_page.row(0).substr(54), "Time Remaining -->" + std::string(1, ' ') + "04:00");
  EXPECT_EQ(page_row(timed_page, 6), std::string(12, ' ') + "Timed Exercise - good luck!");
  EXPECT_EQ(counters_[4].keystrokes, 0);
  EXPECT_EQ(timed_page.row(23), msg(11256 + 81));  // nothing left of the longer status text
  std::string left = shots_[5].row(0).substr(73);  // counting down from the first key
  EXPECT_TRUE(left == "03:58" || left == "03:57") << left;
  const text_shot& untimed_page = shots_[6];
  EXPECT_EQ(untimed_page.row(0), "Open Typing" + std::string(62, ' ') + "00:00");
  EXPECT_EQ(untimed_page.row(23), msg(11256));
  EXPECT_EQ(settings_record.timed, 0);
  EXPECT_EQ(settings_record.time_limit, -1);
  EXPECT_STREQ(settings_record.time_limit_text, "00:00");
  EXPECT_EQ(timed_exercises.last_time_choice, 4);
}

TEST_F(TimedExercises, EscInTheListLeavesNoLimitAndTheClockStartsAtTheNextFirstKey) {
  keys({{word_for('a')}, {word_f7, 3000}, {word_esc}, {word_for('b'), 4000}, {word_esc, 2000}});
  open_typing_run();
  EXPECT_EQ(settings_record.timed, 0);
  EXPECT_EQ(settings_record.time_limit, -1);
  EXPECT_EQ(shots_[3].row(0).substr(73), "00:00");
  EXPECT_GE(run_clock.elapsed_seconds, 1);
  EXPECT_LE(run_clock.elapsed_seconds, 3);
}

class LongParagraphs : public TimedExercises {
 protected:
  void SetUp() override {
    TimedExercises::SetUp();
    settings_data& s = settings_record;
    s.exercise_kind = 4;
    s.open_typing = 0;
    s.long_paragraphs = 1;
    s.word_wrap = 1;
    std::snprintf(s.exercise_file, sizeof s.exercise_file, "%sks45.typ", paths.program_dir.c_str());
    ASSERT_EQ(prepare_exercise(4, s.exercise_file), 0);
  }
  // The first text line of the exercise window.
  static std::string first_line(const text_shot& s) { return s.row(2).substr(5); }
};

TEST_F(LongParagraphs, TheScreenAndTheInstructions) {
  keys({{the_target}, {the_target}, {word_esc}});
  EXPECT_EQ(long_paragraphs_run(), 0);
  const text_shot& s = shots_[0];
  EXPECT_EQ(s.row(0), " Long Paragraphs" + std::string(57, ' ') + "00:00");
  EXPECT_EQ(s.row(1), std::string(80, '\xCD'));
  EXPECT_EQ(s.attr(1, 0), 14);
  EXPECT_EQ(s.row(22), std::string(80, '\xCD'));
  EXPECT_EQ(s.row(23), msg(11757));
  EXPECT_EQ(s.row(24), msg(11919));
  EXPECT_EQ(s.row(5).substr(12, 3), "\xDA\xC4\xC4");  // the box, single lines
  EXPECT_EQ(s.row(9).substr(16, 37), "The clock starts with your first key.");
  EXPECT_EQ(s.attr(9, 16), 0x60);
  EXPECT_FALSE(first_line(s).empty());
  EXPECT_EQ(shots_[1].row(9).find("The clock"), std::string::npos);  // gone at the first key
  EXPECT_EQ(current_run.keystrokes, 2);
  EXPECT_EQ(current_run.chars_done, 2);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_EQ(screen_now().row(0), "");
}

TEST_F(LongParagraphs, F9StartsTheSameTextAgainAndF10AnotherOne) {
  keys({{the_target},
        {the_target},
        {the_target},
        {word_f9},
        {the_target},
        {the_target},
        {word_f10},
        {the_target},
        {word_esc}});
  long_paragraphs_run();
  std::string text = first_line(shots_[0]);
  EXPECT_EQ(counters_[3].keystrokes, 3);
  EXPECT_EQ(first_line(shots_[4]), text);  // F9: the same paragraph
  EXPECT_EQ(counters_[4].keystrokes, 0);
  EXPECT_EQ(counters_[4].error_count, 0);
  EXPECT_NE(shots_[4].row(9).find("The clock"), std::string::npos);  // and its instructions
  EXPECT_NE(first_line(shots_[7]), text);                            // F10: another paragraph
  EXPECT_EQ(counters_[7].keystrokes, 0);
  EXPECT_EQ(current_run.keystrokes, 1);
  EXPECT_EQ(current_run.chars_done, 1);
}

TEST_F(LongParagraphs, WrongKeysAreMarkedWithTheirCue) {
  keys({{the_target}, {word_for('#')}, {word_f6}, {word_esc}});
  long_paragraphs_run();
  EXPECT_EQ(tones_after_key(1), (std::vector<int>{750, 550, 650}));  // a key of the keyboard
  EXPECT_EQ(tones_after_key(2), std::vector<int>{600});              // a key without a character
  EXPECT_EQ(current_run.error_count, 2);
  EXPECT_EQ(shots_[2].row(3)[6], '*');
}

TEST_F(LongParagraphs, TheTimeLimitRunsOut) {
  set_limit(60, "01:00");
  box_watch box;
  front_.on_wait = [&] {
    box.look(screen_now().row(11).find("Timed Exercise Finished") != std::string::npos, front_.now);
  };
  keys({{the_target, 1000}, {the_target, 1000}});
  long_paragraphs_run();
  box.run_ended(front_.now);
  EXPECT_EQ(shots_[0].row(0).substr(54), "Time Remaining -->" + std::string(1, ' ') + "01:00");
  EXPECT_EQ(shots_[0].row(8).substr(15, 27), "Timed Exercise - good luck!");
  EXPECT_EQ(shots_[0].row(10).substr(16, 37), "The clock starts with your first key.");
  EXPECT_TRUE(has_run(tones_since(0), {442, 555, 666}));
  ASSERT_TRUE(box.came && box.went);
  EXPECT_GE(*box.went - *box.came, 1900u);
  EXPECT_LE(*box.went - *box.came, 2100u);
  EXPECT_EQ(run_clock.elapsed_seconds, 60);
}

// The position waiting for a key when the time runs out was never typed: it is not counted,
// as Esc does not count it either.
TEST_F(LongParagraphs, TheTimeLimitCountsOnlyThePositionsTyped) {
  struct {
    int right, wrong;
  } cases[] = {{2, 0}, {0, 3}, {2, 1}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.right << " right, " << c.wrong << " wrong");
    set_limit(60, "01:00");
    std::vector<key_step> steps;
    for (int i = 0; i < c.right; ++i) steps.push_back({the_target, 1000});
    for (int i = 0; i < c.wrong; ++i) steps.push_back({word_for('#'), 1000});
    keys(steps);
    long_paragraphs_run();
    EXPECT_EQ(current_run.keystrokes, c.right + c.wrong);
    EXPECT_EQ(current_run.chars_done, c.right + c.wrong);
    EXPECT_EQ(current_run.error_count, c.wrong);
  }
}

TEST_F(LongParagraphs, F8LoadsAnotherFile) {
  write_bytes(file("lp.txt"), "@TEXT@\nZebras cross the road.\n");
  write_bytes(file("bad.txt"), "abc");
  std::string good = file("lp.txt"), bad = file("bad.txt");
  keys(join({{{the_target}, {word_f8}},
             typed(bad),
             {{word_enter}, {word_space}},  // the error box
             {{word_f8}, {word_f9}},
             typed(good),
             {{word_enter}, {word_esc}}}));
  long_paragraphs_run();
  EXPECT_EQ(first_line(shots_.back()), "Zebras cross the road.");
  EXPECT_EQ(std::string(settings_record.exercise_file), good);
  EXPECT_NE(shown_error.last_error_message.find("bad.txt"), std::string::npos);
}

TEST_F(LongParagraphs, AFileThatCannotBeReadLeavesTheOneBeforeInUse) {
  write_bytes(file("bad.txt"), "abc");
  std::string before = settings_record.exercise_file;
  keys(join({{{the_target}, {word_f8}},
             typed(file("bad.txt")),
             {{word_enter}, {word_space}, {the_target}, {word_esc}}}));
  long_paragraphs_run();
  EXPECT_EQ(std::string(settings_record.exercise_file), before);
  // The count is taken as Esc is handed over. It holds just the one target key typed after the
  // error box: neither the key before F8 nor those of the file name are in it.
  EXPECT_EQ(counters_.back().keystrokes, 1);  // the same text again, counters back at 0
}

TEST_F(LongParagraphs, ABareNameIsKeptAsAPathOfTheCurrentFolder) {
  write_bytes(file("own.txt"), "@TEXT@\nOwls hoot at night.\n");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The current folder belongs to the whole process, so the old one is saved first and put back
  // after the run, before TearDown removes dir_.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  keys(join({{{the_target}, {word_f8}}, typed("own.txt"), {{word_enter}, {word_esc}}}));
  long_paragraphs_run();
  EXPECT_EQ(chdir(cwd), 0);
  // A bare name in the settings stands for one of the program's own files, as the loop test below
  // uses it. The "./" keeps the user's file apart from those.
  EXPECT_STREQ(settings_record.exercise_file, "./own.txt");
  EXPECT_EQ(first_line(shots_.back()), "Owls hoot at night.");
}

class TimedDispatch : public TimedExercises {
 protected:
  void SetUp() override {
    TimedExercises::SetUp();
    loop_steps.menu_step = [] {};  // the selection stays
    navigation.menu_key = 0;
  }
};

TEST_F(TimedDispatch, OpenTypingFromTheLoopEndsWithTheStatistics) {
  std::strcpy(settings_record.exercise_file, "left over");
  keys({{word_for('a')}, {word_esc}});
  EXPECT_EQ(main_loop_pass(), 0);
  EXPECT_EQ(statistics_shown, 1);
  EXPECT_EQ(settings_record.exercise_file[0], 0);
  EXPECT_EQ(settings_record.exercise_kind, 3);
  EXPECT_EQ(current_run.keystrokes, 1);

  keys({{word_for('a')}, {word_f2}});  // a menu key: no statistics
  EXPECT_EQ(main_loop_pass(), 0);
  EXPECT_EQ(statistics_shown, 1);
  EXPECT_EQ(navigation.menu_key, 0x3C);
}

TEST_F(TimedDispatch, LongParagraphsFromTheLoop) {
  settings_data& s = settings_record;
  s.exercise_kind = 4;
  s.long_paragraphs = 1;
  s.selection_code = 13;
  std::strcpy(s.exercise_file, "ks45.typ");  // a bare name: one of the program's files
  keys({{the_target}, {word_esc}});
  EXPECT_EQ(main_loop_pass(), 0);
  EXPECT_EQ(statistics_shown, 1);
  EXPECT_EQ(navigation.typing_help_flag, 0);
  EXPECT_EQ(timed_exercises.open_typing_intro_due, -1);
  EXPECT_EQ(exercise_window.line_store, nullptr);

  std::strcpy(s.exercise_file, "missing.typ");
  s.selection_code = 15;
  keys({{word_space}});  // the error box
  EXPECT_EQ(main_loop_pass(), 0);
  EXPECT_EQ(statistics_shown, 1);  // no run, no statistics
  EXPECT_EQ(navigation.menu_key, 0);
}

}  // namespace
