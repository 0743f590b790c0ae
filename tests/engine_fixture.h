// The typing engine under test: the shipped keyboard layout and message table on a fake
// front end whose typist answers the program's prompts, the key-image buffers, the screen
// areas and fresh settings.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/layout_loading.h"
#include "control/main_loop.h"
#include "datafiles/exercise_texts.h"
#include "datafiles/message_table.h"
#include "engine/drill_set.h"
#include "engine/exercise_window.h"
#include "engine/typing_dispatch.h"
#include "engine/typing_run.h"
#include "fake_frontend.h"
#include "keyboard/key_drawing.h"
#include "keyboard/layout.h"
#include "keyboard/screen_areas.h"
#include "keyboard/typing_screen.h"
#include "platform/keyboard.h"
#include "platform/keymap.h"
#include "platform/textwin.h"
#include "platform/video.h"
#include "services/clocks.h"
#include "services/error_box.h"
#include "services/keyboard_poll.h"
#include "services/random.h"
#include "state/after_run_state.h"
#include "state/exercise_window_state.h"
#include "state/navigation.h"
#include "state/program_paths.h"
#include "state/reset.h"
#include "state/run_state.h"
#include "state/settings_record.h"

// Keys as the BIOS gives them: scan code * 256 + character.
inline constexpr uint16_t word_esc = 0x011B, word_enter = 0x1C0D, word_backspace = 0x0E08,
                          word_space = 0x3920, word_f3 = 0x3D00;

// The BIOS word of a character typed on a US keyboard; a line feed or carriage return is
// the Enter key.
inline uint16_t word_for(uint8_t ch) {
  if (ch == '\n' || ch == '\r') return word_enter;
  std::optional<UsKey> k = us_key_for(ch);
  if (!k) return ch;
  return bios_key_word(k->scan, ch, k->shift ? hw::kf_left_shift : 0);
}

// A front end with a typist: whenever the program looks for a key with the buffer empty and
// `pace_ms` have passed since the last key, `next_key` may hand one over (nullopt: not now).
// Every tone is recorded with the moment it started.
struct TypistFrontEnd : FakeFrontEnd {
  std::function<std::optional<uint16_t>()> next_key;
  std::function<void(int hz)> on_tone;
  uint64_t pace_ms = 60, last_key_ms = 0;
  std::vector<int> tones;  // frequencies of the tones, in order
  int looks = 0;           // times the program looked for a key
  void pump() override {
    ++looks;
    if (!next_key || machine.kb.head != machine.kb.tail || now < last_key_ms + pace_ms) return;
    if (std::optional<uint16_t> w = next_key()) {
      machine_key_word(*w);
      last_key_ms = now;
    }
  }
  void tone(int hz, int ticks) override {
    (void)ticks;
    tones.push_back(hz);
    if (on_tone) on_tone(hz);
  }
};

// The statistics screens a run has opened, counted in place of the screen itself once a
// test has called count_statistics_screens().
inline int statistics_shown = 0;
inline void count_statistics_screens() {
  statistics_shown = 0;
  after_run.statistics_screen = [] { ++statistics_shown; };
}

class EngineTest : public testing::Test {
 protected:
  // The front end the machine runs on: the typist unless a test brings its own.
  virtual FrontEnd* front_end() { return &fe_; }

  // Loads the layout file `name` with its message table, and gives the key images their
  // buffers.
  void load_layout(const char* name) {
    std::strcpy(paths.keyboard_name, name);
    ASSERT_EQ(load_keyboard_layout(), 0);
    ASSERT_EQ(load_layout_message_table(), 0);
    for (auto& b : buffers_) b.assign(keyboard_layout.key_image_size, 0);
    key_drawing.prompt_key_image = buffers_[0].data();
    key_drawing.wrong_key_image = buffers_[1].data();
    key_drawing.shift_key_image = buffers_[2].data();
    key_drawing.caps_lock_key_image = buffers_[3].data();
  }

  void SetUp() override {
    reset_state();
    start_machine(front_end());
    wn_reset_library();
    paths.program_dir = KS_SHARE_DIR "/";
    paths.keyboard_name[0] = 0;
    load_layout("vgakybd");
    if (HasFatalFailure()) return;
    typing_screen.screen_width = 640;
    typing_screen.screen_height = 480;
    compute_screen_areas();
    std::strcpy(settings_record.drill_letters, "asdfjkl; ");
    build_typable_chars();
    caps_lock_indicator(2);
    key_drawing.caps_shown = 0;
    seed_random(1);
  }
  void TearDown() override {
    free_exercise_window();
    machine_stop();
    machine.front = nullptr;  // a front end of the test's own goes with the test
  }

  // The typist types every prompted target, then the keys of `after` once `count` targets
  // are done; a target of the drill or the exercise is the character to type now.
  void type_targets(int count, std::vector<uint16_t> after = {}) {
    done_ = 0;
    fe_.next_key = [this, count, after]() -> std::optional<uint16_t> {
      if (done_ < count) {
        ++done_;
        return word_for(current_run.target_char);
      }
      if (size_t i = size_t(done_ - count); i < after.size()) {
        ++done_;
        return after[i];
      }
      // A run that should have ended by now is ended rather than left waiting for ever.
      if (fe_.now > fe_.last_key_ms + 60000) return word_esc;
      return std::nullopt;
    };
  }

  // The text the graphics text layer shows on a row (1-based), trailing spaces removed.
  static std::string gfx_row(int row) {
    std::string s;
    for (int c = 0; c < hw::gfx_text_cols; ++c)
      s += char(machine.gfx.text.chars[size_t((row - 1) * hw::gfx_text_cols + c)]);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  static int gfx_colour(int row, int col) {
    return machine.gfx.text.colors[size_t((row - 1) * hw::gfx_text_cols + (col - 1))];
  }
  // A pixel of the keyboard picture as the screen shows it, in picture coordinates.
  static int key_pixel(int x, int y) {
    return machine.gfx.pixels[size_t(typing_screen.keyboard_area.top + y) * hw::gfx_width +
                              size_t(typing_screen.keyboard_area.left + x)];
  }
  // A pixel of the picture as the layout file holds it.
  static int picture_pixel(int x, int y) {
    const uint8_t* im = keyboard_picture;
    int w = im[0] | im[1] << 8;
    uint8_t b = im[4 + size_t(y) * size_t((w + 1) / 2) + size_t(x / 2)];
    return x % 2 ? b & 15 : b >> 4;
  }
  // Pixels of a key's rectangle that differ from the picture.
  static int changed_pixels(int code) {
    const key_shape& k = layout_key(uint8_t(code));
    int n = 0;
    for (int y = k.y1; y <= k.y2; ++y)
      for (int x = k.x1; x <= k.x2; ++x) n += key_pixel(x, y) != picture_pixel(x, y);
    return n;
  }

  // The tones of the speaker as a list, clicks (25 Hz) left out.
  std::vector<int> tones_without_clicks() const {
    std::vector<int> t;
    for (int hz : fe_.tones)
      if (hz != 25) t.push_back(hz);
    return t;
  }

  TypistFrontEnd fe_;
  int done_ = 0;
  std::vector<uint8_t> buffers_[4];
};

// Whether `sequence` occurs in `tones` in this order, one after the other.
inline bool has_run(const std::vector<int>& tones, const std::vector<int>& sequence) {
  return std::search(tones.begin(), tones.end(), sequence.begin(), sequence.end()) != tones.end();
}
