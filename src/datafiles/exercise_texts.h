// The texts of an exercise file: the file's buffer cut at its "@TEXT@" separators.
#pragma once
#include <cstdint>

#include "state/exercise_texts_state.h"

inline constexpr char paragraph_mark = 0x14;  // ends a line where it stands

// Cuts `buffer` in place into its texts and enters them in text_table: each text follows a
// separator (and one line feed after it); what stands before the first separator is not
// used, a buffer without one is a single text, and a 65th separator ends the 64th text.
// Returns the number of texts, also left in text_count; starts a new picking cycle.
int split_texts(char* buffer);

// The picking cycle: text `index` is taken and counted as picked; or the cycle starts over
// with no text taken.
void take_text(int index);
void start_text_cycle();
