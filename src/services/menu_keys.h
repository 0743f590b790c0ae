// BIOS scan codes of the keys that the menus, the submenus and the line editors act on.
#pragma once
#include <cstdint>

namespace scan {
inline constexpr uint16_t esc = 1, backspace = 14, tab = 15, enter = 28, space = 57;
inline constexpr uint16_t f1 = 0x3B, f2 = 0x3C, f3 = 0x3D, f4 = 0x3E, f5 = 0x3F, f6 = 0x40,
                          f7 = 0x41, f8 = 0x42, f9 = 0x43, f10 = 0x44;
inline constexpr uint16_t home = 71, up = 72, pgup = 73, left = 75, right = 77, end = 79, down = 80,
                          pgdn = 81, ins = 82, del = 83;
}  // namespace scan
