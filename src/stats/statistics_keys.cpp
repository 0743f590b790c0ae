/*
 * Sorts one key code through a chain of comparisons, keeping nothing between calls; a key that
 * matches no branch leaves every flag false, so the screen's loop simply waits for another.
 */
#include "stats/statistics_keys.h"

#include "services/key_codes.h"

statistics_key_choice statistics_key(int key) {
  statistics_key_choice c;
  c.menu_key = int16_t(key);
  if (key == key_char::esc || key == scan::f10) {
    c.leave = true;
  } else if (key == scan::f7) {
    c.leave = true;
    c.history = true;
  } else if (key == key_char::enter) {
    // Enter goes on as F10 does.
    c.leave = true;
    c.menu_key = scan::f10;
  } else if (key >= scan::f1 && key <= scan::f5) {
    c.leave = true;
    c.menu = int16_t(key - (scan::f1 - 1));
  } else if (key == scan::f6 || key == scan::f8 || key == scan::f9) {
    c.refused = true;
  }
  return c;
}
