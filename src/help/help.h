// The help facility: a menu of topics and, for the chosen topic, its help file shown page by
// page in a window over the whole screen.
#pragma once

#include "platform/textwin.h"
#include "state/help_state.h"

// The topic menu starting on `topic`, then the pages of each topic chosen, until Esc in the
// menu or a failure (shown in the error box). 0.
int show_help(int topic);
// The value (help file number) of the entry chosen; 98 for Esc; 99 when the window cannot
// be opened.
int help_topic_menu(int topic);

// Reads "h%02d.hlp"-named `name` from the program folder and cuts it into its pages: the
// text, or null after a failure shown in the error box. The text stays until the next load
// or free_help_file.
char* load_help_file(const char* name);
void free_help_file();
// Cuts `text` in place at its "@PAGE@" markers into help_pages; the number of pages. A text
// without a marker has the one page "ERROR".
int split_help_pages(char* text);
// Shows the loaded pages in `window` until Esc: PgUp goes back, any other key forward.
void show_help_pages(Window* window);

// The main loop's pass for the help pages, on topic help_topic.
void help_dispatch();
