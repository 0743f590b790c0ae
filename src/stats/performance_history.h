// The performance history: the saved runs as a list of lines that the user scrolls through
// and can print, reached from the exit prompt and from the statistics screen.
#pragma once
#include <string>

#include "stats/history_file.h"

// The whole screen. On return menu_key is scan::f10 after Esc or F10, or scan::f1-f5 after F1-F5
// (with current_menu 1-5 and typing_help_flag -1); unchanged when there was no history.
void show_performance_history();

// Browsing the loaded records: 99 after Esc or F10, 98 after F1-F5.
int browse_history();
// The next key as a command: 99, 98, 97 (Home), 96 (End), 95 (print), or a step in records
// (1, -1, 19, -19), 0 for a key that does nothing.
int history_key();

// The line of one record; valid until the next call.
const char* format_history_line(const history_data& record);
// Puts "0" characters in front of `text` until it is `width` long (at most 30 characters).
void zero_pad(char* text, int width);

// The print-out of the loaded records: pages of six heading lines and 49 history lines,
// every page after the first starting with a form feed, and a form feed at the end.
std::string history_print_text();
// Asks for the printer, then prints the loaded records through the print spooler.
void print_history();
