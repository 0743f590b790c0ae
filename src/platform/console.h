// Standard output as under DOS: text printed goes to the text screen at the cursor, in
// the current text colour, with line feed, carriage return, tab and bell handled and the
// screen scrolling at the bottom.
#pragma once
#include <cstdarg>

int con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int con_vprintf(const char* format, va_list args);
void con_puts(const char* text);  // without an added line feed
