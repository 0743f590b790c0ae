// The BIOS keyboard service and the keyboard flag byte.
#pragma once
#include <cstdint>

uint16_t read_key();  // waits; scan code * 256 + character
bool key_ready();     // a key is waiting; it stays waiting
void flush_keys();    // discards every waiting key

// What the program does when keys came to the full buffer and were dropped (the PC's BIOS
// beeped): called in the program's own flow, at its next look for a key, once for the keys
// dropped since the last call.
void set_full_buffer_handler(void (*handler)());

// 0 reads (as read_key), 1 tests (the waiting word, or 0 when none), 0x12 the extended
// shift state: low byte the flag byte, high byte the left/right Ctrl and Alt bits.
uint16_t keyboard_service(int function);

// The flag byte at 0x40:0x17 (Shift, Ctrl, Alt, locks); Caps Lock (0x40) is writable.
uint8_t read_keyboard_flags();
void write_keyboard_flags(uint8_t flags);

// Whether the right Alt key is AltGr, as the keyboard layout in use says.
void set_altgr_key(bool is_altgr);
