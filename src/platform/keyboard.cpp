// The BIOS keyboard: a ring of key words filled by the front end, and the flag byte.
#include "platform/keyboard.h"

#include <cctype>

#include "platform/keymap.h"
#include "platform/machine.h"

namespace {

void (*full_buffer_handler)() = nullptr;

KeyboardState& kb() {
  return machine.kb;
}
bool buffer_empty() {
  return kb().head == kb().tail;
}

void push_word(uint16_t word) {
  int next = (kb().tail + 1) % hw::key_buffer_slots;
  if (next == kb().head) {  // full: the BIOS drops the key, and beeps
    kb().dropped = true;
    return;
  }
  kb().buffer[kb().tail] = word;
  kb().tail = next;
  machine.clock.idle_waits = 0;  // a key ends an idle spell
  machine_mark_changed();
}

uint16_t pop_word() {
  uint16_t w = kb().buffer[kb().head];
  kb().head = (kb().head + 1) % hw::key_buffer_slots;
  return w;
}

// The program hears of dropped keys once; keys dropped while it answers are told next time.
void tell_dropped() {
  static bool telling = false;
  if (telling) return;
  kb().dropped = false;
  if (!full_buffer_handler) return;
  telling = true;
  full_buffer_handler();
  telling = false;
}

// Looks for a key: lets the front end deliver what is due first.
bool look_for_key() {
  if (machine.front) machine.front->pump();
  machine_check_quit();
  if (kb().dropped) tell_dropped();
  return !buffer_empty();
}

}  // namespace

// --- Front-end side -------------------------------------------------------------------

void machine_key_word(uint16_t word) {
  push_word(word);
}

void machine_key_press(uint8_t scan, uint8_t ch, bool host_caps) {
  uint8_t flags = kb().flags;
  // AltGr alone is a shift key: the key gives its character, not an Alt combination.
  uint8_t alts = kb().flags_ext & (hw::kx_left_alt | hw::kx_right_alt);
  if (kb().altgr && alts == hw::kx_right_alt && ch) flags = uint8_t(flags & ~hw::kf_alt);
  if (scan == hw::scan::caps_lock) return;  // the front end toggles Caps Lock itself
  // The BIOS forms letters with its own Caps Lock, which the program may have changed.
  bool machine_caps = flags & hw::kf_caps_lock;
  if (std::isalpha(ch) && host_caps != machine_caps) ch ^= 0x20;
  bool ctrl = flags & hw::kf_ctrl, alt = flags & hw::kf_alt;
  // Ctrl+C and the Del combinations would break or restart the PC: they arrive as the
  // neutral key instead.
  if ((ctrl && scan == hw::scan::c) || ((ctrl || alt) && scan == hw::scan::del)) {
    push_word(hw::neutral_key);
    return;
  }
  if (uint16_t word = bios_key_word(scan, ch, flags))
    push_word(word);  // 0: the BIOS stores nothing
}

void machine_set_modifiers(uint8_t flags_without_locks, uint8_t flags_ext) {
  const uint8_t locks = hw::kf_caps_lock | hw::kf_num_lock | hw::kf_scroll_lock | hw::kf_insert;
  uint8_t flags = uint8_t((kb().flags & locks) | (flags_without_locks & ~locks));
  if (flags != kb().flags || flags_ext != kb().flags_ext) {
    kb().flags = flags;
    kb().flags_ext = flags_ext;
    machine_mark_changed();
  }
}

void machine_set_caps_lock(bool on) {
  uint8_t f = on ? (kb().flags | hw::kf_caps_lock) : (kb().flags & ~hw::kf_caps_lock);
  if (f != kb().flags) {
    kb().flags = f;
    machine_mark_changed();
  }
}

// --- Program side ----------------------------------------------------------------------

void set_full_buffer_handler(void (*handler)()) {
  full_buffer_handler = handler;
}

uint16_t read_key() {
  while (!look_for_key()) {
    if (machine_quitting() || !machine.front) return 0x011B;  // nothing will come: Esc
    machine_wait_until(machine_now_ms() + 1000);
  }
  return pop_word();
}

bool key_ready() {
  if (look_for_key()) return true;
  machine_poll(reads_keyboard);
  return look_for_key();
}

// Keys still held by the front end stay there: a scripted key is never lost to a flush.
void flush_keys() {
  kb().head = kb().tail = 0;
}

uint16_t keyboard_service(int function) {
  switch (function) {
    case 0:
      return read_key();
    case 1:
      return key_ready() ? kb().buffer[kb().head] : 0;
    case 0x12:
      if (machine.front) machine.front->pump();
      return uint16_t(kb().flags_ext << 8 | kb().flags);
    default:
      return 0;
  }
}

uint8_t read_keyboard_flags() {
  if (machine.front) machine.front->pump();
  return kb().flags;
}

void set_altgr_key(bool is_altgr) {
  kb().altgr = is_altgr;
}

void write_keyboard_flags(uint8_t flags) {
  if (flags != kb().flags) {
    kb().flags = flags;
    machine_mark_changed();
  }
}
