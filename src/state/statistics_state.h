// The statistics' working state: the keystrokes of the run that the key record is noting,
// the performance history's list window and the line it formats, and where the selection
// line's heading comes from. The statistics folder changes it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Window;

struct noted_keystroke {
  uint8_t expected, typed;
  uint32_t ms;  // since the key before
  bool operator==(const noted_keystroke&) const = default;
};

struct statistics_state {
  std::vector<noted_keystroke> run_keys;  // the run's keys, noted for the key record
  uint64_t last_key_ms = 0;               // the machine's clock at the key before
  Window* list_win = nullptr;             // the performance history's list
  char history_line[160] = {};            // the history line last formatted
  // "<menu title> - <selection>" for the statistics screen's selection line. The menus
  // know what was chosen, so start-up hands their function over; until then " - ".
  std::string (*selection_heading)() = nullptr;
  // Compared whole by the tests of the reset.
  bool operator==(const statistics_state&) const = default;
};
extern statistics_state statistics_work;  // written by src/stats alone
