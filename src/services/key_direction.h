// The direction in which a key moves the highlight of a menu or a list.
#pragma once
#include <cstdint>

#include "services/key_codes.h"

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
