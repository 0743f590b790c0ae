// keystrelle --course in the built program: the course window at the start of the course, in
// its middle and with every lesson passed, against the kept screens; a progress file the
// program did not write is refused in the error box, left as it was, and the menus come
// as without the course; Esc leads to the MAIN MENU, where F10 starts the course's lesson.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "golden_files.h"
#include "headless_program.h"
#include "read_text.h"
#include "stats/course_progress.h"

namespace {

#define TO_THE_COURSE "key Space\nkey Space\n"
#define TO_THE_END "key Esc\nkey Esc\nkey y\nkey x\nkey x\n"

class CourseScreens : public HeadlessProgram {
 protected:
  void write_progress(const std::string& text) {
    std::ofstream(data_ / course_file_name, std::ios::binary) << text;
  }
};

TEST_F(CourseScreens, TheCourseWindowAtTheStartInTheMiddleAndAtTheEnd) {
  std::string every_lesson_passed;
  {
    std::vector<course_entry> entries;
    for (int i = 1; i <= 20; ++i) {
      course_entry e;
      e.layout = "vgakybd";
      e.lesson = i;
      e.name = "named by the program";
      e.tries = 2;
      e.best_accuracy = 97;
      e.best_wpm = 30 + i;
      e.passed_on = "2026-03-0" + std::to_string(1 + i % 5);
      entries.push_back(e);
    }
    every_lesson_passed = course_progress_text(entries);
  }
  const struct {
    const char* golden;
    std::string progress;  // empty: no progress file
  } cases[] = {
      {"course_start", ""},
      {"course_middle", read_text(golden_dir / "course_progress_vgakybd.txt")},
      {"course_all_passed", every_lesson_passed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    std::filesystem::remove(data_ / course_file_name);
    if (!c.progress.empty()) write_progress(c.progress);
    ASSERT_EQ(run(TO_THE_COURSE "snap window\n" TO_THE_END, "", "--course"), 0) << output();
    expect_golden_screen(out_, "window", c.golden);
    // Leaving without a run writes nothing.
    if (!c.progress.empty()) {
      EXPECT_EQ(read_text(data_ / course_file_name), c.progress);
    }
  }
}

TEST_F(CourseScreens, AProgressFileTheProgramDidNotWriteIsRefusedAndKept) {
  const std::string foreign[] = {
      "lessons I passed: all of them\n",
      "Keystrelle course 1\nlesson\tvgakybd\t1\tHome keys\t95\t10\t1\t100\n",
      "Keystrelle course 1\nlesson\tvgakybd\t1\tHome keys\t95\t10\t1\t100\t80\t2026-03-05",
  };
  for (const std::string& text : foreign) {
    SCOPED_TRACE(text);
    write_progress(text);
    ASSERT_EQ(run(TO_THE_COURSE "snap refused\nkey Space\nsnap menus\n"
                                "key F2\nkey F3\nkey Esc\nkey Esc\nkey F10\nwait 2000\nkey Esc\n"
                                "wait 500\nkey Esc\n" TO_THE_END,
                  "", "--course"),
              0)
        << output();
    EXPECT_NE(snap("refused").find("not one Keystrelle wrote: it is"), std::string::npos)
        << snap("refused");
    EXPECT_NE(snap("menus").find("MAIN MENU"), std::string::npos) << snap("menus");
    EXPECT_EQ(read_text(data_ / course_file_name), text);
  }
}

TEST_F(CourseScreens, EscLeadsToTheMainMenuWhereF10StartsTheLesson) {
  write_progress(read_text(golden_dir / "course_progress_vgakybd.txt"));
  ASSERT_EQ(run(TO_THE_COURSE "key Esc\nsnap menus\nkey F10\nwait 3000\nkey Esc\nwait 500\n"
                              "key Enter\nsnap box\nkey Esc\nsnap window\n" TO_THE_END,
                "", "--course"),
            0)
      << output();
  EXPECT_NE(snap("menus").find("MAIN MENU"), std::string::npos) << snap("menus");
  // The run left at once was the fourth lesson's second try.
  EXPECT_NE(snap("box").find("Lesson 4, Add g h"), std::string::npos) << snap("box");
  EXPECT_NE(snap("box").find("Not passed yet."), std::string::npos) << snap("box");
  EXPECT_NE(snap("window").find("KEYSTRELLE COURSE"), std::string::npos) << snap("window");
  std::vector<course_entry> entries;
  ASSERT_EQ(parse_course_progress(read_text(data_ / course_file_name), entries), "");
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries[3].tries, 2);
  EXPECT_EQ(entries[3].best_accuracy, 75);
}

TEST_F(CourseScreens, AMenuKeyOnALessonsStatisticsLeadsToThatMenu) {
  ASSERT_EQ(run(TO_THE_COURSE "key Enter\nwait 3000\nkey Esc\nwait 500\nkey F3\nsnap menus\n"
                              "key Esc\n" TO_THE_END,
                "", "--course"),
            0)
      << output();
  EXPECT_NE(snap("menus").find("INTERMEDIATE EXERCISES"), std::string::npos) << snap("menus");
  EXPECT_EQ(snap("menus").find("KEYSTRELLE COURSE"), std::string::npos) << snap("menus");
  std::vector<course_entry> entries;
  ASSERT_EQ(parse_course_progress(read_text(data_ / course_file_name), entries), "");
  EXPECT_EQ(entries[0].tries, 1);  // the run still counts
}

}  // namespace
