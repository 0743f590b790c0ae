// Hardware constants of the PC that the virtual machine reproduces, named once.
#pragma once
#include <cstdint>

namespace hw {

inline constexpr uint32_t pit_clock_hz = 1193182;           // programmable interval timer input
inline constexpr uint32_t pit_ticks_per_bios_tick = 65536;  // divisor of the 18.2 Hz system tick
inline constexpr uint32_t bios_ticks_per_day =
    0x1800B0;  // tick count at which the BIOS wraps to midnight
inline constexpr uint32_t speaker_divisor_clock = 1193180;  // the constant the program divides by

// Milliseconds to BIOS ticks and back, exactly as the PIT counts them.
constexpr uint64_t ms_to_ticks(uint64_t ms) {
  return ms * pit_clock_hz / (uint64_t(pit_ticks_per_bios_tick) * 1000);
}
constexpr uint64_t ticks_to_ms(uint64_t ticks) {  // first millisecond at which `ticks` is reached
  return (ticks * uint64_t(pit_ticks_per_bios_tick) * 1000 + pit_clock_hz - 1) / pit_clock_hz;
}

inline constexpr int text_cols = 80;
inline constexpr int text_rows = 25;
inline constexpr int gfx_width = 640;
inline constexpr int gfx_height = 480;
inline constexpr int glyph_width = 8;
inline constexpr int glyph_height = 16;
inline constexpr int gfx_text_cols = gfx_width / glyph_width;    // 80
inline constexpr int gfx_text_rows = gfx_height / glyph_height;  // 30

// Video modes: 80 x 25 text, 640 x 480 in 16 colours, and back to the mode found at start-up.
inline constexpr int mode_text = 3;
inline constexpr int mode_vga12 = 0x12;
inline constexpr int mode_startup = -1;

inline constexpr int key_buffer_slots = 16;  // the BIOS ring holds one word fewer than its slots
inline constexpr uint16_t neutral_key = 0x001F;

// Bits of the BIOS keyboard flag byte (0x40:0x17).
inline constexpr uint8_t kf_right_shift = 0x01;
inline constexpr uint8_t kf_left_shift = 0x02;
inline constexpr uint8_t kf_ctrl = 0x04;
inline constexpr uint8_t kf_alt = 0x08;
inline constexpr uint8_t kf_scroll_lock = 0x10;
inline constexpr uint8_t kf_num_lock = 0x20;
inline constexpr uint8_t kf_caps_lock = 0x40;
inline constexpr uint8_t kf_insert = 0x80;
// Bits of the high byte of the extended shift state (keyboard service 0x12).
inline constexpr uint8_t kx_left_ctrl = 0x01;
inline constexpr uint8_t kx_left_alt = 0x02;
inline constexpr uint8_t kx_right_ctrl = 0x04;
inline constexpr uint8_t kx_right_alt = 0x08;

// Set 1 scan codes of the keys the program names.
namespace scan {
inline constexpr uint8_t esc = 0x01, digit_2 = 0x03, backspace = 0x0E, tab = 0x0F, enter = 0x1C,
                         c = 0x2E, space = 0x39, caps_lock = 0x3A, f11 = 0x57, f12 = 0x58,
                         home = 0x47, up = 0x48, pgup = 0x49, left = 0x4B, right = 0x4D, end = 0x4F,
                         down = 0x50, pgdn = 0x51, ins = 0x52, del = 0x53;
inline constexpr uint8_t f1 = 0x3B, f2 = 0x3C, f3 = 0x3D, f4 = 0x3E, f5 = 0x3F, f6 = 0x40,
                         f7 = 0x41, f8 = 0x42, f9 = 0x43, f10 = 0x44;
}  // namespace scan

}  // namespace hw
