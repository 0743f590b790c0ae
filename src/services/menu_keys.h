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

// 'U' for Backspace, Home, Up, PgUp and Left; 'D' for Tab, Space, Right, End, Down and
// PgDn; 0 for every other scan code.
inline int key_direction(uint16_t scan) {
  switch (scan) {
    case scan::backspace:
    case scan::home:
    case scan::up:
    case scan::pgup:
    case scan::left:
      return 'U';
    case scan::tab:
    case scan::space:
    case scan::right:
    case scan::end:
    case scan::down:
    case scan::pgdn:
      return 'D';
    default:
      return 0;
  }
}
