/*
 * Checks how key presses become the 16-bit words the program reads, from plain lookups up to the
 * whole machine. A table of scan codes, characters and shift flags is run through bios_key_word,
 * the US layout is tested in both directions, and the key names used in scripts are mapped to scan
 * codes. The last test presses keys on an emulated machine, where the Caps Lock of the host and
 * that of the machine also count, and reads the words back from its buffer.
 */
#include "platform/keymap.h"

#include <gtest/gtest.h>

#include "fake_frontend.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t shift = hw::kf_left_shift, ctrl = hw::kf_ctrl, alt = hw::kf_alt;

// One call of bios_key_word and the word expected from it. A plain key has its scan code in the
// high byte and its character in the low one, so 0x1E with 'a' (0x61) gives 0x1E61, and Ctrl turns
// that letter into its control code, 0x1E01. Some combinations replace the scan code too: F1 goes
// from 0x3B00 to 0x5400 with Shift.
struct WordCase {
  const char* what;
  // ch is 0 where the press brings no character, as for F1 or Alt+A; the word then has to come
  // from the scan code and the flags.
  uint8_t scan, ch, flags;
  // A word of 0 means that the press gives none, as for Shift pressed alone or Ctrl+1.
  uint16_t word;
};

// The words of int 16h function 0 for the keys the program reads, and the combinations
// around them.
const WordCase word_cases[] = {
    {"F1", 0x3B, 0, 0, 0x3B00},
    {"F10", 0x44, 0, 0, 0x4400},
    {"Shift+F1", 0x3B, 0, shift, 0x5400},
    {"Shift+F10", 0x44, 0, hw::kf_right_shift, 0x5D00},
    {"Ctrl+F1", 0x3B, 0, ctrl, 0x5E00},
    {"Ctrl+F10", 0x44, 0, ctrl, 0x6700},
    {"Alt+F1", 0x3B, 0, alt, 0x6800},
    {"Alt+F10", 0x44, 0, alt, 0x7100},
    {"Ctrl+Alt+F1 (Alt wins)", 0x3B, 0, ctrl | alt, 0x6800},
    {"F11", 0x57, 0, 0, 0x8500},
    {"F12", 0x58, 0, 0, 0x8600},
    {"Shift+F11", 0x57, 0, shift, 0x8700},
    {"Shift+F12", 0x58, 0, shift, 0x8800},
    {"Ctrl+F11", 0x57, 0, ctrl, 0x8900},
    {"Ctrl+F12", 0x58, 0, ctrl, 0x8A00},
    {"Alt+F11", 0x57, 0, alt, 0x8B00},
    {"Alt+F12", 0x58, 0, alt, 0x8C00},
    {"Up", 0x48, 0, 0, 0x4800},
    {"Down", 0x50, 0, 0, 0x5000},
    {"Left", 0x4B, 0, 0, 0x4B00},
    {"Right", 0x4D, 0, 0, 0x4D00},
    {"Home", 0x47, 0, 0, 0x4700},
    {"End", 0x4F, 0, 0, 0x4F00},
    {"PgUp", 0x49, 0, 0, 0x4900},
    {"PgDn", 0x51, 0, 0, 0x5100},
    {"Ins", 0x52, 0, 0, 0x5200},
    {"Del", 0x53, 0, 0, 0x5300},
    {"Shift+Up", 0x48, 0, shift, 0x4800},
    {"Ctrl+Left", 0x4B, 0, ctrl, 0x7300},
    {"Ctrl+Right", 0x4D, 0, ctrl, 0x7400},
    {"Ctrl+End", 0x4F, 0, ctrl, 0x7500},
    {"Ctrl+PgDn", 0x51, 0, ctrl, 0x7600},
    {"Ctrl+Home", 0x47, 0, ctrl, 0x7700},
    {"Ctrl+PgUp", 0x49, 0, ctrl, 0x8400},
    {"Ctrl+Up", 0x48, 0, ctrl, 0x8D00},
    {"Ctrl+Down", 0x50, 0, ctrl, 0x9100},
    {"Alt+Home", 0x47, 0, alt, 0x9700},
    {"keypad 7 with Num Lock", 0x47, '7', 0, 0x4737},
    {"keypad . with Num Lock", 0x53, '.', 0, 0x532E},
    {"keypad *", 0x37, '*', 0, 0x372A},
    {"keypad -", 0x4A, '-', 0, 0x4A2D},
    {"keypad +", 0x4E, '+', 0, 0x4E2B},
    {"Esc", 0x01, 27, 0, 0x011B},
    {"Shift+Esc", 0x01, 27, shift, 0x011B},
    {"Ctrl+Esc", 0x01, 0, ctrl, 0x011B},
    {"Alt+Esc", 0x01, 0, alt, 0x0100},
    {"Enter", 0x1C, 13, 0, 0x1C0D},
    {"Shift+Enter", 0x1C, 13, shift, 0x1C0D},
    {"Ctrl+Enter", 0x1C, 0, ctrl, 0x1C0A},
    {"Backspace", 0x0E, 8, 0, 0x0E08},
    {"Ctrl+Backspace", 0x0E, 0, ctrl, 0x0E7F},
    {"Tab", 0x0F, 9, 0, 0x0F09},
    {"Shift+Tab", 0x0F, 0, shift, 0x0F00},
    {"Space", 0x39, ' ', 0, 0x3920},
    {"Shift+Space", 0x39, ' ', shift, 0x3920},
    {"Ctrl+Space", 0x39, 0, ctrl, 0x3920},
    {"Alt+Space", 0x39, 0, alt, 0x3920},
    {"a", 0x1E, 'a', 0, 0x1E61},
    {"Shift+a", 0x1E, 'A', shift, 0x1E41},
    {"1", 0x02, '1', 0, 0x0231},
    {"Shift+1", 0x02, '!', shift, 0x0221},
    {";", 0x27, ';', 0, 0x273B},
    {"a character of another layout", 0x1A, 0x81, 0, 0x1A81},
    {"Ctrl+A", 0x1E, 'a', ctrl, 0x1E01},
    {"Ctrl+Shift+A", 0x1E, 'A', ctrl | shift, 0x1E01},
    {"Ctrl+Z", 0x2C, 'z', ctrl, 0x2C1A},
    {"Ctrl+A without a character: the US letter", 0x1E, 0, ctrl, 0x1E01},
    {"Ctrl+A where the layout puts A on the Q key", 0x10, 'a', ctrl, 0x1001},
    {"Ctrl+[", 0x1A, '[', ctrl, 0x1A1B},
    {"Ctrl+\\", 0x2B, '\\', ctrl, 0x2B1C},
    {"Ctrl+]", 0x1B, ']', ctrl, 0x1B1D},
    {"Ctrl+2", 0x03, '2', ctrl, 0x0300},
    {"Ctrl+6", 0x07, '6', ctrl, 0x071E},
    {"Ctrl+-", 0x0C, '-', ctrl, 0x0C1F},
    {"Ctrl+1 has no code", 0x02, '1', ctrl, 0},
    {"Alt+A", 0x1E, 0, alt, 0x1E00},
    {"Alt+Z", 0x2C, 0, alt, 0x2C00},
    {"Alt+Shift+A", 0x1E, 0, alt | shift, 0x1E00},
    {"Alt+1", 0x02, 0, alt, 0x7800},
    {"Alt+9", 0x0A, 0, alt, 0x8000},
    {"Alt+0", 0x0B, 0, alt, 0x8100},
    {"Alt+-", 0x0C, 0, alt, 0x8200},
    {"Alt+=", 0x0D, 0, alt, 0x8300},
    {"Alt+Backspace", 0x0E, 0, alt, 0x0E00},
    {"left Shift alone gives no word", 0x2A, 0, shift, 0},
    {"Caps Lock alone gives no word", 0x3A, 0, 0, 0},
};

TEST(BiosKeyWord, GivesTheWordOfEveryKeyAndShiftState) {
  // EXPECT lets the table run on after a mismatch, and the label in `what` names the row that
  // failed.
  for (const WordCase& c : word_cases)
    EXPECT_EQ(bios_key_word(c.scan, c.ch, c.flags), c.word) << c.what;
}

TEST(UsLayout, EveryPrintableCharacterHasItsKeyAndBack) {
  for (int ch = ' '; ch < 0x7F; ++ch) {
    auto key = us_key_for(uint8_t(ch));
    // The key is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(key.has_value()) << char(ch);
    // The way back must agree: '!' is found as scan code 0x02 with Shift, and that pair has to
    // give '!' again.
    EXPECT_EQ(us_char(key->scan, key->shift), ch) << char(ch);
  }
}

TEST(UsLayout, KnowsTheKeysOfTheTypingRows) {
  struct Case {
    uint8_t ch, scan;
    bool shift;
  } cases[] = {
      {'a', 0x1E, false},  {'A', 0x1E, true},   {'q', 0x10, false}, {'m', 0x32, false},
      {'1', 0x02, false},  {'!', 0x02, true},   {'0', 0x0B, false}, {')', 0x0B, true},
      {' ', 0x39, false},  {'`', 0x29, false},  {'~', 0x29, true},  {'\\', 0x2B, false},
      {'/', 0x35, false},  {'?', 0x35, true},   {'"', 0x28, true},  {'\r', 0x1C, false},
      {'\t', 0x0F, false}, {'\b', 0x0E, false}, {27, 0x01, false},
  };
  for (const Case& c : cases) {
    auto key = us_key_for(c.ch);
    ASSERT_TRUE(key.has_value()) << int(c.ch);
    EXPECT_EQ(key->scan, c.scan) << int(c.ch);
    EXPECT_EQ(key->shift, c.shift) << int(c.ch);
  }
  EXPECT_FALSE(us_key_for(0x84).has_value());  // a character no US key types
  // 0 is what us_char returns for "no character", so it must not lead to a key either.
  EXPECT_FALSE(us_key_for(0).has_value());
  EXPECT_EQ(us_char(0x3B, false), 0);  // F1 types nothing
  // The largest value a scan code byte can hold has no key; the lookup has to answer 0 there as
  // well.
  EXPECT_EQ(us_char(0xFF, true), 0);
}

TEST(ScriptKeyNames, NameTheirKeys) {
  struct Case {
    const char* name;
    uint8_t scan;
  } cases[] = {
      {"Space", 0x39}, {"Enter", 0x1C}, {"Esc", 0x01},  {"Tab", 0x0F},   {"Backspace", 0x0E},
      {"F1", 0x3B},    {"F5", 0x3F},    {"F10", 0x44},  {"F11", 0x57},   {"F12", 0x58},
      {"Up", 0x48},    {"Down", 0x50},  {"Left", 0x4B}, {"Right", 0x4D}, {"Home", 0x47},
      {"End", 0x4F},   {"PgUp", 0x49},  {"PgDn", 0x51}, {"Ins", 0x52},   {"Del", 0x53},
      {"enter", 0x1C}, {"PGDN", 0x51},
  };
  // Case does not matter in a name: "enter" and "PGDN" find the same keys as "Enter" and "PgDn".
  for (const Case& c : cases) EXPECT_EQ(scan_for_name(c.name), c.scan) << c.name;
  // Near misses must be refused: single characters, function keys outside F1 to F12, a leading
  // zero as in "F01", and extra text after a valid name as in "Enterx".
  for (const char* not_a_name : {"a", "A", ";", " ", "", "F0", "F13", "F01", "Ctrl+X", "Enterx"})
    EXPECT_FALSE(scan_for_name(not_a_name).has_value()) << '"' << not_a_name << '"';
}

// The whole path of a key press: the character the host's layout gave, the host's Caps
// Lock, the machine's shift state and Caps Lock.
class KeyPress : public ::testing::Test {
 protected:
  FakeFrontEnd fe;
  void SetUp() override { start_machine(&fe); }
};

TEST_F(KeyPress, FormsTheWordFromTheMachinesShiftState) {
  struct Case {
    const char* what;
    uint8_t scan, ch;
    // The two locks are kept apart because ch already carries the effect of the host's lock, while
    // the word must follow the machine's.
    bool host_caps, machine_caps;
    uint8_t flags;
    uint16_t word;
  } cases[] = {
      {"a", 0x1E, 'a', false, false, 0, 0x1E61},
      {"Shift+a", 0x1E, 'A', false, false, shift, 0x1E41},
      {"a, the machine's Caps Lock on", 0x1E, 'a', false, true, 0, 0x1E41},
      {"A from the host's Caps Lock, the machine's off", 0x1E, 'A', true, false, 0, 0x1E61},
      {"Shift+a with both Caps Locks on", 0x1E, 'a', true, true, shift, 0x1E61},
      {"Shift+a, only the machine's Caps Lock on", 0x1E, 'A', false, true, shift, 0x1E61},
      {"Caps Lock leaves digits alone", 0x02, '1', false, true, 0, 0x0231},
      {"Caps Lock leaves punctuation alone", 0x27, ';', false, true, 0, 0x273B},
      {"Ctrl+C is the neutral key", 0x2E, 'c', false, false, ctrl, hw::neutral_key},
      {"Ctrl+Shift+C too", 0x2E, 'C', false, false, ctrl | shift, hw::neutral_key},
      {"Ctrl+V is not", 0x2F, 'v', false, false, ctrl, 0x2F16},
      {"Ctrl+Left", 0x4B, 0, false, false, ctrl, 0x7300},
      {"F1", 0x3B, 0, false, true, 0, 0x3B00},
      {"Esc", 0x01, 27, false, false, 0, 0x011B},
  };
  for (const Case& c : cases) {
    // Shift state and Caps Lock are set before the press, since the word depends on them. With
    // Shift and both locks on, the host delivers 'a'; taking out its lock gives 'A', and applying
    // the machine's gives 'a' again, hence 0x1E61.
    machine_set_modifiers(c.flags, 0);
    machine_set_caps_lock(c.machine_caps);
    machine_key_press(c.scan, c.ch, c.host_caps);
    // Without a queued word there is nothing to read, so the test stops here and names the case.
    ASSERT_TRUE(key_ready()) << c.what;
    EXPECT_EQ(read_key(), c.word) << c.what;
    // One press gives exactly one word; a second one left in the buffer would also be read as the
    // result of the next case.
    EXPECT_FALSE(key_ready()) << c.what;
  }
}

}  // namespace
