// Signals from outside the program — SIGINT and SIGQUIT (the shell's Ctrl+C and Ctrl+\ for
// a program in a window), SIGTERM and SIGHUP — ask it to leave through its exit path. Keys
// typed into the program never raise them: its front ends take the keyboard raw.
#pragma once

void install_signal_handlers();
bool quit_signal_received();
// Readable once a quit signal has come (-1 before the handlers are installed): a wait that
// polls it ends at the signal without waking now and then to look.
int quit_signal_fd();

// Until the machine runs, nothing would act on a quit signal: while this is on (from
// install_signal_handlers until the front end has been opened) a quit signal ends the
// program at once with status 128 + the signal's number.
void quit_at_once(bool on);
