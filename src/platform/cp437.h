// Code page 437 and Unicode.
#pragma once
#include <cstdint>
#include <string>

char32_t cp437_to_unicode(uint8_t ch);  // every byte, control positions as their glyphs
int unicode_to_cp437(char32_t cp);      // -1 when code page 437 has no such character
std::string cp437_to_utf8(const std::string& text);  // control bytes 0x0A, 0x0D, 0x09, 0x0C kept
void append_utf8(std::string& out, char32_t cp);

// The capital of a small letter (a-z, and the accented letters whose capital code page 437
// also has: ä ö ü å æ é ç ñ); any other character as it is.
uint8_t cp437_capital(uint8_t ch);
// True for a small letter that cp437_capital turns into a capital.
inline bool cp437_has_capital(uint8_t ch) {
  return cp437_capital(ch) != ch;
}
