// What a key does on the statistics screen: whether the screen is left, what menu_key then
// holds, which menu a function key opens, and which keys are refused with a cue. The screen's
// key loop acts on it; this only decides, over plain values.
#pragma once
#include <cstdint>

struct statistics_key_choice {
  bool leave = false;    // the screen ends; otherwise it waits for another key
  int16_t menu_key = 0;  // what menu_key holds on leaving: the key, F10 for Enter
  int16_t menu = 0;      // F1-F5: the menu to open (1-5), with the typing help asked for
  bool refused = false;  // F6, F8, F9: nothing but the no-key cue
  bool history = false;  // F7: the performance history follows the screen
};

// The choice for `key`, a result of wait_menu_key: 27 (Esc), 13 (Enter) or the scan code of
// F1-F10.
statistics_key_choice statistics_key(int key);
