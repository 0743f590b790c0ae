// The line that tells the user of a terminal where the function keys are. Many desktop
// terminals take F1 and F10 for themselves; Alt with the digit row stands in for F1 ... F12
// (see terminal_keys.h). The front end draws the line over the text screen it composed, on a
// row that shows nothing of its own, until the first function key arrives: the machine's
// screen is never written, and nothing the program shows is covered.
#pragma once
#include <string_view>

#include "platform/terminal/terminal_grid.h"

struct GraphicsMemory;
struct TermInput;

inline constexpr std::string_view key_hint_text =
    "No F1 or F10 here? Alt+1 ... Alt+0, Alt+- and Alt+= stand in for F1 ... F12.";

struct KeyHint {
  bool wanted = true;  // no function key has arrived in this session
  int row = -1;        // the text screen's row it was last drawn over; -1: none
};

// Whether `in` is a function key, as such or by the Alt key that stands in for it.
bool is_function_key(const TermInput& in);

// Draws the hint over `g`, the machine's text screen as compose_screen made it with `m`, when
// it is still wanted: on the row it was on while that row still shows nothing of its own and
// is shown without the cursor, else on the bottom-most such row; none where the screen has
// no such row, in graphics mode, or on a terminal too small. `hint.row` tells which.
void draw_key_hint(TermGrid& g, const GraphicsMemory& m, KeyHint& hint);
