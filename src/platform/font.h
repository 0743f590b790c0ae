// The 8x16 glyphs of the 256 code page 437 characters, read from a PSF (1 or 2) font.
#pragma once
#include <array>
#include <cstdint>
#include <string>

struct Font {
  std::array<std::array<uint8_t, 16>, 256> glyphs{};  // one byte a row, bit 7 leftmost
};
extern Font font;
bool load_font(const std::string& path, std::string& error);
