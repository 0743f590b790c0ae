// keystrelle --practice: the practice of the keys the learner misses, made from the key
// record as keystrelle-report --practice makes it, chosen as the own text before the menus.
#pragma once
#include <string>

#include "report/practice.h"

// Writes PRACTICE.TXT in the data folder from the key record and makes it the selection of
// "Type YOUR Own Text...", so that F10 types it. Without a key record, or when the file
// cannot be written, the error box says why and what to do, and the selection stays
// (false).
bool start_practice();

// The characters the loaded layout types, when it has letters of its own; the ASCII
// characters, as on the US keyboard, for the layouts without.
practice_alphabet layout_alphabet();

// The name under which the own-text field takes `path`: the path itself or, when that is
// too long for the field, the same file relative to the current folder; empty when neither
// fits in `field_size` - 1 characters.
std::string own_text_name_for(const std::string& path, size_t field_size);
