// What a terminal sends for keys, turned into PC keys. The decoder is a pure function of the
// bytes read so far, so that its table of sequences is tested without a terminal.
//
// Understood: plain characters (UTF-8, as code page 437 where it has them), control
// characters (Ctrl+letter, Tab, Enter, both Backspace codes), Esc told from a sequence by
// whether more bytes may still come, Esc+key as Alt+key, the cursor, editing and function
// keys of xterm, tmux, screen, rxvt and the Linux console with xterm's modifier parameter,
// xterm's modifyOtherKeys form, the kitty keyboard protocol (CSI ... u) with its event
// types, held modifiers and Caps Lock, and focus reports.
//
// Alt with a key of the digit row stands for a function key, for terminals that keep some
// of F1-F12 for themselves: Alt+1 ... Alt+9, Alt+0 are F1 ... F10, Alt+- is F11, Alt+= F12.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Modifier bits of a decoded key. A terminal that tells no side gives the left one.
inline constexpr uint8_t tm_lshift = 0x01, tm_rshift = 0x02, tm_lctrl = 0x04, tm_rctrl = 0x08,
                         tm_lalt = 0x10, tm_ralt = 0x20;
inline constexpr uint8_t tm_shift = tm_lshift | tm_rshift, tm_ctrl = tm_lctrl | tm_rctrl,
                         tm_alt = tm_lalt | tm_ralt;

enum class InputKind : uint8_t {
  incomplete,   // the start of a sequence: wait for more bytes or for the escape time
  key,          // a key went down (or repeats)
  key_release,  // kitty protocol: a key was let go
  kitty_reply,  // the terminal answered the kitty keyboard query: it speaks the protocol
  focus_out,    // the terminal lost the focus: keys held now may be let go unseen
  report,       // another answer of the terminal (device attributes, cursor position)
  ignored,      // bytes that stand for no key of the PC
};

struct TermInput {
  InputKind kind = InputKind::ignored;
  size_t used = 0;           // bytes taken from the front of the input
  uint8_t scan = 0;          // set 1 make code; 0 for a character that no PC key types
  uint8_t ch = 0;            // code page 437 character the key gives; 0 for none
  uint8_t mods = 0;          // tm_ bits held with the key
  uint8_t modifier_bit = 0;  // kitty: the tm_ bit of a modifier key pressed or let go alone
  bool kitty = false;        // a kitty report: `mods` is the whole modifier state
  bool repeat = false;       // kitty: the key repeats while held
  bool caps_lock = false;    // kitty: whether Caps Lock is on
  bool host_caps = false;    // kitty: `ch` is the text the terminal formed with Caps Lock on
};

// Decodes the first input in `bytes` (not empty). With `more_may_come` false the escape time
// has passed: a lone Esc, or the unfinished start of a sequence, is taken as it stands.
TermInput decode_terminal_input(std::string_view bytes, bool more_may_come);

// The modifier keys (tm_ bits) held after `in`, given those held before. The kitty protocol
// reports its modifier keys going down and up, and every key with the whole modifier state:
// a held key that the state no longer shows was let go unseen, one that it shows but that
// was never reported pressed counts as the left one. Other terminals report no held keys.
uint8_t held_modifiers(uint8_t held, const TermInput& in);
