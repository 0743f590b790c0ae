// The letter groups of a layout: the home keys and the seven groups that ADD MORE LETTERS
// adds to them, as the keys of the same rows and fingers on that keyboard.
//
// The layout file carries them in master_letters and letter_groups: master_letters begins
// with the eight home keys and the space bar, and then holds the groups one after another;
// letter_groups[i] (i < 7) is the number of characters of group i, and the other nine bytes
// are 0. A layout whose letter_groups are all 0 (the US keyboard, and every layout file
// written before the field had a use) keeps the program's own groups for the US keyboard.
#pragma once
#include <string>
#include <vector>

#include "keyboard/layout.h"

inline constexpr int letter_group_count = 7;
inline constexpr int home_key_count = 8;
// Columns of a submenu label, and the words that follow the group holding the Enter key.
inline constexpr int group_label_width = 24;
inline constexpr const char* enter_key_words = "   ( + Enter Key)";

struct letter_groups {
  std::string home;                 // the eight home keys, left to right
  std::vector<std::string> groups;  // seven groups; a line feed stands for the Enter key
};

// True when the layout carries letter groups of its own.
bool layout_has_letter_groups(const layout_header& header);
// The groups the layout carries (empty when it carries none).
letter_groups layout_letter_groups(const layout_header& header);

// Empty when the layout's groups are usable, else a short line saying why not: all seven
// are given or none, they lie inside master_letters, each holds a letter and fits its
// label, every capital of their letters has a key, and the drill lists they make fit the
// settings record.
std::string check_letter_groups(const layout_header& header);

// A group's characters as a label names them: "  e i   ( + Enter Key)", "  A S D F J K L".
std::string group_label_text(const std::string& group);
// The capitals of a group's letters ("ei\n" -> "EI", "asdfjkl;" -> "ASDFJKL").
std::string group_capitals(const std::string& group);

// `text` with every naming of the US home keys ("a s d f", "J K L ;", "asdf jkl;"...) put
// in the eight keys of `home`, each naming in as many characters as before.
void name_home_keys(std::string& text, const std::string& home);
// The same in `length` bytes at `text`, with the loaded layout's home keys when it carries
// groups of its own.
void name_layout_home_keys(char* text, size_t length);
// The same in the message table's texts, each keeping its offset.
void name_message_home_keys();
