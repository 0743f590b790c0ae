// Reading the loaded keyboard layout's pictures: a 4-bit image's size and pixels, and
// whether a point of the picture lies on a key.
#pragma once
#include <cstddef>
#include <cstdint>

#include "keyboard/layout.h"

inline int image_w(const uint8_t* im) {
  return im[0] | im[1] << 8;
}
inline int image_h(const uint8_t* im) {
  return im[2] | im[3] << 8;
}
inline int image_pixel(const uint8_t* im, int x, int y) {
  uint8_t b = im[4 + size_t(y) * size_t((image_w(im) + 1) / 2) + size_t(x / 2)];
  return x % 2 ? b & 15 : b >> 4;
}

inline bool inside_any_key(int x, int y) {
  for (const key_shape& k : keyboard_layout.key_shapes)
    if (k.character && x >= k.x1 && x <= k.x2 && y >= k.y1 && y <= k.y2) return true;
  return false;
}
