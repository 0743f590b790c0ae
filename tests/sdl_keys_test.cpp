/*
 * Checks the translation of SDL scan codes to PC scan codes in two ways. A table compares named
 * keys one by one, including codes that have no translation and codes outside the range, which
 * must give 0. Two loops then cover the letters and digits by passing the translated code on to
 * us_char and comparing the character it types, so they also depend on the keymap being right.
 */
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform/keymap.h"

namespace {

// SDL scan codes are USB usage numbers; the test names them by those numbers so that it
// needs no SDL header.
struct Case {
  // Only a label for the failure message.
  const char* key;
  // Signed, so that a code below the table can be tried too.
  int usb;
  // 0 where no PC code is expected.
  uint8_t pc;
};

// Several keys may share one PC code: '/' and keypad '/' both give 0x35, and either Ctrl gives
// 0x1D.
const Case cases[] = {
    {"Return", 40, 0x1C},
    {"Escape", 41, 0x01},
    {"Backspace", 42, 0x0E},
    {"Tab", 43, 0x0F},
    {"Space", 44, 0x39},
    {"Minus", 45, 0x0C},
    {"Equals", 46, 0x0D},
    {"[", 47, 0x1A},
    {"]", 48, 0x1B},
    {"\\", 49, 0x2B},
    {"non-US #", 50, 0x2B},
    {";", 51, 0x27},
    {"'", 52, 0x28},
    {"`", 53, 0x29},
    {",", 54, 0x33},
    {".", 55, 0x34},
    {"/", 56, 0x35},
    {"Caps Lock", 57, 0x3A},
    {"F1", 58, 0x3B},
    {"F2", 59, 0x3C},
    {"F9", 66, 0x43},
    {"F10", 67, 0x44},
    {"F11", 68, 0x57},
    {"F12", 69, 0x58},
    {"Insert", 73, 0x52},
    {"Home", 74, 0x47},
    {"Page Up", 75, 0x49},
    {"Delete", 76, 0x53},
    {"End", 77, 0x4F},
    {"Page Down", 78, 0x51},
    {"Right", 79, 0x4D},
    {"Left", 80, 0x4B},
    {"Down", 81, 0x50},
    {"Up", 82, 0x48},
    {"Num Lock", 83, 0x45},
    {"keypad /", 84, 0x35},
    {"keypad *", 85, 0x37},
    {"keypad -", 86, 0x4A},
    {"keypad +", 87, 0x4E},
    {"keypad Enter", 88, 0x1C},
    {"keypad 1", 89, 0x4F},
    {"keypad 2", 90, 0x50},
    {"keypad 3", 91, 0x51},
    {"keypad 4", 92, 0x4B},
    {"keypad 5", 93, 0x4C},
    {"keypad 6", 94, 0x4D},
    {"keypad 7", 95, 0x47},
    {"keypad 8", 96, 0x48},
    {"keypad 9", 97, 0x49},
    {"keypad 0", 98, 0x52},
    {"keypad .", 99, 0x53},
    {"non-US \\", 100, 0x56},
    {"left Ctrl", 224, 0x1D},
    {"left Shift", 225, 0x2A},
    {"left Alt", 226, 0x38},
    {"right Ctrl", 228, 0x1D},
    {"right Shift", 229, 0x36},
    {"right Alt", 230, 0x38},
    {"Print Screen", 70, 0},
    {"Pause", 72, 0},
    {"left GUI", 227, 0},
    {"unknown", 0, 0},
    {"below the table", -1, 0},
    {"beyond the table", 100000, 0},
};

TEST(SdlKeys, TranslateToSetOneMakeCodes) {
  for (const Case& c : cases) EXPECT_EQ(sdl_scancode_to_pc(c.usb), c.pc) << c.key;
}

// Letters are usages 4-29 in alphabetical order, digits 30-39 from 1 to 0: each lands on
// the PC key that types it on a US keyboard.
TEST(SdlKeys, LettersAndDigitsLandOnTheirUsKeys) {
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(us_char(sdl_scancode_to_pc(4 + i), false), 'a' + i) << char('a' + i);
  // Usage 30 is the '1' key, so the expected characters start at '1' and the '0' comes last, at
  // usage 39.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(us_char(sdl_scancode_to_pc(30 + i), false), "1234567890"[i]) << i;
}

}  // namespace
