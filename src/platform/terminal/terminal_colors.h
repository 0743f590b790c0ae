// RGB colours as a terminal can show them: as they are where it takes direct colour, else
// the nearest of xterm's 256 (from its fixed cube and greys, which no theme changes), else
// the 16 ANSI colours, or 8 with bold for the bright ones (the Linux console).
#pragma once
#include <cstdint>

#include "platform/terminal/render_caches.h"
#include "platform/terminal/terminal_grid.h"

enum class ColorDepth : uint8_t { direct, indexed256, ansi16, ansi8 };

struct TermColors {
  int fg = 7, bg = 0;  // colour numbers of the terminal (0xRRGGBB for direct colour)
  bool bold = false;   // 8 colours: the bright foregrounds
  friend bool operator==(const TermColors&, const TermColors&) = default;
};

TermColors terminal_colors(uint32_t fg_rgb, uint32_t bg_rgb, ColorDepth depth,
                           RenderCaches& caches);
// With 8 colours only a foreground can be bright (in bold): a cell of blocks on a bright
// background is drawn the other way round, as the complementary blocks on its foreground.
TermCell bright_in_front(const TermCell& cell);
// The block character that fills the rest of a cell of `ch` (a blank: the full block), 0 for
// a character that is not one.
char32_t complement_block(char32_t ch);

// 16-255; the answers are kept in `caches`.
int nearest_xterm256(uint32_t rgb, RenderCaches& caches);
int nearest_vga(uint32_t rgb);       // 0-15, the VGA's own order
// How far apart two colours look: squared distance, green counting most.
int colour_distance(uint32_t a, uint32_t b);
