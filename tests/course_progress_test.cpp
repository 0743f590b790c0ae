// The course's progress file: what it holds read back as written, the files it refuses, the
// pass rule and the best run kept, the targets by skill level, and the course table.
#include "stats/course_progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "read_text.h"

namespace {

namespace fs = std::filesystem;

course_entry entry(const std::string& layout, int lesson, const std::string& name) {
  course_entry e;
  e.layout = layout;
  e.lesson = lesson;
  e.name = name;
  e.target = target_for_level(1);
  return e;
}

TEST(CourseProgress, WhatIsWrittenReadsBackTheSame) {
  std::vector<course_entry> entries = {entry("vgakybd", 1, "Home keys a s d f j k l ;"),
                                       entry("vgakybd", 2, "Add e i and Enter"),
                                       entry("dvorak", 1, "Home keys a o e u h t n s")};
  count_run(entries[0], {true, 98, 24}, "2026-03-05");
  count_run(entries[1], {true, 80, 30}, "2026-03-05");
  std::string dir = (fs::temp_directory_path() / "ks-course-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string path = dir + "/" + course_file_name;
  ASSERT_EQ(write_course_progress(path, entries), 0);
  std::string text = read_text(path);
  EXPECT_EQ(text.substr(0, text.find('\n')), course_version_line);
  course_read r = read_course_progress(path);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.fault, "");
  ASSERT_EQ(r.entries.size(), entries.size());
  EXPECT_EQ(course_progress_text(r.entries), text);
  EXPECT_EQ(r.entries[0].passed_on, "2026-03-05");
  EXPECT_EQ(r.entries[1].passed_on, "");
  EXPECT_EQ(r.entries[1].best_accuracy, 80);

  // No file is no course yet; a folder in its place cannot be read.
  fs::remove(path);
  r = read_course_progress(path);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.error, 0);
  fs::create_directory(path);
  r = read_course_progress(path);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.error, EISDIR);
  fs::remove_all(dir);
}

TEST(CourseProgress, FilesTheProgramDidNotWriteAreRefused) {
  const std::string good = "lesson\tvgakybd\t1\tHome keys\t95\t10\t1\t100\t80\t2026-03-05\n";
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another first line", "Keystrelle course 2\n" + good},
      {"a text of some other program", "lessons: all passed\n"},
      {"cut short", "Keystrelle course 1\n" + good.substr(0, good.size() - 1)},
      {"a field missing",
       "Keystrelle course 1\nlesson\tvgakybd\t1\tHome keys\t95\t10\t1\t100\t80\n"},
      {"a field too many", "Keystrelle course 1\n" + good.substr(0, good.size() - 1) + "\tx\n"},
      {"not a number", "Keystrelle course 1\nlesson\tvgakybd\tone\tHome\t95\t10\t1\t-\t-\t-\n"},
      {"lesson 0", "Keystrelle course 1\nlesson\tvgakybd\t0\tHome\t95\t10\t1\t-\t-\t-\n"},
      {"accuracy over 100",
       "Keystrelle course 1\nlesson\tvgakybd\t1\tHome\t95\t10\t1\t101\t8\t-\n"},
      {"a speed without accuracy",
       "Keystrelle course 1\nlesson\tvgakybd\t1\tHome\t95\t10\t1\t-\t8\t-\n"},
      {"not a date", "Keystrelle course 1\nlesson\tvgakybd\t1\tHome\t95\t10\t1\t99\t8\t5 March\n"},
      {"an empty name", "Keystrelle course 1\nlesson\tvgakybd\t1\t\t95\t10\t1\t-\t-\t-\n"},
  };
  for (const auto& c : cases) {
    std::vector<course_entry> entries;
    EXPECT_NE(parse_course_progress(c.text, entries), "") << c.why;
    EXPECT_TRUE(entries.empty()) << c.why;
  }
  std::vector<course_entry> entries;
  EXPECT_EQ(parse_course_progress("Keystrelle course 1\n# a remark\n\n" + good, entries), "");
  EXPECT_EQ(entries.size(), 1u);
}

TEST(CourseProgress, TheBestRunAndTheDayOfTheFirstPass) {
  const struct {
    lesson_run run;
    int best_accuracy, best_wpm;
    const char* passed_on;
  } steps[] = {
      {{false, 100, 90}, -1, -1, ""},          // left before its end: a try, no run
      {{true, 90, 40}, 90, 40, ""},            // too inaccurate
      {{true, 99, 8}, 90, 40, ""},             // too slow: the faster miss stays best
      {{true, 96, 12}, 96, 12, "2026-03-05"},  // the pass replaces the faster miss
      {{true, 99, 50}, 99, 50, "2026-03-05"},  // a faster pass is best; the day stays
      {{true, 80, 90}, 99, 50, "2026-03-05"},  // a miss never replaces a pass
      {{true, 100, 50}, 100, 50, "2026-03-05"},
  };
  course_entry e = entry("vgakybd", 1, "Home keys");
  int tries = 0;
  for (const auto& s : steps) {
    count_run(e, s.run, ++tries > 4 ? "2026-03-06" : "2026-03-05");
    EXPECT_EQ(e.tries, tries);
    EXPECT_EQ(e.best_accuracy, s.best_accuracy) << "try " << tries;
    EXPECT_EQ(e.best_wpm, s.best_wpm) << "try " << tries;
    EXPECT_EQ(e.passed_on, s.passed_on) << "try " << tries;
  }
}

TEST(CourseProgress, TargetsGrowWithTheSkillLevel) {
  const struct {
    int level, accuracy, wpm;
  } cases[] = {{1, 95, 10}, {2, 95, 20}, {3, 95, 35}, {0, 95, 10}, {7, 95, 35}};
  for (const auto& c : cases) {
    EXPECT_EQ(target_for_level(c.level).accuracy, c.accuracy) << c.level;
    EXPECT_EQ(target_for_level(c.level).net_wpm, c.wpm) << c.level;
  }
  EXPECT_TRUE(run_passes({true, 95, 10}, target_for_level(1)));
  EXPECT_FALSE(run_passes({true, 94, 99}, target_for_level(1)));
  EXPECT_FALSE(run_passes({true, 99, 19}, target_for_level(2)));
  EXPECT_FALSE(run_passes({false, 100, 99}, target_for_level(1)));
}

TEST(CourseProgress, TheTableHasAPartForEachLayout) {
  std::vector<course_entry> entries = {entry("vgakybd", 2, "Add e i and Enter"),
                                       entry("dvorak", 1, "Home keys a o e u h t n s"),
                                       entry("vgakybd", 1, "Home keys a s d f j k l ;")};
  count_run(entries[2], {true, 100, 42}, "2026-03-05");
  EXPECT_EQ(course_table(entries),
            "Course on the vgakybd keyboard: 1 of 2 lessons passed\n"
            "  #  Lesson                        Target       Best run      Passed on   Tries\n"
            "  1  Home keys a s d f j k l ;     95% 10 WPM   100% 42 WPM   2026-03-05      1\n"
            "  2  Add e i and Enter             95% 10 WPM   -             -               0\n"
            "\n"
            "Course on the dvorak keyboard: 0 of 1 lessons passed\n"
            "  #  Lesson                        Target       Best run      Passed on   Tries\n"
            "  1  Home keys a o e u h t n s     95% 10 WPM   -             -               0\n");
}

}  // namespace
