// What the program writes for the shell that started it (a fatal message on standard
// error). While a front end holds the terminal the text is kept, and written once the
// terminal is given back, so that the shell shows it after the program has ended.
#pragma once

void shell_message(const char* text);
void hold_shell_messages();     // a front end is taking the terminal
void release_shell_messages();  // it gave the terminal back: what was kept is written

// What the run-time library did after a fatal failure: the message for the shell and exit
// status 3.
[[noreturn]] void abnormal_termination();
