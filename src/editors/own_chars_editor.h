// The character list editor of "Choose Your Own...": the user types the characters a
// drill should use, at least 10 of those the keyboard picture has.
#pragma once

// Results of edit_own_chars.
inline constexpr int own_chars_accepted = 1;  // F10 with at least 10 characters
inline constexpr int own_chars_kept = -1;     // Esc with a list left
inline constexpr int own_chars_empty = -2;    // Esc with an empty list

// Edits own_chars in its window; on acceptance the list is sorted into the four groups.
int edit_own_chars();
// Rebuilds own_letters, own_numbers, own_symbols and own_capitals from own_chars: each
// character goes to the first group whose master list holds it.
void sort_own_chars();
void clear_own_lists();
