// Keys as the PC BIOS reports them: the set 1 scan code of a key and, from the shift
// state, the BIOS word (scan code * 256 + character) that int 16h returns.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The BIOS word for a key press. `ch` is the character the layout gives for the key with
// the current Shift and Caps Lock (0 for none); Ctrl and Alt come from `flags`. 0 when the
// BIOS gives no word at all (a shift or lock key, Ctrl+1, Alt+keypad 5).
uint16_t bios_key_word(uint8_t scan, uint8_t ch, uint8_t flags);

// The character a US keyboard gives for a scan code, unshifted and shifted (0 for none).
uint8_t us_char(uint8_t scan, bool shifted);
// The scan code and Shift of a character on a US keyboard; nullopt when none types it.
struct UsKey {
  uint8_t scan;
  bool shift;
};
std::optional<UsKey> us_key_for(uint8_t ch);
// Key names of the headless script (Enter, F1, PgUp, ...) to scan codes.
std::optional<uint8_t> scan_for_name(std::string_view name);
