// Choosing the next text of the loaded exercise file.
#pragma once

// A text of text_table (never empty: an empty one comes back as the exercise window's
// no_text). The first
// picks of a cycle are random among the texts not yet taken, the later ones go in file
// order, and the last text of a cycle is left for a random pick of the next cycle.
const char* pick_text(int count);
