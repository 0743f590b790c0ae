// The hint of the function keys' stand-ins, drawn over the composed text screen.
#include "platform/terminal/key_hint.h"

#include <algorithm>

#include "platform/hardware.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_screen.h"

bool is_function_key(const TermInput& in) {
  return in.kind == InputKind::key && ((in.scan >= hw::scan::f1 && in.scan <= hw::scan::f10) ||
                                       in.scan == hw::scan::f11 || in.scan == hw::scan::f12);
}

void draw_key_hint(TermGrid& g, const GraphicsMemory& m, KeyHint& hint) {
  int chosen = -1;
  if (hint.wanted && machine.video_mode != hw::mode_vga12 && !terminal_too_small(g.cols, g.rows)) {
    // Where compose_screen put each row of the text screen (-1: left out).
    int top = std::max(0, (g.rows - hw::text_rows) / 2);
    int out = g.rows < hw::text_rows ? m.text_left_out : -1;
    auto line = [&](int r) { return r == out ? -1 : top + (out >= 0 && r > out ? r - 1 : r); };
    auto can_carry = [&](int r) {
      return r >= 0 && r < hw::text_rows && line(r) >= 0 && line(r) != g.cursor_row &&
             text_row_plain(machine.text, r);
    };
    if (can_carry(hint.row)) chosen = hint.row;
    for (int r = hw::text_rows - 1; r >= 0 && chosen < 0; --r)
      if (can_carry(r)) chosen = r;
    if (chosen >= 0) {
      // In the colours of the program's own line that describes the item chosen.
      int width = int(key_hint_text.size()) + 2;
      int left = (g.cols - hw::text_cols) / 2 + (hw::text_cols - width) / 2;
      for (int k = 0; k < width; ++k) {
        TermCell& c = g.at(line(chosen), left + k);
        c.ch = k == 0 || k == width - 1 ? U' ' : char32_t(key_hint_text[size_t(k - 1)]);
        c.fg = vga_default_rgb[0];
        c.bg = vga_default_rgb[7];
        c.blink = false;
        g.touch(line(chosen), left + k);
      }
    }
  }
  hint.row = chosen;
}
