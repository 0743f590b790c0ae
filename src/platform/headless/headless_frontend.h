// The headless front end: no output device, a virtual clock, input from a script, and
// screens saved on request. End-to-end tests and benchmarks run on it.
//
// Environment:
//   KEYSTRELLE_SCRIPT  the script file (see script.h); unset: an empty script, so the
//                      program ends the first time it looks for a key
//   KEYSTRELLE_OUT     folder for snapshots and speaker.log, created when missing; unset:
//                      no speaker log is kept and a script with `snap` is refused
//   KEYSTRELLE_CLOCK   "YYYY-MM-DD hh:mm:ss", the local wall time at start-up
//                      (default 2026-01-05 09:00:00, a Monday)
//   KEYSTRELLE_REFERENCE  1: the reference mode, a busy PC (below); unset, empty or 0: not
//
// Timing. The clock starts at 0 ms and moves only when the program waits: a wait goes on
// to its deadline, or stops early at the moment the script's next key falls due or its
// current `wait` ends. Whenever the program looks for a key with the key buffer empty,
// the script is carried out in order from where it stands: `hold`, `release`, `caps`,
// `pace` and `snap` at once; `wait MS` lasts MS ms from the moment it is reached; a key
// (or a whole `burst`) is delivered once `pace` ms have passed since the previous key was
// delivered or the last wait ended, with the modifiers it needs pressed around it. After a
// key the script goes on only when the program has taken every key from the buffer.
// `quit`, and the end of the script, ask the machine to leave.
//
// In the reference mode nothing sleeps ahead: every poll that finds nothing (a key test, a
// clock read) costs 1 ms, and every wait moves the clock on by 1 ms and no further, as if
// the program spun on a PC. The screens and tones are the same as without it, each at the
// same moment within a tick; tests run scripts both ways to check the machine's waiting.
//
// Each tone of a non-zero frequency appends "<ms since start> <frequency> <ticks>" to
// speaker.log.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/script.h"
#include "platform/machine.h"

struct HeadlessSetup {
  std::vector<ScriptCommand> script;
  std::string out_dir;  // empty: no speaker log, and `snap` writes nothing
  int64_t start_local_seconds = 0;
  bool reference = false;  // the reference mode: a busy PC
};

// Reads the environment; null with `error` set (naming the variable, and for a script the
// line) when something there is unusable. The caller owns the front end.
FrontEnd* make_headless_frontend(std::string& error);
// The same from a setup already made; null with `error` set when speaker.log cannot be
// created in `out_dir`.
FrontEnd* make_headless_frontend(HeadlessSetup setup, std::string& error);

// "YYYY-MM-DD hh:mm:ss" to seconds since 1970 as if the local zone were UTC; false for
// any other form, an impossible date, or a year DOS cannot hold (before 1980, after 2107).
bool parse_clock(std::string_view text, int64_t& seconds);
