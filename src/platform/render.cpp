// The screen state as RGB pixels: text cells through the font, or the palette-index
// graphics screen through the palette.
#include "platform/render.h"

#include "platform/font.h"
#include "platform/machine.h"

// The 16 colours of the VGA's default palette in 8-bit RGB.
const uint32_t vga_default_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

uint32_t dac_to_rgb(uint32_t v) {
  // Six bits a component, widened as the DAC's output is: v * 255 / 63.
  uint32_t r = (v & 0x3F) * 255 / 63, g = (v >> 8 & 0x3F) * 255 / 63, b = (v >> 16 & 0x3F) * 255 / 63;
  return r << 16 | g << 8 | b;
}

namespace {

void render_text(Frame& f, bool blink_on) {
  f.width = hw::text_cols * hw::glyph_width;
  f.height = hw::text_rows * hw::glyph_height;
  f.rgb.resize(size_t(f.width) * size_t(f.height));
  const TextScreen& t = machine.text;
  for (int row = 0; row < hw::text_rows; ++row) {
    for (int col = 0; col < hw::text_cols; ++col) {
      uint16_t cell = t.cells[size_t(row) * hw::text_cols + size_t(col)];
      uint8_t ch = uint8_t(cell & 0xFF), attr = uint8_t(cell >> 8);
      uint32_t fg = vga_default_rgb[attr & 15], bg = vga_default_rgb[attr >> 4 & 7];
      bool hide_fg = (attr & 0x80) && !blink_on;  // blinking text, in its off phase
      const auto& glyph = font.glyphs[ch];
      for (int y = 0; y < hw::glyph_height; ++y) {
        uint8_t bits = hide_fg ? 0 : glyph[size_t(y)];
        uint32_t* p = &f.rgb[size_t(row * hw::glyph_height + y) * size_t(f.width) + size_t(col * 8)];
        for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  // The cursor: scan lines given in the BIOS's 8-line terms are doubled for 16-line cells.
  bool hidden = (t.cursor_start & 0x20) || t.cursor_row >= hw::text_rows || !machine.cursor_shown;
  if (blink_on && !hidden) {
    int start = t.cursor_start & 0x1F, end = t.cursor_end & 0x1F;
    if (start <= 7 && end <= 7) start *= 2, end = end * 2 + 1;
    if (end > 15) end = 15;
    uint16_t cell = t.cells[size_t(t.cursor_row) * hw::text_cols + size_t(t.cursor_col)];
    uint32_t fg = vga_default_rgb[cell >> 8 & 15];
    for (int y = start; y <= end; ++y) {
      uint32_t* p = &f.rgb[size_t(t.cursor_row * 16 + y) * size_t(f.width) + size_t(t.cursor_col * 8)];
      for (int x = 0; x < 8; ++x) p[x] = fg;
    }
  }
}

void render_graphics(Frame& f) {
  f.width = hw::gfx_width;
  f.height = hw::gfx_height;
  f.rgb.resize(size_t(f.width) * size_t(f.height));
  uint32_t pal[16];
  for (int i = 0; i < 16; ++i) pal[i] = dac_to_rgb(machine.gfx.palette[size_t(i)]);
  const auto& px = machine.gfx.pixels;
  for (size_t i = 0; i < px.size(); ++i) f.rgb[i] = pal[px[i] & 15];
}

}  // namespace

void render_frame(Frame& frame, bool blink_on) {
  if (machine.video_mode == hw::mode_vga12)
    render_graphics(frame);
  else
    render_text(frame, blink_on);
}

bool frame_has_blink() {
  if (machine.video_mode == hw::mode_vga12) return false;
  const TextScreen& t = machine.text;
  if (t.cursor_row < hw::text_rows && !(t.cursor_start & 0x20) && machine.cursor_shown) return true;
  for (uint16_t cell : t.cells)
    if (cell & 0x8000) return true;
  return false;
}
