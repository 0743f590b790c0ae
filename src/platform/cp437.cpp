// Code page 437 and Unicode: the glyphs of the PC's character ROM as code points.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Every byte as the glyph the VGA shows for it; the control positions are the ROM's
// pictures, not control characters.
constexpr std::array<char32_t, 256> cp437_table = {
    U' ',       // 0x00 shows as a blank cell
    U'\u263A',  // 0x01 ☺
    U'\u263B',  // 0x02 ☻
    U'\u2665',  // 0x03 ♥
    U'\u2666',  // 0x04 ♦
    U'\u2663',  // 0x05 ♣
    U'\u2660',  // 0x06 ♠
    U'\u2022',  // 0x07 •
    U'\u25D8',  // 0x08 ◘
    U'\u25CB',  // 0x09 ○
    U'\u25D9',  // 0x0A ◙
    U'\u2642',  // 0x0B ♂
    U'\u2640',  // 0x0C ♀
    U'\u266A',  // 0x0D ♪
    U'\u266B',  // 0x0E ♫
    U'\u263C',  // 0x0F ☼
    U'\u25BA',  // 0x10 ►
    U'\u25C4',  // 0x11 ◄
    U'\u2195',  // 0x12 ↕
    U'\u203C',  // 0x13 ‼
    U'\u00B6',  // 0x14 ¶
    U'\u00A7',  // 0x15 §
    U'\u25AC',  // 0x16 ▬
    U'\u21A8',  // 0x17 ↨
    U'\u2191',  // 0x18 ↑
    U'\u2193',  // 0x19 ↓
    U'\u2192',  // 0x1A →
    U'\u2190',  // 0x1B ←
    U'\u221F',  // 0x1C ∟
    U'\u2194',  // 0x1D ↔
    U'\u25B2',  // 0x1E ▲
    U'\u25BC',  // 0x1F ▼
    U' ',       // 0x20
    U'!',      U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',',  U'-', U'.', U'/',
    U'0',  // 0x30
    U'1',      U'2', U'3', U'4', U'5', U'6', U'7',  U'8', U'9', U':', U';', U'<',  U'=', U'>', U'?',
    U'@',  // 0x40
    U'A',      U'B', U'C', U'D', U'E', U'F', U'G',  U'H', U'I', U'J', U'K', U'L',  U'M', U'N', U'O',
    U'P',  // 0x50
    U'Q',      U'R', U'S', U'T', U'U', U'V', U'W',  U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`',  // 0x60
    U'a',      U'b', U'c', U'd', U'e', U'f', U'g',  U'h', U'i', U'j', U'k', U'l',  U'm', U'n', U'o',
    U'p',  // 0x70
    U'q',      U'r', U's', U't', U'u', U'v', U'w',  U'x', U'y', U'z', U'{', U'|',  U'}', U'~',
    U'\u2302',  // 0x7F ⌂
    U'\u00C7',  // 0x80 Ç
    U'\u00FC',  // 0x81 ü
    U'\u00E9',  // 0x82 é
    U'\u00E2',  // 0x83 â
    U'\u00E4',  // 0x84 ä
    U'\u00E0',  // 0x85 à
    U'\u00E5',  // 0x86 å
    U'\u00E7',  // 0x87 ç
    U'\u00EA',  // 0x88 ê
    U'\u00EB',  // 0x89 ë
    U'\u00E8',  // 0x8A è
    U'\u00EF',  // 0x8B ï
    U'\u00EE',  // 0x8C î
    U'\u00EC',  // 0x8D ì
    U'\u00C4',  // 0x8E Ä
    U'\u00C5',  // 0x8F Å
    U'\u00C9',  // 0x90 É
    U'\u00E6',  // 0x91 æ
    U'\u00C6',  // 0x92 Æ
    U'\u00F4',  // 0x93 ô
    U'\u00F6',  // 0x94 ö
    U'\u00F2',  // 0x95 ò
    U'\u00FB',  // 0x96 û
    U'\u00F9',  // 0x97 ù
    U'\u00FF',  // 0x98 ÿ
    U'\u00D6',  // 0x99 Ö
    U'\u00DC',  // 0x9A Ü
    U'\u00A2',  // 0x9B ¢
    U'\u00A3',  // 0x9C £
    U'\u00A5',  // 0x9D ¥
    U'\u20A7',  // 0x9E ₧
    U'\u0192',  // 0x9F ƒ
    U'\u00E1',  // 0xA0 á
    U'\u00ED',  // 0xA1 í
    U'\u00F3',  // 0xA2 ó
    U'\u00FA',  // 0xA3 ú
    U'\u00F1',  // 0xA4 ñ
    U'\u00D1',  // 0xA5 Ñ
    U'\u00AA',  // 0xA6 ª
    U'\u00BA',  // 0xA7 º
    U'\u00BF',  // 0xA8 ¿
    U'\u2310',  // 0xA9 ⌐
    U'\u00AC',  // 0xAA ¬
    U'\u00BD',  // 0xAB ½
    U'\u00BC',  // 0xAC ¼
    U'\u00A1',  // 0xAD ¡
    U'\u00AB',  // 0xAE «
    U'\u00BB',  // 0xAF »
    U'\u2591',  // 0xB0 ░ light shade
    U'\u2592',  // 0xB1 ▒ medium shade
    U'\u2593',  // 0xB2 ▓ dark shade
    U'\u2502',  // 0xB3 │
    U'\u2524',  // 0xB4 ┤
    U'\u2561',  // 0xB5 ╡
    U'\u2562',  // 0xB6 ╢
    U'\u2556',  // 0xB7 ╖
    U'\u2555',  // 0xB8 ╕
    U'\u2563',  // 0xB9 ╣
    U'\u2551',  // 0xBA ║
    U'\u2557',  // 0xBB ╗
    U'\u255D',  // 0xBC ╝
    U'\u255C',  // 0xBD ╜
    U'\u255B',  // 0xBE ╛
    U'\u2510',  // 0xBF ┐
    U'\u2514',  // 0xC0 └
    U'\u2534',  // 0xC1 ┴
    U'\u252C',  // 0xC2 ┬
    U'\u251C',  // 0xC3 ├
    U'\u2500',  // 0xC4 ─
    U'\u253C',  // 0xC5 ┼
    U'\u255E',  // 0xC6 ╞
    U'\u255F',  // 0xC7 ╟
    U'\u255A',  // 0xC8 ╚
    U'\u2554',  // 0xC9 ╔
    U'\u2569',  // 0xCA ╩
    U'\u2566',  // 0xCB ╦
    U'\u2560',  // 0xCC ╠
    U'\u2550',  // 0xCD ═
    U'\u256C',  // 0xCE ╬
    U'\u2567',  // 0xCF ╧
    U'\u2568',  // 0xD0 ╨
    U'\u2564',  // 0xD1 ╤
    U'\u2565',  // 0xD2 ╥
    U'\u2559',  // 0xD3 ╙
    U'\u2558',  // 0xD4 ╘
    U'\u2552',  // 0xD5 ╒
    U'\u2553',  // 0xD6 ╓
    U'\u256B',  // 0xD7 ╫
    U'\u256A',  // 0xD8 ╪
    U'\u2518',  // 0xD9 ┘
    U'\u250C',  // 0xDA ┌
    U'\u2588',  // 0xDB █ full block
    U'\u2584',  // 0xDC ▄ lower half
    U'\u258C',  // 0xDD ▌ left half
    U'\u2590',  // 0xDE ▐ right half
    U'\u2580',  // 0xDF ▀ upper half
    U'\u03B1',  // 0xE0 α
    U'\u00DF',  // 0xE1 ß (also serves as beta)
    U'\u0393',  // 0xE2 Γ
    U'\u03C0',  // 0xE3 π
    U'\u03A3',  // 0xE4 Σ
    U'\u03C3',  // 0xE5 σ
    U'\u00B5',  // 0xE6 µ
    U'\u03C4',  // 0xE7 τ
    U'\u03A6',  // 0xE8 Φ
    U'\u0398',  // 0xE9 Θ
    U'\u03A9',  // 0xEA Ω
    U'\u03B4',  // 0xEB δ
    U'\u221E',  // 0xEC ∞
    U'\u03C6',  // 0xED φ
    U'\u03B5',  // 0xEE ε
    U'\u2229',  // 0xEF ∩
    U'\u2261',  // 0xF0 ≡
    U'\u00B1',  // 0xF1 ±
    U'\u2265',  // 0xF2 ≥
    U'\u2264',  // 0xF3 ≤
    U'\u2320',  // 0xF4 ⌠
    U'\u2321',  // 0xF5 ⌡
    U'\u00F7',  // 0xF6 ÷
    U'\u2248',  // 0xF7 ≈
    U'\u00B0',  // 0xF8 °
    U'\u2219',  // 0xF9 ∙
    U'\u00B7',  // 0xFA ·
    U'\u221A',  // 0xFB √ (used as a check mark)
    U'\u207F',  // 0xFC ⁿ
    U'\u00B2',  // 0xFD ²
    U'\u25A0',  // 0xFE ■
    U'\u00A0',  // 0xFF no-break space
};

// Look-alikes that text written elsewhere uses for the same glyph.
constexpr std::pair<char32_t, uint8_t> cp437_aliases[] = {
    {U'\u03B2', 0xE1},  // β drawn as ß
    {U'\u2211', 0xE4},  // ∑ n-ary sum
    {U'\u03BC', 0xE6},  // μ Greek mu
    {U'\u2126', 0xEA},  // Ω ohm sign
    {U'\u03D5', 0xED},  // ϕ phi symbol
    {U'\u2205', 0xED},  // ∅ empty set
    {U'\u2208', 0xEE},  // ∈ element of
    {U'\u2713', 0xFB},  // ✓ check mark
};

struct ReverseTable {
  // Every byte but 0x00, whose blank is the space's.
  std::array<std::pair<char32_t, uint8_t>, 255 + std::size(cp437_aliases)> entries{};
  ReverseTable() {
    size_t n = 0;
    for (int b = 0x01; b < 0x100; ++b) entries[n++] = {cp437_table[b], uint8_t(b)};
    for (const auto& alias : cp437_aliases) entries[n++] = alias;
    std::sort(entries.begin(), entries.end());
  }
};

}  // namespace

char32_t cp437_to_unicode(uint8_t ch) {
  return cp437_table[ch];
}

int unicode_to_cp437(char32_t cp) {
  if (cp < 0x20) return int(cp);  // control characters are the caller's to interpret
  static const ReverseTable reverse;
  auto it = std::lower_bound(reverse.entries.begin(), reverse.entries.end(),
                             std::pair<char32_t, uint8_t>{cp, 0});
  if (it == reverse.entries.end() || it->first != cp) return -1;
  return it->second;
}

std::string cp437_to_utf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    uint8_t b = uint8_t(c);
    if (b == '\t' || b == '\n' || b == '\f' || b == '\r')
      out += c;  // kept as layout, so that printed text keeps its lines
    else
      append_utf8(out, cp437_to_unicode(b));
  }
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

uint8_t cp437_capital(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return uint8_t(ch - 'a' + 'A');
  static constexpr uint8_t pairs[][2] = {{0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x86, 0x8F},
                                         {0x91, 0x92}, {0x82, 0x90}, {0x87, 0x80}, {0xA4, 0xA5}};
  for (const auto& p : pairs)
    if (ch == p[0]) return p[1];
  return ch;
}
