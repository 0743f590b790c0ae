// The sixteen colours of the text screen and the attribute bytes made of them: the
// foreground in the low four bits, the background in the next three, blinking in the top.
#pragma once
#include <cstdint>

namespace colour {
inline constexpr uint8_t black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6,
                         light_grey = 7, dark_grey = 8, light_blue = 9, light_green = 10,
                         light_cyan = 11, light_red = 12, light_magenta = 13, yellow = 14,
                         white = 15;
}  // namespace colour

// Added to a dark foreground, the bright one; added to an attribute, blinking.
inline constexpr uint8_t bright = 0x08, blink = 0x80;

constexpr uint8_t attr(uint8_t fg, uint8_t bg) {
  return uint8_t((bg & 0x07) << 4 | (fg & 0x0F));
}
