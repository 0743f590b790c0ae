// The input script of the headless front end: one command a line, carried out in virtual
// time (see headless_frontend.h for when each command takes effect).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Modifier keys, one bit each: what `hold` and `release` name, and what a key of the
// script presses around itself (Shift for a capital, Ctrl+ and Alt+ combinations).
inline constexpr uint8_t mod_lshift = 0x01, mod_rshift = 0x02, mod_lctrl = 0x04, mod_rctrl = 0x08,
                         mod_lalt = 0x10, mod_ralt = 0x20;

struct ScriptKey {
  uint8_t scan = 0;  // set 1 make code
  uint8_t mods = 0;  // modifiers held for this key alone
  // A code page 437 character above 127 that no US key types (ä, é, ß...): it arrives as the
  // character alone, as from a keyboard of its own country; scan is then 0.
  uint8_t ch = 0;
  bool operator==(const ScriptKey&) const = default;
};

enum class ScriptOp { key, burst, wait, pace, hold, release, caps, snap, quit };

struct ScriptCommand {
  ScriptOp op = ScriptOp::quit;
  int line = 0;                 // 1-based line of the script it came from
  std::vector<ScriptKey> keys;  // key: exactly one (a line of several makes one each); burst
  uint64_t ms = 0;              // wait, pace
  uint8_t mod = 0;              // hold, release: one mod_ bit
  bool on = false;              // caps
  std::string name;             // snap: file name without extension
};

// Parses a whole script. On a bad line returns false with `error` naming the line number
// and quoting the line; `commands` then holds what came before it.
//
// - `#` at the start of a word begins a comment, except on a `type` line, whose text runs
//   to the end of the line so that `#` can be typed.
// - `key` takes one or more keys: a single character, typed with Shift when a US keyboard
//   needs it; a key name (Enter, F1, PgUp, ...); or either behind `Ctrl+`, `Alt+` or
//   `Shift+` prefixes (Ctrl+C, Alt+F4, Ctrl+Alt+Del). A letter behind Ctrl or Alt names
//   the key, so Ctrl+A and Ctrl+a are the same press.
// - `type TEXT`: everything after the one space following `type`, each character as the
//   US key (and Shift) that types it; a character of code page 437 above 127 as itself.
// - A single character of code page 437 above 127 (written in UTF-8: ä, é, ß) is a key too.
bool parse_script(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error);
