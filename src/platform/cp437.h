// Code page 437 and Unicode.
#pragma once
#include <cstdint>
#include <string>

char32_t cp437_to_unicode(uint8_t ch);  // every byte, control positions as their glyphs
int unicode_to_cp437(char32_t cp);      // -1 when code page 437 has no such character
std::string cp437_to_utf8(const std::string& text);  // control bytes 0x0A, 0x0D, 0x09, 0x0C kept
void append_utf8(std::string& out, char32_t cp);
