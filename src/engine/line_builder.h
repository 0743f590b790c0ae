// Cutting a text into the lines of the exercise window: words refilled to the width, two
// spaces after the end of a sentence, the paragraph mark ending a line.
#pragma once

inline constexpr char enter_arrow = 0x11;             // a line end without word wrap
inline constexpr unsigned char text_end_mark = 0xAD;  // after the line end of a text's last line

// The character that ends every line: a line feed with word wrap, else the arrow.
char line_end_char();

// Sets the builder to start again at the beginning of the next text it is given.
void restart_line_builder();

// The next line of `text`, at most `width` characters and its line end (and the end mark
// on the last line), or null once the text is used up. Adds the line's characters to
// target_chars, not counting the end mark.
const char* build_line(const char* text, int width);
