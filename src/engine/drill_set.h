// The drill's characters: the list of every character that has a key, the set a drill picks
// from, and copying the layout's master lists into the drill lists.
#pragma once
#include <cstddef>
#include <string>

// The four master lists of the keyboard layout joined (40 bytes each, NUL included); built
// once at start-up. The Enter key stands in it as a line feed, or as 0x11 while the
// character-list editor is open.
inline constexpr int typable_chars_size = 160;
extern char typable_chars[typable_chars_size];

// Joins the layout's letters (Enter as a line feed), numbers, symbols and capitals into
// typable_chars, and turns the first "~" of the master symbols into "." for good. 0.
int build_typable_chars();

// The characters a drill picks from: the letters, numbers, symbols and capitals lists
// joined, duplicates kept (a character in two lists is picked twice as often).
extern std::string drill_set;
// The letters as the drill uses them: in capitals while "KAPS FOR KIDS" is on. The drill
// screen shows this list.
inline constexpr size_t drill_work_size = 32;
extern char drill_work_letters[drill_work_size];

// Builds drill_set from the settings record and sets the run's target count to drill_count.
// 0.
int compose_drill_set();

// True when at least one character of drill_set has a key on the picture: a drill with
// nothing to prompt cannot start.
bool drill_set_can_start();

// Copies a master list of the layout into a drill list of `field_size` bytes, NUL-filled;
// a master list longer than the field holds is cut to fit.
void copy_master_list(char* field, size_t field_size, const char* master);
