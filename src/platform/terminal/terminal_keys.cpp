// Terminal input to PC keys. Sequences follow xterm's conventions, which tmux, screen and
// most emulators share; the few of rxvt and the Linux console are added, and the kitty
// keyboard protocol's reports are read in full.
#include "platform/terminal/terminal_keys.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/hardware.h"
#include "platform/keymap.h"

namespace {

namespace sc = hw::scan;

constexpr uint8_t esc = 0x1B;
constexpr size_t longest_sequence = 64;  // a longer "sequence" is noise and is dropped

TermInput key(size_t used, uint8_t scan, uint8_t ch, uint8_t mods) {
  TermInput in;
  in.kind = InputKind::key;
  in.used = used;
  in.scan = scan;
  in.ch = ch;
  in.mods = mods;
  return in;
}

TermInput other(InputKind kind, size_t used) {
  TermInput in;
  in.kind = kind;
  in.used = used;
  return in;
}

// A character as the US key that types it, Shift added when that key needs it. A
// character that no key types (a letter of another alphabet) keeps scan code 0.
TermInput char_key(size_t used, uint8_t ch, uint8_t mods) {
  std::optional<UsKey> k = us_key_for(ch);
  if (!k) return key(used, 0, ch, mods);
  return key(used, k->scan, ch, uint8_t(mods | (k->shift ? tm_lshift : 0)));
}

// The control characters: what Ctrl gives with a key, and the keys that send one.
TermInput control_key(size_t used, uint8_t c, uint8_t mods) {
  switch (c) {
    case 0x00:
      return key(used, sc::space, ' ', uint8_t(mods | tm_lctrl));
    case 0x08:  // Backspace as some terminals send it (others send 0x7F)
    case 0x7F:
      return key(used, sc::backspace, 8, mods);
    case 0x09:
      return key(used, sc::tab, 9, mods);
    case 0x0D:
      return key(used, sc::enter, 13, mods);
    case esc:
      return key(used, sc::esc, 27, mods);
    case 0x1C:
      return key(used, 0x2B, '\\', uint8_t(mods | tm_lctrl));
    case 0x1D:
      return key(used, 0x1B, ']', uint8_t(mods | tm_lctrl));
    case 0x1E:
      return key(used, 0x07, '6', uint8_t(mods | tm_lctrl));
    case 0x1F:
      return key(used, 0x0C, '-', uint8_t(mods | tm_lctrl));
    default:  // 0x01-0x1A: Ctrl with a letter, Ctrl+J (line feed) among them
      return char_key(used, uint8_t(c + 0x60), uint8_t(mods | tm_lctrl));
  }
}

// The modifier parameter of xterm and kitty: 1 + bits (1 Shift, 2 Alt, 4 Ctrl; kitty's 64
// is Caps Lock). Meta, Super and Hyper have no PC key and are left out.
uint8_t modifier_bits(int param) {
  int m = param > 0 ? param - 1 : 0;
  return uint8_t((m & 1 ? tm_lshift : 0) | (m & 2 ? tm_lalt : 0) | (m & 4 ? tm_lctrl : 0));
}

// Alt with a key of the digit row is the function key of that place: F1 ... F12.
TermInput function_key_alternative(TermInput in) {
  if (in.kind == InputKind::key && (in.mods & tm_alt) && in.scan >= 0x02 && in.scan <= 0x0D) {
    int n = in.scan - 0x02;  // 0 for the 1 key ... 11 for the = key
    in.scan = uint8_t(n < 10 ? sc::f1 + n : sc::f11 + (n - 10));
    in.ch = 0;
    in.mods &= uint8_t(~tm_alt);
  }
  return in;
}

int utf8_length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// One UTF-8 character at the front of `s`: its length, 0 when it is not one, -1 when more
// bytes are needed.
int utf8_char(std::string_view s, char32_t& cp) {
  uint8_t lead = uint8_t(s[0]);
  int n = utf8_length(lead);
  if (n == 0) return 0;
  if (n == 1) {
    cp = lead;
    return 1;
  }
  cp = lead & (0x7F >> (n + 1));
  for (int i = 1; i < n; ++i) {
    if (size_t(i) >= s.size()) return -1;
    uint8_t b = uint8_t(s[size_t(i)]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  return n;
}

// A character the terminal typed (a code point), with the modifiers held.
TermInput code_point_key(size_t used, char32_t cp, uint8_t mods) {
  if (cp < 0x20 || cp == 0x7F) return control_key(used, uint8_t(cp), mods);
  if (cp < 0x7F) return char_key(used, uint8_t(cp), mods);
  int ch = unicode_to_cp437(cp);
  if (ch < 0) return other(InputKind::ignored, used);
  return char_key(used, uint8_t(ch), mods);
}

// --- Control sequences -----------------------------------------------------------------------

// A parsed CSI sequence: ESC [ marker? parameters final. Parameters are separated by ';',
// their parts by ':'; a missing number is 0.
struct Csi {
  char marker = 0;  // '?', '>', '<' or '=' before the parameters; 0 for none
  char final = 0;
  std::array<std::array<int, 4>, 4> params{};  // [parameter][part]
  std::array<int, 4> parts{};                  // parts given for each parameter
  int count = 0;                               // parameters given
};

// Reads ESC [ ... final from `s`: the length taken, 0 when it is malformed, -1 when it is
// not finished yet.
int parse_csi(std::string_view s, Csi& csi) {
  size_t i = 2;
  if (i < s.size() && (s[i] == '?' || s[i] == '>' || s[i] == '<' || s[i] == '='))
    csi.marker = s[i++];
  size_t param = 0, part = 0;
  bool any = false;
  for (; i < s.size() && i < longest_sequence; ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      any = true;
      if (param < 4 && part < 4) {
        int& p = csi.params[param][part];
        if (p < 10000000) p = p * 10 + (c - '0');
        csi.parts[param] = std::max(csi.parts[param], int(part) + 1);
      }
    } else if (c == ':') {
      ++part;
      if (param < 4 && part < 4) csi.parts[param] = std::max(csi.parts[param], int(part) + 1);
    } else if (c == ';') {
      ++param;
      part = 0;
      any = true;
    } else if (c >= 0x40 && c <= 0x7E) {
      csi.final = c;
      csi.count = any ? int(std::min<size_t>(param + 1, 4)) : 0;
      return int(i + 1);
    } else if (c < 0x20 || c > 0x2F) {  // intermediate bytes 0x20-0x2F: no key uses them
      return 0;
    }
  }
  return i >= longest_sequence ? 0 : -1;
}

// The PC key of a kitty or modifyOtherKeys key code: a Unicode code point for the keys that
// type one, numbers from 57344 up for the others.
struct CodeKey {
  uint8_t scan;
  uint8_t ch;
  uint8_t modifier_bit;  // a tm_ bit for the modifier keys themselves
};

std::optional<CodeKey> functional_key(int code) {
  // clang-format off
  struct Entry { int code; CodeKey key; };
  static constexpr Entry table[] = {
      {57358, {sc::caps_lock, 0, 0}},
      {57399, {0x52, '0', 0}}, {57400, {0x4F, '1', 0}}, {57401, {0x50, '2', 0}},  // keypad
      {57402, {0x51, '3', 0}}, {57403, {0x4B, '4', 0}}, {57404, {0x4C, '5', 0}},  // digits
      {57405, {0x4D, '6', 0}}, {57406, {0x47, '7', 0}}, {57407, {0x48, '8', 0}},
      {57408, {0x49, '9', 0}}, {57409, {0x53, '.', 0}}, {57410, {0x35, '/', 0}},
      {57411, {0x37, '*', 0}}, {57412, {0x4A, '-', 0}}, {57413, {0x4E, '+', 0}},
      {57414, {sc::enter, 13, 0}}, {57415, {0x0D, '=', 0}},
      {57417, {sc::left, 0, 0}}, {57418, {sc::right, 0, 0}}, {57419, {sc::up, 0, 0}},
      {57420, {sc::down, 0, 0}}, {57421, {sc::pgup, 0, 0}}, {57422, {sc::pgdn, 0, 0}},
      {57423, {sc::home, 0, 0}}, {57424, {sc::end, 0, 0}}, {57425, {sc::ins, 0, 0}},
      {57426, {sc::del, 0, 0}},
      {57441, {0x2A, 0, tm_lshift}}, {57442, {0x1D, 0, tm_lctrl}}, {57443, {0x38, 0, tm_lalt}},
      {57447, {0x36, 0, tm_rshift}}, {57448, {0x1D, 0, tm_rctrl}}, {57449, {0x38, 0, tm_ralt}},
  };
  // clang-format on
  for (const Entry& e : table)
    if (e.code == code) return e.key;
  return std::nullopt;
}

template <typename Key, size_t N>
std::optional<uint8_t> look_up(const std::pair<Key, uint8_t> (&table)[N], Key key) {
  for (const auto& [k, scan] : table)
    if (k == key) return scan;
  return std::nullopt;
}

// Keys of the form CSI number ; modifiers ~.
// clang-format off
constexpr std::pair<int, uint8_t> tilde_keys[] = {
    {1, sc::home}, {2, sc::ins}, {3, sc::del}, {4, sc::end}, {5, sc::pgup}, {6, sc::pgdn},
    {7, sc::home}, {8, sc::end},                                  // rxvt's Home and End
    {11, 0x3B}, {12, 0x3C}, {13, 0x3D}, {14, 0x3E}, {15, 0x3F},  // F1-F5 (F1-F4: rxvt)
    {17, 0x40}, {18, 0x41}, {19, 0x42}, {20, 0x43}, {21, sc::f10},  // F6-F10
    {23, sc::f11}, {24, sc::f12},
};
// Keys of the form CSI 1 ; modifiers letter, and SS3 letter.
constexpr std::pair<char, uint8_t> letter_keys[] = {
    {'A', sc::up}, {'B', sc::down}, {'C', sc::right}, {'D', sc::left}, {'H', sc::home},
    {'F', sc::end}, {'P', sc::f1}, {'Q', 0x3C}, {'R', 0x3D}, {'S', 0x3E},
};
// clang-format on

std::optional<uint8_t> tilde_key(int n) {
  return look_up(tilde_keys, n);
}
std::optional<uint8_t> letter_key(char c) {
  return look_up(letter_keys, c);
}

// The key of a kitty report (CSI code[:shifted[:base]] ; mods[:event] ; text u) or of the
// modifyOtherKeys form (CSI 27 ; mods ; code ~).
TermInput code_report(size_t used, int code, int shifted, int base, int mod_param, const Csi& csi,
                      bool kitty) {
  uint8_t mods = modifier_bits(mod_param);
  char32_t text = csi.count >= 3 ? char32_t(csi.params[2][0]) : 0;  // the first code point
  TermInput in;
  if (std::optional<CodeKey> f = functional_key(code)) {
    in = key(used, f->scan, f->ch, mods);
    in.modifier_bit = f->modifier_bit;
  } else if (code >= 57344 && code <= 63743) {
    return other(InputKind::ignored, used);  // other keys of the private range: no PC key
  } else {
    in = code_point_key(used, char32_t(code), mods);
    if (in.kind != InputKind::key) return in;
    bool printable = code > 0x20 && code != 0x7F;
    if (printable) {
      // The scan code is the key's place on a US keyboard (the base layout key when the
      // terminal tells it); the character is the text the layout gives, else the shifted
      // or the plain key code as Shift says.
      int place = base ? base : code;
      std::optional<UsKey> k = place < 0x7F ? us_key_for(uint8_t(place)) : std::nullopt;
      in.scan = k ? k->scan : in.scan;
      in.mods = mods;
      char32_t cp = (mods & tm_shift) && shifted ? char32_t(shifted) : char32_t(code);
      if (text) cp = text;
      int ch = cp < 0x80 ? int(cp) : unicode_to_cp437(cp);
      in.ch = ch > 0 ? uint8_t(ch) : 0;
    }
  }
  if (kitty) {
    in.kitty = true;
    int m = mod_param > 0 ? mod_param - 1 : 0;
    in.caps_lock = m & 64;
    in.host_caps = in.caps_lock && text;
    if (csi.parts[1] >= 2 && csi.params[1][1] == 3) in.kind = InputKind::key_release;
    in.repeat = csi.parts[1] >= 2 && csi.params[1][1] == 2;
  }
  return in;
}

TermInput decode_csi(std::string_view s, bool more_may_come) {
  // The Linux console's F1-F5: ESC [ [ A ... ESC [ [ E.
  if (s.size() >= 3 && s[2] == '[') {
    if (s.size() == 3)
      return more_may_come ? other(InputKind::incomplete, 0) : other(InputKind::ignored, 3);
    char c = s[3];
    if (c >= 'A' && c <= 'E') return key(4, uint8_t(sc::f1 + (c - 'A')), 0, 0);
    return other(InputKind::ignored, 4);
  }
  Csi csi;
  int n = parse_csi(s, csi);
  if (n < 0)
    return more_may_come ? other(InputKind::incomplete, 0) : other(InputKind::ignored, s.size());
  if (n == 0) return other(InputKind::ignored, 2);
  size_t used = size_t(n);
  int p0 = csi.params[0][0], mod_param = csi.count >= 2 ? csi.params[1][0] : 1;
  bool release = csi.parts[1] >= 2 && csi.params[1][1] == 3;
  bool kitty_event = csi.parts[1] >= 2;  // only the kitty protocol gives an event type

  if (csi.marker == '?' && csi.final == 'u') return other(InputKind::kitty_reply, used);
  if (csi.marker) return other(InputKind::report, used);  // device attributes and the like

  TermInput in;
  switch (csi.final) {
    case 'u':
      return function_key_alternative(
          code_report(used, p0, csi.params[0][1], csi.params[0][2], mod_param, csi, true));
    case '~':
      if (p0 == 27 && csi.count >= 3)  // modifyOtherKeys: CSI 27 ; modifiers ; code ~
        return function_key_alternative(
            code_report(used, csi.params[2][0], 0, 0, csi.params[1][0], Csi{}, false));
      if (std::optional<uint8_t> k = tilde_key(p0)) {
        in = key(used, *k, 0, modifier_bits(mod_param));
        break;
      }
      return other(InputKind::ignored, used);
    case '^':  // rxvt: Ctrl with an editing or function key
    case '$':  // rxvt: Shift
    case '@':  // rxvt: Ctrl+Shift
      if (std::optional<uint8_t> k = tilde_key(p0)) {
        uint8_t m = csi.final == '^'   ? tm_lctrl
                    : csi.final == '$' ? tm_lshift
                                       : tm_lctrl | tm_lshift;
        return key(used, *k, 0, m);
      }
      return other(InputKind::ignored, used);
    case 'Z':
      return key(used, sc::tab, 0, uint8_t(modifier_bits(mod_param) | tm_lshift));
    case 'O':
      return other(csi.count == 0 ? InputKind::focus_out : InputKind::ignored, used);
    default:
      if (std::optional<uint8_t> k = letter_key(csi.final)) {
        in = key(used, *k, 0, modifier_bits(mod_param));
        break;
      }
      return other(InputKind::ignored, used);  // focus reports, paste marks, the mouse
  }
  if (kitty_event) {
    in.kitty = true;
    in.caps_lock = (mod_param > 0 ? mod_param - 1 : 0) & 64;
    if (release) in.kind = InputKind::key_release;
    in.repeat = csi.params[1][1] == 2;
  }
  return in;
}

// ESC O letter (cursor and F1-F4 keys in the terminal's application mode, and the keypad),
// with an optional modifier number before the letter.
TermInput decode_ss3(std::string_view s, bool more_may_come) {
  size_t i = 2;
  int mod_param = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 6)
    mod_param = mod_param * 10 + (s[i++] - '0');
  if (i >= s.size())
    return more_may_come ? other(InputKind::incomplete, 0) : key(2, 0x18, 0, tm_lalt | tm_lshift);
  char c = s[i];
  size_t used = i + 1;
  uint8_t mods = modifier_bits(mod_param);
  if (std::optional<uint8_t> k = letter_key(c)) return key(used, *k, 0, mods);
  if (c == 'M') return key(used, sc::enter, 13, mods);
  // The keypad in application mode: ESC O p ... ESC O y are 0 ... 9.
  static constexpr std::string_view keypad = "pqrstuvwxy";
  static constexpr uint8_t keypad_scans[] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                             0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (size_t d = keypad.find(c); d != std::string_view::npos)
    return key(used, keypad_scans[d], uint8_t('0' + d), mods);
  switch (c) {
    case 'j':
      return key(used, 0x37, '*', mods);
    case 'k':
      return key(used, 0x4E, '+', mods);
    case 'm':
      return key(used, 0x4A, '-', mods);
    case 'n':
      return key(used, 0x53, '.', mods);
    case 'o':
      return key(used, 0x35, '/', mods);
    default:
      return other(InputKind::ignored, used);
  }
}

}  // namespace

TermInput decode_terminal_input(std::string_view s, bool more_may_come) {
  uint8_t c = uint8_t(s[0]);
  if (c != esc) {
    char32_t cp = 0;
    int n = utf8_char(s, cp);
    if (n < 0)
      return more_may_come ? other(InputKind::incomplete, 0) : other(InputKind::ignored, s.size());
    if (n == 0) return other(InputKind::ignored, 1);
    return code_point_key(size_t(n), cp, 0);
  }
  if (s.size() == 1)
    return more_may_come ? other(InputKind::incomplete, 0) : key(1, sc::esc, 27, 0);
  uint8_t next = uint8_t(s[1]);
  if (next == '[') {
    if (s.size() == 2 && !more_may_come) return key(2, 0x1A, 0, tm_lalt);  // Alt+[
    return decode_csi(s, more_may_come);
  }
  if (next == 'O') return decode_ss3(s, more_may_come);
  if (next == esc) return key(1, sc::esc, 27, 0);  // Esc twice: the first one on its own
  // Esc before a key: the key with Alt, as terminals send Alt (its "meta sends escape").
  char32_t cp = 0;
  int n = utf8_char(s.substr(1), cp);
  if (n < 0) return more_may_come ? other(InputKind::incomplete, 0) : key(1, sc::esc, 27, 0);
  if (n == 0) return key(1, sc::esc, 27, 0);
  TermInput in = code_point_key(size_t(n) + 1, cp, tm_lalt);
  if (in.kind == InputKind::key && cp >= 0x20) in.ch = 0;  // Alt gives no character
  return function_key_alternative(in);
}

uint8_t held_modifiers(uint8_t held, const TermInput& in) {
  if (in.kind == InputKind::focus_out) return 0;  // what is let go meanwhile is never told
  if (!in.kitty) return held;
  if (in.kind == InputKind::key_release) return uint8_t(held & ~in.modifier_bit);
  if (in.kind != InputKind::key) return held;
  for (uint8_t both : {tm_shift, tm_ctrl, tm_alt}) {
    if (in.modifier_bit & both) continue;  // the key's own side is told by the key itself
    if (!(in.mods & both))
      held &= uint8_t(~both);
    else if (!(held & both))
      held |= uint8_t(in.mods & both & (tm_lshift | tm_lctrl | tm_lalt));
  }
  return uint8_t(held | in.modifier_bit);
}
