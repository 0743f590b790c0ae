// The keyboard poll that never waits and also reports Caps Lock, Ctrl and Alt; the wait for
// a menu key; switching Caps Lock.
#pragma once
#include <cstdint>

#include "state/keyboard_reading.h"

// Fills key_event; 1 when a key was read, 0 when none was waiting. Never waits. The Caps
// Lock, Ctrl and Alt fields are read on every call, whether or not a key is waiting.
int poll_keyboard();

// Waits for Esc (27), Enter (13) or one of F1-F10 (their scan codes 0x3B-0x44); any other
// key beeps (unless quiet_mode) and is passed over.
int wait_menu_key();

// Switches Caps Lock on (1) or off (0) in the BIOS keyboard flag byte.
void set_caps_lock(int on);
// Caps Lock reads as off in key_event until the next poll reads it again.
void forget_caps_lock_reading();
