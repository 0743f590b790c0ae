// Reads the glyphs of a PSF 1 or PSF 2 console font of at least 256 characters, 8 pixels
// wide and 16 high, in code page 437 order.
#include "platform/font.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/regular_open.h"

// Holds the glyphs that load_font fills from a file read whole into memory. Either header is
// reduced to the same offset, count and sizes, which are then checked together. The glyphs are
// copied last, so a failed load leaves the previous ones untouched.
Font font;

namespace {
constexpr long longest_font = 1 << 20;
}

bool load_font(const std::string& path, std::string& error) {
  // A console font is a few kilobytes; what is far larger, or no regular file, is none.
  std::string bytes;
  if (read_regular_file(path, bytes, longest_font) != 0) {
    error = "cannot open the font " + path;
    return false;
  }
  std::vector<uint8_t> data(bytes.begin(), bytes.end());

  size_t offset = 0, count = 0, height = 0, bytes_per_glyph = 0, width = 8;
  auto u32 = [&](size_t at) {
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
  };
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {  // PSF 1
    offset = 4;
    count = (data[2] & 1) ? 512 : 256;
    height = bytes_per_glyph = data[3];
  } else if (data.size() >= 32 && u32(0) == 0x864AB572) {  // PSF 2
    offset = u32(8);
    count = u32(16);
    bytes_per_glyph = u32(20);
    height = u32(24);
    width = u32(28);
  } else {
    error = "not a PSF font: " + path;
    return false;
  }
  if (width != 8 || height != 16 || bytes_per_glyph != 16 || count < 256 ||
      data.size() < offset + 256 * bytes_per_glyph) {
    error = "the font must hold 256 glyphs of 8x16: " + path;
    return false;
  }
  for (size_t i = 0; i < 256; ++i)
    std::memcpy(font.glyphs[i].data(), &data[offset + i * bytes_per_glyph], 16);
  return true;
}
