// The menus under test: the shipped layout, the message table and the menu tables as the
// program starts with them (from the engine fixture), a list of keys handed over one at a
// time (each after its own pause), and the text screen as it was when each key was handed
// over.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "editors/drill_count_editor.h"
#include "engine_fixture.h"
#include "menus/menu_driver.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "state/navigation.h"

// Keys as the BIOS gives them: scan code * 256 + character.
namespace keys {
inline constexpr uint16_t esc = 0x011B, enter = 0x1C0D, space = 0x3920, tab = 0x0F09,
                          backspace = 0x0E08, up = 0x4800, down = 0x5000, left = 0x4B00,
                          right = 0x4D00, home = 0x4700, end = 0x4F00, pgup = 0x4900, pgdn = 0x5100,
                          ins = 0x5200, del = 0x5300,
                          neutral = 0x001F;  // Ctrl+C and the Del combinations
inline constexpr uint16_t f(int n) {
  return uint16_t((0x3A + n) << 8);
}
}  // namespace keys

struct TimedKey {
  uint16_t word;
  uint64_t pause_ms = 60;  // after the key before it
};

using TextCells = std::array<uint16_t, hw::text_cols * hw::text_rows>;

// The characters of a row of `cells` (code page 437), trailing spaces removed.
inline std::string cells_row(const TextCells& cells, int r) {
  std::string s;
  for (int c = 0; c < hw::text_cols; ++c) s += char(cells[size_t(r * hw::text_cols + c)] & 0xFF);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}
inline uint8_t cells_attr(const TextCells& cells, int r, int c) {
  return uint8_t(cells[size_t(r * hw::text_cols + c)] >> 8);
}

class MenuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    shots_.clear();
    key_times_.clear();
    on_pump = nullptr;
  }
  // The keys are handed over one at a time, each once its pause has passed since the one
  // before and the key buffer is empty; keys with a pause of 0 come together with the one
  // before, as keys typed ahead. The screen is kept as it was at each handing over. A
  // program still waiting an hour after the last key fails the test.
  void give_keys(std::vector<TimedKey> list) {
    queue_ = std::move(list);
    next_ = 0;
    fe_.pace_ms = 0;
    fe_.next_key = [this]() -> std::optional<uint16_t> {
      if (on_pump) on_pump();
      if (next_ == queue_.size()) {
        if (fe_.now > fe_.last_key_ms + 3600 * 1000)
          throw std::runtime_error("the program waits for a key never given");
        return std::nullopt;
      }
      if (fe_.now < fe_.last_key_ms + queue_[next_].pause_ms) return std::nullopt;
      shots_.push_back(machine.text.cells);
      key_times_.push_back(fe_.now);
      do machine_key_word(queue_[next_++].word);
      while (next_ < queue_.size() && queue_[next_].pause_ms == 0);
      fe_.last_key_ms = fe_.now;
      return std::nullopt;
    };
  }
  void give_keys(const std::vector<uint16_t>& words) {
    std::vector<TimedKey> list;
    for (uint16_t w : words) list.push_back({w});
    give_keys(list);
  }
  void give_keys(std::initializer_list<uint16_t> words) { give_keys(std::vector<uint16_t>(words)); }
  // Shows the menus from the main menu with `list`, then F10 (Begin Typing) to leave.
  void choose(std::vector<uint16_t> list) {
    list.push_back(keys::f(10));
    give_keys(list);
    show_menus(main_menu);
    ASSERT_EQ(keys_left(), 0u);
  }
  size_t keys_left() const { return queue_.size() - next_; }

  static std::string row(int r) { return cells_row(machine.text.cells, r); }
  static uint8_t attr(int r, int c) { return cells_attr(machine.text.cells, r, c); }
  static const char* label(int menu, int entry) { return menu_table[menu].items[entry].label; }
  static bool ticked(int menu, int entry) { return label(menu, entry)[0] == char(0xFB); }
  // The entries of `menu` that carry the tick, in order.
  static std::vector<int> ticks(int menu) {
    std::vector<int> t;
    for (int e = 0; e < menu_entry_count(menu); ++e)
      if (ticked(menu, e)) t.push_back(e);
    return t;
  }

  std::vector<TextCells> shots_;     // the screen as it was when each key was handed over
  std::vector<uint64_t> key_times_;  // and the moment
  std::function<void()> on_pump;     // called whenever the program looks for a key

 private:
  std::vector<TimedKey> queue_;
  size_t next_ = 0;
};
