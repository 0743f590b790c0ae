// What a key typed at a prompted target does in a typing run: one decision over plain
// values, shared by the drills and the exercises.
#pragma once
#include <cstdint>

enum class typed_key_effect {
  right,  // the target is typed: the run moves on
  wrong,  // a mistake: counted, and the key is shown wrong
  back,   // Backspace in a text: the cursor goes back one position
  leave,  // Esc: the run ends
  menu,   // F1-F5: the run ends and that menu follows
};

// How the run's targets are typed: a drill's characters each by its own key; a text's also
// by Enter at a line's end (at its last space with word wrap, at its line feed without), and
// Backspace steps back in it.
struct typing_rules {
  bool text = false;
  bool word_wrap = false;
};

// F1-F5, by scan code: the keys that end a run for a menu.
bool is_menu_key(int scan);

// Whether `typed` types `target`.
bool is_right_key(uint8_t typed, uint8_t target, typing_rules rules);
// The effect of `typed` (with the scan code `scan`) at `target`.
typed_key_effect typed_key_effect_at(uint8_t typed, int scan, uint8_t target, typing_rules rules);
