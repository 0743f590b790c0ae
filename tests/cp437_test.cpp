// Code page 437 and Unicode: the glyph table, the way back, and UTF-8 output.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The loop starts at 0x01 because byte 0x00 shows as a blank and shares U+0020 with byte 0x20, so
// it could not come back. The set proves the other 255 bytes have distinct code points, without
// which the way back could not be exact.
TEST(Cp437, EveryByteFromOneUpComesBack) {
  std::set<char32_t> seen;
  for (int b = 0x01; b <= 0xFF; ++b) {
    char32_t cp = cp437_to_unicode(uint8_t(b));
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " shares its code point";
    EXPECT_EQ(unicode_to_cp437(cp), b) << "byte " << b;
  }
}

TEST(Cp437, Glyphs) {
  struct Glyph {
    uint8_t byte;
    char32_t cp;
  };
  static constexpr Glyph glyphs[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x10, U'\u25BA'}, {0x11, U'\u25C4'}, {0x18, U'\u2191'},
      {0x19, U'\u2193'}, {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x1E, U'\u25B2'}, {0x1F, U'\u25BC'},
      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x82, U'\u00E9'}, {0x9E, U'\u20A7'},
      {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
      {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xFB, U'\u221A'},
      {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'}};
  // The byte is widened to int so that a failure prints its number and not a raw character.
  for (const Glyph& g : glyphs) EXPECT_EQ(cp437_to_unicode(g.byte), g.cp) << int(g.byte);
}

TEST(Cp437, TheWayBack) {
  EXPECT_EQ(unicode_to_cp437(U' '), 0x20);  // not 0x00, which also shows blank
  EXPECT_EQ(unicode_to_cp437(U'\0'), 0x00);
  EXPECT_EQ(unicode_to_cp437(U'\n'), 0x0A);  // controls are the byte itself
  EXPECT_EQ(unicode_to_cp437(U'\x1b'), 0x1B);
  EXPECT_EQ(unicode_to_cp437(U'\u03B2'), 0xE1);  // β drawn as ß
  EXPECT_EQ(unicode_to_cp437(U'\u2713'), 0xFB);  // ✓ as the √ check mark
  EXPECT_EQ(unicode_to_cp437(U'\u20AC'), -1);    // €
  EXPECT_EQ(unicode_to_cp437(U'\u4E00'), -1);
  EXPECT_EQ(unicode_to_cp437(U'\U0001F600'), -1);
}

TEST(Cp437, Utf8KeepsLayoutControls) {
  // Byte 0x0B is not among the controls that pass through: it turns into its glyph, as 0x01 does,
  // while line feed, tab, carriage return and form feed stay themselves.
  EXPECT_EQ(cp437_to_utf8("\xC9\xCD\xBB\n\t\r\f\x01\x0B A\x82"),
            "\u2554\u2550\u2557\n\t\r\f\u263A\u2642 A\u00E9");
  // The length is given because a plain "\0" literal would be taken as an empty string.
  EXPECT_EQ(cp437_to_utf8(std::string("\0", 1)), " ");
}

TEST(Cp437, AppendUtf8) {
  std::string s;
  append_utf8(s, U'a');
  append_utf8(s, U'\u00E9');
  append_utf8(s, U'\u2554');
  append_utf8(s, U'\U0001F600');
  // The four characters need one, two, three and four bytes. For U+00E9 the top two bits give 0xC0
  // + 3 = 0xC3 and the low six give 0x80 + 0x29 = 0xA9.
  EXPECT_EQ(s, "a\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80");
  s.clear();
  append_utf8(s, char32_t(0xD800));    // a lone surrogate
  append_utf8(s, char32_t(0x110000));  // beyond Unicode
  // Each invalid value adds one replacement character of its own; it is neither dropped nor
  // encoded as it stands.
  EXPECT_EQ(s, "\uFFFD\uFFFD");
}

}  // namespace
