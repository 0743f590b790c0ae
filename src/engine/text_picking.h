// Choosing the next text of the loaded exercise file.
#pragma once

// Holds "<no text [%d]>\n\n" for a text that turned out to be empty.
inline constexpr int no_text_size = 32;
extern char no_text_buffer[no_text_size];

// A text of text_table (never empty: an empty one comes back as no_text_buffer). The first
// picks of a cycle are random among the texts not yet taken, the later ones go in file
// order, and the last text of a cycle is left for a random pick of the next cycle.
char* pick_text(int count);
