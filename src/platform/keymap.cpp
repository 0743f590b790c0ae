// The BIOS's view of the keyboard: which word int 16h returns for a key in a shift state,
// and the US layout that the headless script types with.
#include "platform/keymap.h"

#include <array>
#include <cctype>

#include "platform/hardware.h"

namespace {

namespace sc = hw::scan;

// US layout by set 1 make code: unshifted and shifted characters of the typing keys.
struct UsPair {
  uint8_t plain, shifted;
};
constexpr std::array<UsPair, 0x3A> us_table = [] {
  std::array<UsPair, 0x3A> t{};
  const char* plain =
      "\0\x1b"
      "1234567890-=\b\t"
      "qwertyuiop[]\r\0"
      "asdfghjkl;'`\0\\"
      "zxcvbnm,./\0\0\0 ";
  const char* shifted =
      "\0\x1b"
      "!@#$%^&*()_+\b\t"
      "QWERTYUIOP{}\r\0"
      "ASDFGHJKL:\"~\0|"
      "ZXCVBNM<>?\0\0\0 ";
  for (size_t i = 0; i < t.size(); ++i) t[i] = {uint8_t(plain[i]), uint8_t(shifted[i])};
  return t;
}();

// Scan codes of the shift and lock keys: they change the flag byte and give no word.
bool is_shift_or_lock(uint8_t scan) {
  return scan == 0x1D || scan == 0x2A || scan == 0x36 || scan == 0x38 || scan == sc::caps_lock ||
         scan == 0x45 || scan == 0x46;
}

// The cursor block and the keypad's navigation keys (Home 0x47 to Del 0x53, without the
// keypad minus and plus): with Ctrl and Alt they give codes of their own.
bool is_navigation(uint8_t scan) {
  return scan >= sc::home && scan <= sc::del && scan != 0x4A && scan != 0x4E;
}

uint16_t word(uint8_t scan, uint8_t ch) {
  return uint16_t(scan << 8 | ch);
}

// F1-F12 in the four shift states: plain, Shift, Ctrl, Alt.
uint16_t function_key_word(uint8_t scan, bool shift, bool ctrl, bool alt) {
  int n = scan >= sc::f1 && scan <= sc::f10 ? scan - sc::f1 : 10 + (scan - sc::f11);
  if (n < 10) {
    uint8_t base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : sc::f1;
    return word(uint8_t(base + n), 0);
  }
  uint8_t base = alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85;
  return word(uint8_t(base + (n - 10)), 0);
}

uint16_t navigation_word(uint8_t scan, uint8_t ch, bool ctrl, bool alt) {
  // From Home (0x47) to Del (0x53); the keypad minus and plus never come here.
  // clang-format off
  //                                        Home  Up    PgUp  -  Left  5     Right +  End
  static constexpr uint8_t ctrl_codes[] = {0x77, 0x8D, 0x84, 0, 0x73, 0x8F, 0x74, 0, 0x75,
  //                                        Down  PgDn  Ins   Del
                                           0x91, 0x76, 0x92, 0x93};
  static constexpr uint8_t alt_codes[] =  {0x97, 0x98, 0x99, 0, 0x9B, 0,    0x9D, 0, 0x9F,
                                           0xA0, 0xA1, 0xA2, 0xA3};
  // clang-format on
  int i = scan - sc::home;
  if (alt) return alt_codes[i] ? word(alt_codes[i], 0) : 0;
  if (ctrl) return word(ctrl_codes[i], 0);
  return word(scan, ch);  // a keypad digit with Num Lock brings its character
}

uint16_t alt_word(uint8_t scan) {
  if (scan >= 0x02 && scan <= 0x0D) return word(uint8_t(0x78 + (scan - 0x02)), 0);  // 1 ... =
  switch (scan) {
    case sc::esc:
      return 0x0100;
    case sc::tab:
      return 0xA500;
    case sc::space:
      return 0x3920;
    default:
      return word(scan, 0);
  }
}

// Control characters that Ctrl gives with a character key: the letters and [ \ ] as the
// layout places them, and the few fixed ones of the digit row.
uint16_t ctrl_word(uint8_t scan, uint8_t ch) {
  switch (scan) {
    case sc::esc:
      return 0x011B;
    case sc::backspace:
      return 0x0E7F;
    case sc::tab:
      return 0x9400;
    case sc::enter:
      return 0x1C0A;
    case sc::space:
      return 0x3920;
    case 0x03:  // 2
      return 0x0300;
    case 0x07:  // 6
      return 0x071E;
    case 0x0C:  // -
      return 0x0C1F;
    case 0x37:  // keypad *
      return 0x9600;
    case 0x4A:  // keypad -
      return 0x8E00;
    case 0x4E:  // keypad +
      return 0x9000;
    default:
      break;
  }
  if (ch == 0) ch = us_char(scan, false);
  if (std::isalpha(ch) || ch == '[' || ch == '\\' || ch == ']' || ch == '{' || ch == '|' ||
      ch == '}')
    return word(scan, uint8_t(ch & 0x1F));
  return 0;  // the BIOS has no code for this combination
}

}  // namespace

uint16_t bios_key_word(uint8_t scan, uint8_t ch, uint8_t flags) {
  bool shift = flags & (hw::kf_left_shift | hw::kf_right_shift);
  bool ctrl = flags & hw::kf_ctrl;
  bool alt = flags & hw::kf_alt;
  if (scan == 0 || is_shift_or_lock(scan)) return 0;
  if ((scan >= sc::f1 && scan <= sc::f10) || scan == sc::f11 || scan == sc::f12)
    return function_key_word(scan, shift, ctrl, alt);
  if (is_navigation(scan)) return navigation_word(scan, ch, ctrl, alt);
  if (alt) return alt_word(scan);
  if (ctrl) return ctrl_word(scan, ch);
  switch (scan) {
    case sc::esc:
      return 0x011B;
    case sc::backspace:
      return 0x0E08;
    case sc::tab:
      return shift ? 0x0F00 : 0x0F09;
    case sc::enter:
      return 0x1C0D;
    case sc::space:
      return 0x3920;
    default:
      return word(scan, ch);
  }
}

uint8_t us_char(uint8_t scan, bool shifted) {
  if (scan >= us_table.size()) return 0;
  return shifted ? us_table[scan].shifted : us_table[scan].plain;
}

std::optional<UsKey> us_key_for(uint8_t ch) {
  if (ch == 0) return std::nullopt;
  for (uint8_t s = 1; s < us_table.size(); ++s) {
    if (us_table[s].plain == ch) return UsKey{s, false};
    if (us_table[s].shifted == ch) return UsKey{s, true};
  }
  return std::nullopt;
}

std::optional<uint8_t> scan_for_name(std::string_view name) {
  struct Named {
    std::string_view name;
    uint8_t scan;
  };
  // clang-format off
  static constexpr Named names[] = {
      {"Space", sc::space}, {"Enter", sc::enter}, {"Esc", sc::esc}, {"Tab", sc::tab},
      {"Backspace", sc::backspace}, {"Up", sc::up}, {"Down", sc::down}, {"Left", sc::left},
      {"Right", sc::right}, {"Home", sc::home}, {"End", sc::end}, {"PgUp", sc::pgup},
      {"PgDn", sc::pgdn}, {"Ins", sc::ins}, {"Del", sc::del},
      {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40},
      {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", sc::f10}, {"F11", sc::f11},
      {"F12", sc::f12}};
  // clang-format on
  // Names are matched without regard to case: "enter" and "ENTER" are Enter.
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return true;
  };
  for (const Named& n : names)
    if (same(name, n.name)) return n.scan;
  return std::nullopt;
}
