// The typing runs. Both share one loop shape: present a target and mark its key, then poll
// the keyboard without waiting, while a prompting timer makes the key blink, until a
// keystroke decides what happens next. Each pass of the key loop polls, reads the clock and
// does at most one blink step; a poll that finds nothing lets the machine sleep until its
// next clock tick.
#include "engine/typing_run.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/drill_set.h"
#include "engine/exercise_window.h"
#include "engine/typed_key.h"
#include "keyboard/key_drawing.h"
#include "keyboard/screen_areas.h"
#include "keyboard/typing_screen.h"
#include "message_offsets.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "services/clocks.h"
#include "services/key_codes.h"
#include "services/key_waits.h"
#include "services/keyboard_poll.h"
#include "services/messages.h"
#include "services/random.h"
#include "services/session_navigation.h"
#include "services/settings_changes.h"
#include "services/sound_cues.h"
#include "state/run_state.h"
#include "state/settings_record.h"
#include "stats/key_record.h"

namespace {

constexpr int message_colour = 3, run_colour = 13;

// The key record's note of a typed key: a right key as its target, a wrong one as typed, a
// Backspace that corrects a mistake noted already as nothing, the keys that leave not at all.
void note_typed_key(typed_key_effect effect, uint8_t target, uint8_t typed) {
  switch (effect) {
    case typed_key_effect::right:
      key_record_note(target, target);
      break;
    case typed_key_effect::wrong:
      key_record_note(target, typed);
      break;
    case typed_key_effect::back:
      key_record_pass();
      break;
    case typed_key_effect::leave:
    case typed_key_effect::menu:
      break;
  }
}

// F1-F5 end the run and name the menu to show next.
void take_menu_key() {
  note_menu_key(key_event.key_scan);
  choose_menu(int16_t(key_event.key_scan - (scan::f1 - 1)));
}

void out_at(int row, int col, const char* text) {
  set_text_position(row, col);
  out_text(text);
}

// The target's key, and its shift key, saved before prompting; its prompting time starts.
void present_target() {
  save_prompted_key(current_run.target_char);
  current_run.prompt_elapsed = 0;
}

void wrong_key(uint8_t typed) {
  if (has_key(typed)) {
    restore_prompt(0);
    flash_wrong_key(typed);
  } else if (!settings_record.quiet_mode) {
    tone(600, 2);
  }
}

// Caps Lock as the poll found it: the key drawn pressed or released to match.
void follow_caps_lock() {
  if (key_event.caps_lock_on && !key_drawing.caps_shown)
    caps_lock_indicator(1);
  else if (!key_event.caps_lock_on && key_drawing.caps_shown)
    caps_lock_indicator(0);
}

// A held Alt or Ctrl flashes its key, without counting an error; true when it did, and the
// key loop then starts again from the poll.
bool flash_held_alt_or_ctrl() {
  int alt = key_event.alt_key;
  // A layout that types characters with AltGr: holding the right Alt key is no mistake.
  if (alt == right_alt_code && layout_has_altgr()) alt = 0;
  int code = alt ? alt : key_event.ctrl_key;
  if (code == 0) return false;
  restore_prompt(0);
  if (has_key(uint8_t(code))) flash_wrong_key(uint8_t(code));
  return true;
}

// Adds the hundredths since the last clock reading to prompt_elapsed: true when the next
// blink step is due. The count stops at its largest value, so that a key left untyped for
// minutes keeps blinking.
bool prompt_due() {
  int elapsed = current_run.prompt_elapsed + hundredths_since_reading();
  current_run.prompt_elapsed = int16_t(std::min(elapsed, int(INT16_MAX)));
  return current_run.prompt_elapsed > current_run.prompt_threshold;
}

// After a target: the prompted key shows its legend only while it is prompted, and the
// start message goes with the first character.
void finish_target() {
  if (settings_record.hidden_keys) restore_prompt(1);
  if (current_run.chars_done < 2) {
    use_text_window(message_line_window);
    clear_screen(clear_text_window);
  }
}

// A random position of drill_set whose character has a key. The same position is not
// taken twice in a row (a rejected pick counts as taken), unless the set has only one.
uint8_t pick_drill_char(int& previous) {
  int length = int(drill_chars.drill_set.size());
  for (;;) {
    int p = random_number() % length;
    if (p == previous && length > 1) continue;
    previous = p;
    if (has_key(uint8_t(drill_chars.drill_set[size_t(p)])))
      return uint8_t(drill_chars.drill_set[size_t(p)]);
  }
}

}  // namespace

void clear_run_counts() {
  current_run.error_count = 0;
  current_run.chars_done = 0;
  current_run.keystrokes = 0;
}

void get_ready() {
  int p = pace();
  int n = (6 - p) * 2;
  set_text_color(run_colour);
  use_text_window(title_line_window);
  out_at(1, 75, msg(messages::clock_start));
  forget_elapsed_time();
  set_text_color(message_colour);
  use_text_window(message_line_window);
  for (int i = 0; i < n; ++i) {
    out_at(1, 17, msg(messages::ready_on));
    wait_hundredths(6 / p);
    out_at(1, 17, msg(messages::ready_off));
    wait_hundredths(6 / p);
  }
  out_at(1, 17, msg(messages::ready_go));
  error_beep();
  if (settings_record.exercise_kind == 0) {
    char text[100];
    std::snprintf(text, sizeof text, msg(messages::drill_count), current_run.target_chars);
    out_at(1, 27, text);
  } else {
    out_at(1, 27, msg(messages::exercise_go));
  }
  set_text_color(run_colour);
  flush_keys();
  elapsed_clock(1);
}

const char* drill_run() {
  const settings_data& s = settings_record;
  // The Enter key of the lists becomes the character that the Enter key types.
  if (size_t enter = drill_chars.drill_set.find(char(0x11)); enter != std::string::npos)
    drill_chars.drill_set[enter] = char(key_char::carriage_return);
  current_run.first_key_pending = 1;
  key_record_start();
  current_run.chars_done = 0;
  forget_prompted_key();
  int previous = -1;
  // A set without a character that has a key would never give a target.
  bool ended = !drill_set_can_start();

  for (;;) {
    restore_prompt(1);
    if (ended || current_run.chars_done >= current_run.target_chars) break;
    current_run.target_char = pick_drill_char(previous);
    present_target();
    blink_from_released();
    ++current_run.chars_done;
    current_run.prompt_threshold = 0;

    for (;;) {
      if (poll_keyboard()) {
        current_run.first_key_pending = 0;
        ++current_run.keystrokes;
        uint8_t typed = key_event.key_char;
        if (s.caps_for_kids) typed = cp437_capital(typed);
        typed_key_effect effect =
            typed_key_effect_at(typed, key_event.key_scan, current_run.target_char, typing_rules{});
        note_typed_key(effect, current_run.target_char, typed);
        if (effect == typed_key_effect::right) {
          show_remaining(s.drill_count - current_run.chars_done);
          break;
        }
        if (effect == typed_key_effect::leave) {
          --current_run.keystrokes;
          --current_run.chars_done;
          ended = true;
          break;
        }
        if (effect == typed_key_effect::menu) {
          take_menu_key();
          ended = true;
          break;
        }
        ++current_run.error_count;
        wrong_key(typed);
      }
      if (key_event.caps_lock_on && !key_drawing.caps_shown && s.capitals_only) {
        restore_prompt(0);
        refuse_caps_lock();
        continue;
      }
      follow_caps_lock();
      if (flash_held_alt_or_ctrl()) continue;
      if (prompt_due()) {
        prompt_step();
        current_run.prompt_threshold = int16_t(100 / pace());
      }
    }
    finish_target();
  }
  return elapsed_clock(0);
}

void exercise_run() {
  const settings_data& s = settings_record;
  current_run.first_key_pending = 1;
  key_record_start();
  int step = 1, error = 0;
  use_text_window(typing_window);
  forget_prompted_key();

  for (;;) {
    restore_prompt(1);
    current_run.target_char = advance_cursor(step, error);
    if (current_run.target_char == 0) {  // typed to its end
      elapsed_clock(0);
      wait_hundredths(20);
      play_cue(cue_exercise_done);
      use_text_window(message_line_window);
      out_at(1, 10, msg(messages::exercise_done));
      wait_any_key();
      wait_hundredths(40);
      return;
    }
    error = 0;
    step = 1;
    present_target();
    current_run.prompt_threshold = int16_t(160 / pace());  // the first blink waits a moment
    bool key_read = false, leave = false;

    for (;;) {
      if (poll_keyboard()) {
        key_read = true;
        current_run.first_key_pending = 0;
        ++current_run.keystrokes;
        uint8_t typed = key_event.key_char;
        typed_key_effect effect =
            typed_key_effect_at(typed, key_event.key_scan, current_run.target_char,
                                typing_rules{true, bool(s.word_wrap)});
        note_typed_key(effect, current_run.target_char, typed);
        if (effect == typed_key_effect::leave) {
          elapsed_clock(0);
          --current_run.keystrokes;
          --current_run.chars_done;
          restore_prompt(1);
          leave = true;
          break;
        }
        if (effect == typed_key_effect::menu) {
          take_menu_key();
          leave = true;
          break;
        }
        if (effect == typed_key_effect::back) {
          step = -1;
          break;
        }
        if (effect == typed_key_effect::wrong) {
          error = 1;  // a wrong key moves on too; the position is marked
          wrong_key(typed);
        }
      }
      follow_caps_lock();
      if (flash_held_alt_or_ctrl()) {
        key_read = false;  // the key of this pass does not move on; its error stays
        continue;
      }
      if (prompt_due()) {
        if (key_event.key_char == current_run.target_char) break;
        prompt_step();
        current_run.prompt_threshold = int16_t(100 / pace());
      }
      if (key_read) break;
      show_elapsed_time();
    }
    finish_target();
    if (leave) {
      wait_hundredths(40);
      return;
    }
  }
}
