// The frame characters of the windows, in code page 437, and the call that makes one the
// frame of the windows opened next.
#pragma once
#include <cstdint>

#include "platform/textwin.h"

struct box_style {
  uint8_t top_left, top_right, horizontal, vertical, bottom_left, bottom_right;
};

// Double lines: the frame of every window unless another is chosen.
inline constexpr box_style double_box{0xC9, 0xBB, 0xCD, 0xBA, 0xC8, 0xBC};
// Single lines: the time-limit list, the statistics key help, Long Paragraphs' box.
inline constexpr box_style single_box{0xDA, 0xBF, 0xC4, 0xB3, 0xC0, 0xD9};
// Double horizontal and single vertical lines: the line editors.
inline constexpr box_style editor_box{0xD5, 0xB8, 0xCD, 0xB3, 0xD4, 0xBE};

inline void use_box_style(const box_style& b) {
  set_box_chars(b.top_left, b.top_right, b.horizontal, b.vertical, b.bottom_left, b.bottom_right);
}
