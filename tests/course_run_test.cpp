// The course from its window through four lessons on the shipped layouts: a typist who types
// every prompt right passes the first three, one who misses every other key fails the
// fourth. The progress file and keystrelle-report --course are then compared byte for byte
// with the kept ones, and the course box after the first pass and after the miss with its
// kept screens.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "control/course.h"
#include "control/main_loop.h"
#include "engine/typing_dispatch.h"
#include "engine_fixture.h"
#include "golden_files.h"
#include "menus/layout_letter_groups.h"
#include "platform/headless/snapshot.h"
#include "platform/machine.h"
#include "read_text.h"
#include "state/start_up_state.h"
#include "stats/course_progress.h"
#include "stats/statistics.h"

namespace {

namespace fs = std::filesystem;

constexpr int lessons_passed = 3;

class CourseFixture : public EngineTest {
 protected:
  virtual std::string layout_name() const { return "vgakybd"; }
  void SetUp() override {
    fe_.start_local = 1772719200;  // 2026-03-05 14:00:00
    EngineTest::SetUp();
    std::string tmpl = (fs::temp_directory_path() / "ks-course-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    paths.data_dir = dir_.string();
    load_layout(layout_name().c_str());
    if (HasFatalFailure()) return;
    compute_screen_areas();
    follow_layout_letter_groups();
    std::memset(settings_record.drill_letters, 0, sizeof settings_record.drill_letters);
    build_typable_chars();
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The typist: on the typing screen each prompt, while `missing` every fourth after a
  // wrong key; on the text screens Enter, keeping the course box's screen when it is up.
  void start_typist() {
    fe_.next_key = [this]() -> std::optional<uint16_t> {
      if (machine.video_mode != hw::mode_text) {
        if (current_run.target_char == 0) return std::nullopt;
        if (missing_ && !wrong_given_ && ++targets_ % 4 == 0) {
          wrong_given_ = true;
          return word_for(current_run.target_char == 'z' ? 'x' : 'z');
        }
        wrong_given_ = false;
        return word_for(current_run.target_char);
      }
      if (snapshot_text().find(" COURSE \xE2\x95\x90") != std::string::npos &&
          snapshot_text().find("KEYSTRELLE COURSE") == std::string::npos) {
        boxes_.push_back(snapshot_text());
        box_attrs_.push_back(snapshot_attributes());
      }
      return word_enter;
    };
  }

  std::string report() {
    fs::path out = dir_ / "report.txt";
    std::string command = "env KSSPEC='" + dir_.string() +
                          "' '" KS_BIN_DIR "/keystrelle-report' --course >'" + out.string() +
                          "' 2>&1";
    int s = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << read_text(out);
    return read_text(out);
  }
  void expect_kept(const std::string& made, const std::string& golden) {
    fs::path file = dir_ / golden;
    std::ofstream(file, std::ios::binary) << made;
    expect_golden_file(file, golden);
  }

  fs::path dir_;
  bool missing_ = false, wrong_given_ = false;
  int targets_ = 0;
  std::vector<std::string> boxes_, box_attrs_;
};

class CourseRun : public CourseFixture, public testing::WithParamInterface<const char*> {
 protected:
  std::string layout_name() const override { return GetParam(); }
};
using CourseOffer = CourseFixture;

TEST_P(CourseRun, ThreeLessonsPassedAndTheFourthMissed) {
  start_up.course_requested = true;
  start_course();
  ASSERT_EQ(options_record.save_statistics_flag, 1);
  start_typist();
  // Each pass: the course window or the box's Enter, one lesson, its statistics, the box.
  for (int lesson = 1; lesson <= lessons_passed + 1; ++lesson) {
    missing_ = lesson > lessons_passed;
    ASSERT_EQ(main_loop_pass(), 0);
  }
  std::string layout = GetParam();
  expect_kept(read_text(dir_ / course_file_name), "course_progress_" + layout + ".txt");
  expect_kept(report(), "course_report_" + layout + ".txt");
  ASSERT_EQ(boxes_.size(), size_t(lessons_passed + 1));
  if (layout == "vgakybd") {
    expect_kept(boxes_.front(), "course_box_passed.txt");
    expect_kept(box_attrs_.front(), "course_box_passed.attr");
    expect_kept(boxes_.back(), "course_box_missed.txt");
    expect_kept(box_attrs_.back(), "course_box_missed.attr");
  }
}

// With e missed in most runs of the key record, the box after the first lesson offers a
// practice of it; P types it, and after its statistics the course window comes back with the
// second lesson next.
TEST_F(CourseOffer, KeysMissedWellAboveTheRestAreOfferedAsAPractice) {
  std::string record = "date,time,selection,expected,typed,ms\n";
  for (int i = 0; i < 10; ++i)
    for (const char* pair : {"ee", "er", "aa", "ss", "dd", "ff", "jj", "kk"})
      record += std::string("2026-03-04,10:00:00,1,") + pair[0] + "," + pair[1] + ",200\n";
  std::ofstream(dir_ / "KEYSTATS.CSV") << record;
  start_up.course_requested = true;
  start_course();
  int practice_keys = 0;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    if (machine.video_mode != hw::mode_text) {
      practice_keys += settings_record.exercise_kind == 2;
      return current_run.target_char ? word_for(current_run.target_char) : word_enter;
    }
    std::string screen = snapshot_text();
    if (screen.find("P: first practise the keys you miss: e") != std::string::npos) {
      boxes_.push_back(screen);
      return uint16_t(0x1970);  // p
    }
    return word_enter;
  };
  ASSERT_EQ(main_loop_pass(), 0);  // the first lesson, and P in its box
  ASSERT_EQ(boxes_.size(), 1u);
  ASSERT_EQ(main_loop_pass(), 0);  // the practice, from the own text PRACTICE.TXT
  EXPECT_GT(practice_keys, 20);
  EXPECT_TRUE(fs::exists(dir_ / "PRACTICE.TXT"));
  EXPECT_EQ(navigation.menu_key, 0);
  // The next pass opens the course window on the second lesson.
  bool window_seen = false;
  fe_.next_key = [&]() -> std::optional<uint16_t> {
    std::string screen = snapshot_text();
    if (screen.find("KEYSTRELLE COURSE") != std::string::npos) {
      window_seen = true;
      EXPECT_NE(screen.find("Next: lesson 2"), std::string::npos) << screen;
      return word_esc;  // to the MAIN MENU
    }
    return word_esc;
  };
  main_loop_pass();
  EXPECT_TRUE(window_seen);
  std::vector<course_entry> entries;
  ASSERT_EQ(parse_course_progress(read_text(dir_ / course_file_name), entries), "");
  EXPECT_EQ(entries[0].tries, 1);
  EXPECT_EQ(entries[1].tries, 0);  // the practice is no try of a lesson
}

INSTANTIATE_TEST_SUITE_P(Layouts, CourseRun, testing::Values("vgakybd", "dvorak"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
