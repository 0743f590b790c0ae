// The keys the program acts on. A key word holds the key's scan code in its high byte and
// the character it types, if any, in its low byte.
#pragma once
#include <cstdint>

#include "platform/hardware.h"

// The scan codes: the machine's own, which the front ends also produce.
namespace scan = hw::scan;

// The characters of the keys that type a control character, and the line ends of a text.
namespace key_char {
inline constexpr uint8_t backspace = 8, tab = 9, line_feed = 10, enter = 13, esc = 27;
inline constexpr uint8_t carriage_return = enter;
}  // namespace key_char
