// The prompted key's blink as the user sees it, tick by tick, at each pace. Once the key
// loop has passed its threshold, every pass makes one blink step, and the rhythm is made
// of the step's own pauses on the 18.2 Hz clock (a DOS clock step is 5 or 6 hundredths):
//
//   press:   half pressed, wait 3/P (one step)            1 tick
//            pressed, wait 3/P (one step)                 1 tick
//   release: half pressed, the click (one tick; quiet mode: wait 4/P, one step)
//                                                         1 tick
//            up, wait 3/P then 12/P                       P=1: 1 + 3 ticks (5 + 6 + 5 >= 12)
//                                                         P=2: 1 + 1 or 2 (6, or 5 + 6)
//                                                         P=3: 1 + 1
//
// so a blink lasts 7 ticks (385 ms) at pace 1, 5 or 6 (275 or 330 ms) at pace 2 and 5
// (275 ms) at pace 3. A drill presses the key at the first clock step; an exercise lets
// more than 160/P hundredths pass first (30, 15 and 10 steps), and its first blink is a
// release.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/typing_dispatch.h"
#include "engine_fixture.h"
#include "state/run_state.h"
#include "stats/statistics.h"

namespace {

namespace fs = std::filesystem;

enum class Key { up, half, down };

// The typist who types nothing, and notes what the prompted key shows whenever the machine
// sleeps: the picture the user sees until the next wake.
struct Watcher : TypistFrontEnd {
  std::function<Key()> look;
  std::vector<std::pair<uint64_t, Key>> seen;  // the tick of each change, and the new state
  std::vector<uint64_t> clicks, beeps;         // the ticks the tones started in
  uint64_t tick() const { return machine_tick(now); }
  void wait_until(uint64_t deadline) override {
    if (look) {
      Key k = look();
      if (seen.empty() || seen.back().second != k) seen.push_back({tick(), k});
    }
    TypistFrontEnd::wait_until(deadline);
  }
  void tone(int hz, int ticks) override {
    TypistFrontEnd::tone(hz, ticks);
    (hz == 25 ? clicks : beeps).push_back(tick());
  }
};

void no_statistics() {}

// The hundredths of the DOS time at a BIOS tick, counted from midnight.
uint64_t hundredths(uint64_t tick) {
  return tick * hw::pit_ticks_per_bios_tick * 100 / hw::pit_clock_hz;
}

class BlinkRhythm : public EngineTest {
 protected:
  FrontEnd* front_end() override { return &watch_; }
  void SetUp() override {
    EngineTest::SetUp();
    after_run.statistics_screen = no_statistics;
    std::strcpy(settings_record.drill_letters, "ff");
    settings_record.drill_count = 1;
    // Nothing is typed for eight seconds; then the key ends the run.
    watch_.pace_ms = 0;
    watch_.next_key = [this]() -> std::optional<uint16_t> {
      if (watch_.now < run_start_ + 8000) return std::nullopt;
      return current_run.target_char ? word_for(current_run.target_char) : word_esc;
    };
    watch_.look = [this] { return key_state(); };
  }

  // The prompted key drawn up, half pressed or pressed. Up is the key as the picture has
  // it; the first other drawing a blink shows is the key half pressed, the second pressed.
  Key key_state() {
    const prompt_key_record& k = prompt_key;
    if (k.character == 0 || changed_pixels(k.character) == 0) return Key::up;
    uint64_t h = 1469598103934665603u;
    for (int y = k.y1; y <= k.y2; ++y)
      for (int x = k.x1; x <= k.x2; ++x) h = (h ^ uint64_t(key_pixel(x, y))) * 1099511628211u;
    if (drawings_.empty() || (drawings_.size() == 1 && drawings_[0] != h)) drawings_.push_back(h);
    if (h == drawings_[0]) return Key::half;
    if (h == drawings_[1]) return Key::down;
    ADD_FAILURE() << "a third drawing of the key";
    return Key::up;
  }

  // A new run watched from now, with nothing seen yet.
  void start_watching() {
    watch_.seen.clear();
    watch_.clicks.clear();
    watch_.beeps.clear();
    drawings_.clear();
    run_start_ = watch_.now;
  }

  // What was seen before the key was first drawn: the screen coming up, the get-ready.
  void drop_first_up() {
    auto& seen = watch_.seen;
    while (!seen.empty() && seen.front().second == Key::up) seen.erase(seen.begin());
  }

  uint64_t run_start_ = 0;
  std::vector<uint64_t> drawings_;  // the key's half-pressed and pressed pixels, hashed
  Watcher watch_;
};

// The phases of the blinks after the first one, as (state, ticks) runs.
std::vector<std::pair<Key, uint64_t>> steady_runs(const Watcher& w, size_t skip) {
  std::vector<std::pair<Key, uint64_t>> runs;
  for (size_t i = skip; i + 1 < w.seen.size(); ++i)
    runs.push_back({w.seen[i].second, w.seen[i + 1].first - w.seen[i].first});
  return runs;
}

TEST_F(BlinkRhythm, ADrillBlinksAtThePaceOfItsPauses) {
  struct Case {
    int pace;
    bool quiet;
    std::vector<uint64_t> up_ticks;  // how long the key stays up between blinks
  } cases[] = {
      {1, false, {4}}, {2, false, {2, 3}}, {3, false, {2}}, {1, true, {4}}, {3, true, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pace " + std::to_string(c.pace) + (c.quiet ? ", quiet" : ""));
    settings_record.pace_level = int16_t(c.pace);
    settings_record.quiet_mode = int16_t(c.quiet);
    start_watching();
    drill_dispatch();
    ASSERT_EQ(current_run.chars_done, 1);
    drop_first_up();

    // The key is pressed at the first clock step of the drill: as the get-ready beep (not
    // in quiet mode) ends, a tick after it began.
    ASSERT_GE(watch_.seen.size(), 12u);
    if (!c.quiet) {
      EXPECT_EQ(watch_.seen[0].first, watch_.beeps.at(0) + 1);
    }
    EXPECT_EQ(watch_.seen[0].second, Key::half);
    EXPECT_EQ(watch_.seen[1].second, Key::down);
    // Held down until the key loop has counted more than 100/P hundredths, then the first
    // release: the step that pressed the key counts, the press's own pauses do not.
    uint64_t press = watch_.seen[0].first;
    EXPECT_EQ(watch_.seen[1].first, press + 1);
    uint64_t counted = hundredths(press) - hundredths(press - 1), release = press + 2;
    while (counted + hundredths(release) - hundredths(press + 2) <= uint64_t(100 / c.pace))
      ++release;
    EXPECT_EQ(watch_.seen[2].first, release);

    std::vector<std::pair<Key, uint64_t>> runs = steady_runs(watch_, 2);
    ASSERT_GE(runs.size(), 8u);
    for (size_t i = 0; i + 4 <= runs.size(); i += 4) {
      SCOPED_TRACE("blink " + std::to_string(i / 4));
      EXPECT_EQ(runs[i], std::make_pair(Key::half, uint64_t(1)));  // released half-way
      EXPECT_EQ(runs[i + 1].first, Key::up);
      EXPECT_NE(std::find(c.up_ticks.begin(), c.up_ticks.end(), runs[i + 1].second),
                c.up_ticks.end())
          << runs[i + 1].second << " ticks up";
      if (i + 3 < runs.size() - 1) {
        EXPECT_EQ(runs[i + 2], std::make_pair(Key::half, uint64_t(1)));  // pressed half-way
        EXPECT_EQ(runs[i + 3], std::make_pair(Key::down, uint64_t(1)));
      }
    }
    // Click to click: the three ticks of a blink's drawing and the pause after it.
    if (c.quiet) {
      EXPECT_TRUE(watch_.clicks.empty());
    } else {
      ASSERT_GE(watch_.clicks.size(), 8u);
      EXPECT_EQ(watch_.clicks[0], watch_.seen[2].first);  // the click comes with the release
      std::map<uint64_t, int> gaps;
      for (size_t i = 1; i < watch_.clicks.size(); ++i)
        ++gaps[watch_.clicks[i] - watch_.clicks[i - 1]];
      for (auto [ticks, n] : gaps)
        EXPECT_NE(std::find(c.up_ticks.begin(), c.up_ticks.end(), ticks - 3), c.up_ticks.end())
            << n << " gaps of " << ticks << " ticks";
    }
  }
}

TEST_F(BlinkRhythm, AnExerciseWaitsBeforeItsFirstBlink) {
  std::string path =
      (fs::temp_directory_path() / ("ks-rhythm-" + std::to_string(getpid()))).string();
  std::ofstream(path) << "@TEXT@\njust a few words\n";
  settings_record.exercise_kind = 1;
  struct Case {
    int pace;
    uint64_t steps;  // the clock steps until more than 160/P hundredths have passed
  } cases[] = {{1, 30}, {2, 15}, {3, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pace " + std::to_string(c.pace));
    std::strcpy(settings_record.exercise_file, path.c_str());
    settings_record.pace_level = int16_t(c.pace);
    start_watching();
    watch_.next_key = [&]() -> std::optional<uint16_t> {
      return watch_.now < run_start_ + 6000 ? std::nullopt : std::optional<uint16_t>(word_esc);
    };
    window_exercise_dispatch();
    ASSERT_FALSE(watch_.beeps.empty());
    ASSERT_FALSE(watch_.clicks.empty());
    // The first blink releases the key: half-way with the click, then up.
    EXPECT_EQ(watch_.clicks[0], watch_.beeps[0] + c.steps);
    auto first = std::find_if(watch_.seen.begin(), watch_.seen.end(),
                              [](auto& s) { return s.second != Key::up; });
    ASSERT_NE(first, watch_.seen.end());
    EXPECT_EQ(first->first, watch_.clicks[0]);
    EXPECT_EQ(first->second, Key::half);
  }
  fs::remove(path);
}

}  // namespace
