// Exercise texts: choosing a text without repeating one too soon, and cutting it into the
// lines of the exercise window.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "datafiles/exercise_texts.h"
#include "engine/line_builder.h"
#include "engine/text_picking.h"
#include "engine/typing_run.h"
#include "services/random.h"
#include "state/reset.h"
#include "state/run_state.h"
#include "state/settings_record.h"

namespace {

// Every line of `text` at `width`, with the line ends shown as "|" and the end mark as "$".
std::vector<std::string> lines_of(const char* text, int width) {
  std::vector<std::string> lines;
  restart_line_builder();
  while (const char* line = build_line(text, width)) {
    std::string s = line;
    for (char& c : s) {
      if (c == '\n' || c == enter_arrow) c = '|';
      if (c == char(text_end_mark)) c = '$';
    }
    lines.push_back(s);
  }
  return lines;
}

class ExerciseLines : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    settings_record.word_wrap = 1;
  }
};

TEST_F(ExerciseLines, LinesAreCutAtTheWidth) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three four five six", 10, {"one two|", "three|", "four five|", "six|$"}},
      // A line holds `width` characters with its line end.
      {"one two three", 14, {"one two three|$"}},
      {"one two three", 13, {"one two|", "three|$"}},
      // Line breaks and runs of separators of the file are not kept.
      {"a  \t b\n\nc\r\n", 20, {"a b c|$"}},
      // A sentence end is followed by two spaces, except at a line end.
      {"Go. Now? Yes! e.g. no.", 40, {"Go.  Now?  Yes!  e.g.  no.|$"}},
      {"Stop. Go", 7, {"Stop.|", "Go|$"}},
      // A first word that does not fit even an empty line waits for the next one.
      {"Stop. Go", 6, {"|", "Stop.|", "Go|$"}},
      {"a.b c", 20, {"a.b c|$"}},
      // The paragraph mark ends the line; the rest of its word is dropped.
      {"one two\x14three four", 40, {"one two|", "four|$"}},
      {"\x14 next", 40, {"|", "next|$"}},
      // An empty text is one line end.
      {"", 20, {"|$"}},
      {"  \n ", 20, {"|$"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.text, c.width), c.lines) << c.text;
}

TEST_F(ExerciseLines, AWordLongerThanTheWindowIsCut) {
  std::string word(70, 'w');
  std::vector<std::string> lines = lines_of((word + " end").c_str(), 60);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(59, 'w') + "|");
  EXPECT_EQ(lines[1], "end|$");
}

TEST_F(ExerciseLines, WithoutWordWrapALineEndsWithTheArrow) {
  settings_record.word_wrap = 0;
  restart_line_builder();
  EXPECT_STREQ(build_line("one two", 40), "one two\x11\xAD");
  EXPECT_EQ(build_line("one two", 40), nullptr);
}

TEST_F(ExerciseLines, TheTargetCountsTheCharactersToType) {
  lines_of("one two three four five six", 10);
  EXPECT_EQ(current_run.target_chars, 8 + 6 + 10 + 4);  // the end mark is not typed
}

TEST_F(ExerciseLines, TenTextsAreTakenInCycles) {
  std::string file;
  for (int i = 0; i < 10; ++i) file += "@TEXT@\ntext " + std::to_string(i) + "\n";
  std::vector<char> buffer(file.begin(), file.end());
  buffer.push_back(0);
  ASSERT_EQ(split_texts(buffer.data()), 10);
  seed_random(12345);
  auto index_of = [](const char* text) {
    for (int i = 0; i < 10; ++i)
      if (exercise_texts.text_table[i].text == text) return i;
    return -1;
  };
  for (int cycle = 0; cycle < 3; ++cycle) {
    std::set<int> taken;
    if (cycle > 0) taken.insert(-1);  // the cycle began with the random pick before
    for (int pick = 0; pick < 8; ++pick) {
      int i = index_of(pick_text(10));
      ASSERT_GE(i, 0);
      EXPECT_TRUE(taken.insert(i).second) << "picked twice in one cycle: " << i;
    }
    int lowest = 0;
    while (exercise_texts.text_table[lowest].taken) ++lowest;
    EXPECT_EQ(index_of(pick_text(10)), lowest);
    EXPECT_EQ(exercise_texts.texts_taken, 9);
    // The 10th starts a new cycle with a random pick among all ten.
    int tenth = index_of(pick_text(10));
    EXPECT_GE(tenth, 0);
    EXPECT_EQ(exercise_texts.texts_taken, 1);
    int flags = 0;
    for (int i = 0; i < 10; ++i) flags += exercise_texts.text_table[i].taken;
    EXPECT_EQ(flags, 1);
    // Start the next round from a clean cycle.
    for (int i = 0; i < 10; ++i) exercise_texts.text_table[i].taken = 0;
    exercise_texts.texts_taken = 0;
  }
}

TEST_F(ExerciseLines, FewTextsStillCycle) {
  for (int count : {1, 2, 3, 4, 5}) {
    std::string file;
    for (int i = 0; i < count; ++i) file += "@TEXT@\nt" + std::to_string(i) + "\n";
    std::vector<char> buffer(file.begin(), file.end());
    buffer.push_back(0);
    ASSERT_EQ(split_texts(buffer.data()), count);
    for (int pick = 0; pick < 3 * count; ++pick) {
      const char* t = pick_text(count);
      ASSERT_EQ(t[0], 't') << count;
    }
  }
}

TEST_F(ExerciseLines, AnEmptyTextIsNamedByItsIndex) {
  char buffer[] = "@TEXT@\n@TEXT@\n";
  ASSERT_EQ(split_texts(buffer), 2);
  exercise_texts.text_table[0].taken = 1;  // leave only the empty one
  exercise_texts.texts_taken = 1;
  seed_random(1);
  const char* t = pick_text(2);
  EXPECT_STREQ(t, "<no text [1]>\n\n");
}

}  // namespace
