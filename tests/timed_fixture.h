// The text-mode screens after and around the typing runs under test: the shipped layout and
// message table, a temporary data folder, and a typist that presses a given list of keys,
// each a given time after the one before, with the text screen kept as it was when each key
// was handed over.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "state/exercise_window_state.h"
#include "state/program_paths.h"
#include "state/run_state.h"
#include "stats/history_file.h"
#include "stats/statistics.h"

// BIOS words of the keys the timed screens act on.
inline constexpr uint16_t word_tab = 0x0F09, word_f1 = 0x3B00, word_f2 = 0x3C00, word_f6 = 0x4000,
                          word_f7 = 0x4100, word_f8 = 0x4200, word_f9 = 0x4300, word_f10 = 0x4400,
                          word_home = 0x4700, word_up = 0x4800, word_pgup = 0x4900,
                          word_left = 0x4B00, word_right = 0x4D00, word_end = 0x4F00,
                          word_down = 0x5000, word_pgdn = 0x5100, word_x = 0x2D78;

// A step's word that stands for whatever the run prompts now (target_char).
inline constexpr uint16_t the_target = 0xFFFF;

struct key_step {
  uint16_t word;
  uint64_t after_ms = 60;  // since the key before
};

// The text screen at one moment.
struct text_shot {
  std::array<uint16_t, hw::text_cols * hw::text_rows> cells;
  uint64_t at_ms;
  int cursor_row, cursor_col;
  std::string row(int r) const {  // characters of screen row r (from 0), trailing spaces cut
    std::string s;
    for (int c = 0; c < hw::text_cols; ++c) s += char(cells[size_t(r * hw::text_cols + c)] & 0xFF);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  uint8_t attr(int r, int c) const { return uint8_t(cells[size_t(r * hw::text_cols + c)] >> 8); }
};

inline text_shot screen_now() {
  return {machine.text.cells, machine.front ? machine.front->now_ms() : 0, machine.text.cursor_row,
          machine.text.cursor_col};
}

// The typist's front end, also told of every wait: what the screen shows while the program
// waits without looking for keys. As a real front end, it ends a wait when a key comes.
struct TimedFrontEnd : TypistFrontEnd {
  std::function<void()> on_wait;
  std::function<uint64_t()> next_key_due;  // when the typist means to press the next key
  void wait_until(uint64_t deadline) override {
    if (on_wait) on_wait();
    if (next_key_due) {
      uint64_t due = std::max(next_key_due(), last_key_ms + pace_ms);
      if (due > now && due < deadline) deadline = due;
    }
    TypistFrontEnd::wait_until(deadline);
  }
};

class TimedTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    machine_stop();
    start_machine(&front_);
    wn_reset_library();
    std::string tmpl = (std::filesystem::temp_directory_path() / "ks-timed-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    paths.data_dir = dir_.string();
    options_record = default_options();
    front_.pace_ms = 0;
    front_.on_tone = [this](int hz) { tone_log_.push_back({front_.now, hz}); };
    set_video_mode(3);
  }
  void TearDown() override {
    free_history();
    EngineTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Starts the machine again with the wall clock at hh:mm:ss of 5 March 2026.
  void set_clock(int hh, int mm, int ss) {
    machine_stop();
    front_.now = front_.last_key_ms = 0;
    front_.start_local = 1772668800 + hh * 3600 + mm * 60 + ss;
    start_machine(&front_);
    wn_reset_library();
    set_video_mode(3);
  }

  // Presses `steps` in order; the screen is kept in shots_ just before each key. A program
  // still waiting an hour after the last key fails the test instead of waiting for ever.
  void keys(std::vector<key_step> steps) {
    steps_.assign(steps.begin(), steps.end());
    shots_.clear();
    counters_.clear();
    front_.next_key = [this]() -> std::optional<uint16_t> {
      if (steps_.empty()) {
        if (front_.now > front_.last_key_ms + 3600 * 1000)
          throw std::runtime_error("the program waits for a key never given");
        return std::nullopt;
      }
      if (front_.now < front_.last_key_ms + steps_.front().after_ms) return std::nullopt;
      shots_.push_back(screen_now());
      counters_.push_back(
          {current_run.keystrokes, current_run.chars_done, current_run.error_count});
      uint16_t w = steps_.front().word;
      steps_.pop_front();
      return w == the_target ? word_for(current_run.target_char) : w;
    };
    front_.next_key_due = [this] {
      return steps_.empty() ? UINT64_MAX : front_.last_key_ms + steps_.front().after_ms;
    };
  }
  // The keys that type `text` on a US keyboard, `pace_ms` apart.
  static std::vector<key_step> typed(const std::string& text, uint64_t pace_ms = 60) {
    std::vector<key_step> s;
    for (char c : text) s.push_back({word_for(uint8_t(c)), pace_ms});
    return s;
  }
  static std::vector<key_step> join(std::initializer_list<std::vector<key_step>> parts) {
    std::vector<key_step> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }

  // Frequencies heard after key `i` was handed over and before the next one.
  std::vector<int> tones_after_key(size_t i) const {
    uint64_t to = i + 1 < shots_.size() ? shots_[i + 1].at_ms : UINT64_MAX;
    std::vector<int> t;
    for (auto [at, hz] : tone_log_)
      if (at >= shots_[i].at_ms && at < to && hz != 25) t.push_back(hz);
    return t;
  }
  // Frequencies heard from `from_ms` on.
  std::vector<int> tones_since(uint64_t from_ms) const {
    std::vector<int> t;
    for (auto [at, hz] : tone_log_)
      if (at >= from_ms && hz != 25) t.push_back(hz);
    return t;
  }

  std::string file(const char* name) const { return (dir_ / name).string(); }
  static std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }

  TimedFrontEnd front_;
  std::filesystem::path dir_;
  std::deque<key_step> steps_;
  std::vector<text_shot> shots_;
  struct run_counters {
    int16_t keystrokes, chars_done, error_count;
  };
  std::vector<run_counters> counters_;  // the run's counters as each key was handed over
  std::vector<std::pair<uint64_t, int>> tone_log_;
};
