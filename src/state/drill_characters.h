// The characters of the drills: every character that has a key, the set a drill picks from
// and the letters the drill screen shows.
#pragma once
#include <cstddef>
#include <string>

inline constexpr int typable_chars_size = 160 + 128;
inline constexpr size_t drill_work_size = 32;
// The Enter key as the character lists (the layout's master lists and the settings' own
// characters) hold it.
inline constexpr char enter_in_lists = 0x11;

struct drill_characters {
  // The four master lists of the keyboard layout joined (40 bytes each, NUL included), then
  // the characters 128 to 255 a keyboard of another country has keys for that no list holds;
  // built once at start-up. The Enter key stands in it as a line feed.
  char typable_chars[typable_chars_size] = {};
  // The characters a drill picks from: the letters, numbers, symbols and capitals lists
  // joined, duplicates kept (a character in two lists is picked twice as often).
  std::string drill_set;
  // The letters as the drill uses them: in capitals while "KAPS FOR KIDS" is on. The drill
  // screen shows this list.
  char drill_work_letters[drill_work_size] = {};
  // Compared whole by the tests of the reset.
  bool operator==(const drill_characters&) const = default;
};
extern drill_characters drill_chars;  // written by src/engine alone
