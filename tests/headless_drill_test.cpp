// Drills typed from headless scripts: what the speaker log shows for a wrong key, with the
// error beep on and in quiet mode, and a held Alt. The drill set "ff" makes every target an
// f, so that a script knows what to type.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/typing_dispatch.h"
#include "engine_fixture.h"
#include "platform/headless/headless_frontend.h"
#include "platform/headless/script.h"
#include "state/run_state.h"
#include "stats/statistics.h"

namespace {

namespace fs = std::filesystem;

class HeadlessDrill : public EngineTest {
 protected:
  FrontEnd* front_end() override { return headless_.get(); }

  // Runs a drill of `count` f's with the keys of `script`, the settings changed by `adjust`.
  void run(
      const std::string& script, int count, std::function<void()> adjust = [] {}) {
    out_ = fs::temp_directory_path() / ("ks-drill-" + std::to_string(getpid()));
    fs::create_directories(out_);
    HeadlessSetup setup;
    std::string error;
    // The script never runs out while the drill looks for keys: its end would leave.
    ASSERT_TRUE(parse_script(script + "\nwait 600000\n", setup.script, error)) << error;
    setup.out_dir = out_.string();
    headless_.reset(make_headless_frontend(std::move(setup), error));
    ASSERT_NE(headless_, nullptr) << error;
    EngineTest::SetUp();
    after_run.statistics_screen = [] {};  // straight back to the menus
    adjust();
    settings_record.exercise_kind = 0;
    std::strcpy(settings_record.drill_letters, "ff");
    settings_record.drill_count = int16_t(count);
    drill_dispatch();
  }
  void SetUp() override {}
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ec;
    fs::remove_all(out_, ec);
  }

  // The frequencies of speaker.log, in order.
  std::vector<int> logged_tones() const {
    std::ifstream in(out_ / "speaker.log");
    std::vector<int> hz;
    uint64_t ms;
    int f, ticks;
    while (in >> ms >> f >> ticks) hz.push_back(f);
    return hz;
  }

  std::unique_ptr<FrontEnd> headless_;
  fs::path out_;
};

TEST_F(HeadlessDrill, AWrongKeySoundsCueTwo) {
  run("type fjff", 3);
  EXPECT_EQ(current_run.error_count, 1);
  EXPECT_EQ(current_run.chars_done, 3);
  EXPECT_EQ(current_run.keystrokes, 4);
  std::vector<int> t = logged_tones();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front(), 1000);  // the start beep
  EXPECT_TRUE(has_run(t, {750, 550, 650}));
}

TEST_F(HeadlessDrill, QuietModeLogsNothing) {
  run("type fjff", 3, [] { settings_record.quiet_mode = 1; });
  EXPECT_EQ(current_run.error_count, 1);
  EXPECT_TRUE(logged_tones().empty());
}

TEST_F(HeadlessDrill, WithoutTheErrorBeepAWrongKeyIsOnlyMarked) {
  run("type fjff", 3, [] { settings_record.beep_errors = 0; });
  EXPECT_EQ(current_run.error_count, 1);
  EXPECT_FALSE(has_run(logged_tones(), {750, 550, 650}));
}

TEST_F(HeadlessDrill, AHeldAltIsFlashedAndNotCounted) {
  run("type f\nhold LAlt\nwait 400\nrelease LAlt\ntype ff", 3);
  EXPECT_EQ(current_run.error_count, 0);
  EXPECT_EQ(current_run.chars_done, 3);
  EXPECT_EQ(current_run.keystrokes, 3);
  EXPECT_TRUE(has_run(logged_tones(), {750, 550, 650}));
}

}  // namespace
