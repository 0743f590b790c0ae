// The terminal put back when the process dies of a crash signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT): the bytes that undo what the front end switched on, and the terminal
// modes from before. The signal then does what it always does.
#pragma once
#include <string>

struct termios;

// Installs the handlers. `modes` are the terminal modes of standard input to go back to.
void arm_tty_restore(const termios& modes);
// The bytes written to standard output on a crash (at most 255).
void set_tty_restore_bytes(const std::string& bytes);
// The front end gave the terminal back itself: the handlers do nothing any more.
void disarm_tty_restore();
