// The timed exercises on the text screen: Open Typing, a free page on which every key is
// accepted, and Long Paragraphs, a text of the exercise file typed in a large window. Both
// may run against a time limit that counts down from the first key.
#pragma once

// How a page of Open Typing or a text of Long Paragraphs ended.
inline constexpr int timed_time_up = 1;   // the time limit ran out
inline constexpr int timed_restart = 2;   // the page, or the same text, again (F7, F9, F10)
inline constexpr int timed_new_text = 3;  // Long Paragraphs: another text
inline constexpr int timed_menu_key = 4;  // F1-F5: menu_key and current_menu are set
inline constexpr int timed_end = 5;       // Esc, or the text typed to its end

// Open Typing from start to end; 0.
int open_typing_run();
// One page of `rows` x `cols`; `first` is 1 until the first key. One of the results above.
int open_typing_page(int rows, int cols, int first);

// Long Paragraphs from start to end, on the exercise file already loaded; 0.
int long_paragraphs_run();
// One text, from the cursor at its start; `first` is 1 until the first key.
int long_paragraphs_loop(int first);

// The countdown while a limit is set, else the run clock. A non-zero `n` starts it (the
// limit in seconds, or -1 for the run clock), 0 updates it. Null once the limit has run out.
const char* timed_clock(int n);

// The main loop's passes for Open Typing and Long Paragraphs, each to the statistics.
void open_typing_dispatch();
void long_paragraphs_dispatch();
