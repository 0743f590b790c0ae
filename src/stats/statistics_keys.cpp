#include "stats/statistics_keys.h"

namespace {

constexpr int key_esc = 27, key_enter = 13, scan_f1 = 0x3B, scan_f5 = 0x3F, scan_f6 = 0x40,
              scan_f7 = 0x41, scan_f8 = 0x42, scan_f9 = 0x43, scan_f10 = 0x44;

}  // namespace

statistics_key_choice statistics_key(int key) {
  statistics_key_choice c;
  c.menu_key = int16_t(key);
  if (key == key_esc || key == scan_f10) {
    c.leave = true;
  } else if (key == scan_f7) {
    c.leave = true;
    c.history = true;
  } else if (key == key_enter) {
    // Enter goes on as F10 does.
    c.leave = true;
    c.menu_key = scan_f10;
  } else if (key >= scan_f1 && key <= scan_f5) {
    c.leave = true;
    c.menu = int16_t(key - (scan_f1 - 1));
  } else if (key == scan_f6 || key == scan_f8 || key == scan_f9) {
    c.refused = true;
  }
  return c;
}
