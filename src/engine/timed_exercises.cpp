// Open Typing and Long Paragraphs. Both poll the keyboard without waiting: until the first
// key nothing moves; from then on every empty poll brings the clock in the title up to date
// and ends the page when a time limit has run out.
#include "engine/timed_exercises.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datafiles/exercise_file.h"
#include "editors/file_name_editor.h"
#include "engine/exercise_window.h"
#include "engine/time_limits.h"
#include "engine/typed_key.h"
#include "engine/typing_dispatch.h"
#include "engine/typing_page_cursor.h"
#include "engine/typing_run.h"
#include "keyboard/key_drawing.h"
#include "keyboard/screen_areas.h"
#include "keyboard/typing_screen.h"
#include "message_offsets.h"
#include "platform/bios_text.h"
#include "platform/hardware.h"
#include "platform/keyboard.h"
#include "platform/textwin.h"
#include "platform/video.h"
#include "services/box_styles.h"
#include "services/clocks.h"
#include "services/colours.h"
#include "services/key_codes.h"
#include "services/key_waits.h"
#include "services/keyboard_poll.h"
#include "services/message_blocks.h"
#include "services/messages.h"
#include "services/session_navigation.h"
#include "services/settings_changes.h"
#include "services/sound_cues.h"
#include "state/navigation.h"
#include "state/run_state.h"
#include "state/settings_record.h"
#include "state/timed_exercises_state.h"

namespace {

constexpr int status_size = 81;
constexpr int clock_col = 73, remaining_col = 54;
constexpr uint8_t status_attr = attr(colour::green, colour::black),
                  rule_attr = attr(colour::yellow, colour::black);
constexpr int mode_same_text = 6, mode_new_text = 7;

// The typing window of Open Typing sits framed at row 1, column 0: its interior starts at
// screen row 2, column 1.
constexpr int page_top = 2, page_left = 1;

std::string limit_text() {
  const char* f = settings_record.time_limit_text;
  return std::string(f, strnlen(f, sizeof settings_record.time_limit_text));
}

void set_limit_text(const char* text) {
  set_setting_text(&settings_data::time_limit_text, text,
                   strnlen(text, sizeof settings_record.time_limit_text - 1));
}

// The status text of an exercise: the first for no time limit, the second with one. It is
// written over the other one, so it fills the whole row.
std::string status_text(int offset) {
  std::string text = msg(offset + (settings_record.timed ? status_size : 0));
  text.resize(status_size - 1, ' ');
  return text;
}

void put_rows(Window* w, int offset, int record_size, int row, int col) {
  std::vector<std::string> rows = block_lines(offset, record_size, false);
  for (size_t i = 0; i < rows.size(); ++i) wn_puts(w, row + int(i), col, rows[i].c_str());
}

// "Time Remaining -->" beside the clock, and the heading of a timed exercise.
void show_timed_heading(Window* w, int row, int col, uint8_t attr) {
  wn_putsa(timed_exercises.title_win, 0, remaining_col, "Time Remaining -->", status_attr);
  std::string heading = std::string(msg(messages::limit_heading)) + " " + msg(messages::good_luck);
  wn_putsa(w, row, col, heading.c_str(), attr);
}

// False once a time limit has run out.
bool update_clock() {
  const char* t = timed_clock(0);
  if (!t) {
    if (settings_record.timed) wn_puts(timed_exercises.title_win, 0, clock_col, "00:00");
    return false;
  }
  wn_puts(timed_exercises.title_win, 0, clock_col, t);
  return true;
}

// F7: a limit is taken away, or one is chosen from the list. The new limit counts from the
// first key of the page or text that follows.
void switch_time_limit() {
  if (settings_record.timed) {
    set_setting(&settings_data::timed, 0);
    set_setting(&settings_data::time_limit, -1);
    set_limit_text("00:00");
    return;
  }
  int seconds = choose_time_limit();
  if (seconds == 0) {
    set_setting(&settings_data::time_limit, -1);
    return;
  }
  set_setting(&settings_data::time_limit, int16_t(seconds));
  set_setting(&settings_data::timed, -1);
  set_limit_text(timed_clock(seconds));
}

void take_menu_key() {
  note_menu_key(key_event.key_scan);
  choose_menu(int16_t(key_event.key_scan - (scan::f1 - 1)));
}

// The box that ends a timed exercise, kept for `hundredths`; keys typed meanwhile are lost.
void show_time_up(int hundredths) {
  play_cue(cue_time_up);
  wait_hundredths(50);
  Window* box = open_window(wn_framed, 9, 20, 40, 3, attr(colour::yellow, colour::green),
                            attr(colour::yellow, colour::green));
  wn_putsa(box, 1, 8, "Timed Exercise Finished", attr(colour::red, colour::green) | blink);
  while (poll_keyboard()) {
  }
  wait_hundredths(hundredths);
  wn_close(box);
}

void close_windows() {
  for (Window** w : {&timed_exercises.intro_box, &timed_exercises.typing_win,
                     &timed_exercises.status_win, &timed_exercises.title_win}) {
    wn_close(*w);
    *w = nullptr;
  }
}

// --- Open Typing ----------------------------------------------------------------------

void open_typing_status() {
  wn_putsa(timed_exercises.status_win, 0, 0, status_text(messages::open_status).c_str(),
           status_attr);
}

void open_typing_title() {
  wn_puts(timed_exercises.title_win, 0, 0, "Open Typing");
  wn_puts(timed_exercises.title_win, 0, clock_col, limit_text().c_str());
}

// --- Long Paragraphs --------------------------------------------------------------------

void long_paragraphs_title() {
  wn_puts(timed_exercises.title_win, 0, 0, " Long Paragraphs");
  wn_puts(timed_exercises.title_win, 0, clock_col, limit_text().c_str());
  wn_putsa(timed_exercises.title_win, 1, 0, std::string(80, '\xCD').c_str(), rule_attr);
}

void long_paragraphs_status() {
  wn_putsa(timed_exercises.status_win, 1, 0, status_text(messages::long_status).c_str(),
           status_attr);
}

// F8: another exercise file. A file that cannot be loaded leaves the one before in use, and
// exercise_file keeps naming it. A bare name is stored as "./name": exercise_file_path would
// otherwise look for it among the program's own files, and a repeated run would not find it.
int other_exercise_file() {
  const settings_data& s = settings_record;
  const char* name = edit_file_name(7, 10);
  set_text_color(colour::light_grey);
  if (!name || !name[0]) return timed_new_text;
  select_exercise_window();
  clear_screen(clear_text_window);
  char previous[sizeof s.exercise_file];
  std::memcpy(previous, s.exercise_file, sizeof previous);
  std::string chosen = std::strchr(name, '/') ? "" : "./";
  chosen.append(name, strnlen(name, sizeof s.own_text_name - 1));
  choose_exercise_file(chosen.c_str());
  int loaded = prepare_exercise(s.exercise_kind, s.exercise_file);
  set_text_color(colour::light_grey);
  if (loaded != 0) {
    set_setting_text(&settings_data::exercise_file, previous, sizeof previous);
    return timed_restart;
  }
  return timed_new_text;
}

}  // namespace

const char* timed_clock(int n) {
  return settings_record.timed ? countdown_clock(n) : elapsed_clock(n);
}

int open_typing_run() {
  const settings_data& s = settings_record;
  set_video_mode(hw::mode_text);
  use_area(typing_screen.full_screen);
  save_text_screen();
  timed_exercises.typing_win = open_window(wn_framed, 1, 0, 78, 20, 7, 7);
  wn_sync(timed_exercises.typing_win, -1);
  timed_exercises.status_win = open_window(wn_noframe, 23, 0, 80, 2, 10, 10);
  timed_exercises.title_win = open_window(wn_noframe, 0, 0, 80, 1, 10, 10);
  wn_puts(timed_exercises.title_win, 0, 0, "Open Typing");

  if (timed_exercises.open_typing_intro_due) {
    put_rows(timed_exercises.typing_win, messages::open_typing_intro, 61, 3, 10);
    flush_keys();
    wait_any_key();
    timed_exercises.open_typing_intro_due = 0;
  }
  open_typing_status();
  wn_putsa(timed_exercises.status_win, 1, 0, msg(messages::open_keys), status_attr);
  set_text_color(colour::light_grey);

  int r;
  for (;;) {
    current_run.error_count = current_run.target_chars = current_run.chars_done =
        current_run.keystrokes = 0;
    wn_clr(timed_exercises.typing_win);
    wn_clr(timed_exercises.title_win);
    open_typing_title();
    if (s.timed) show_timed_heading(timed_exercises.typing_win, 6, 12, 14);
    put_rows(timed_exercises.typing_win, messages::timed_instructions, 43, 8, 13);
    open_typing_status();
    bios_set_cursor_shape(6, 12);
    display_cursor(true);
    wn_locate(timed_exercises.typing_win, 0, 0);
    wn_fixcsr(timed_exercises.typing_win);
    set_text_color(colour::light_grey);

    r = open_typing_page(20, 78, 1);
    if (r == timed_restart) continue;
    if (r == timed_time_up) show_time_up(300);
    break;
  }

  current_run.target_chars = current_run.chars_done;
  if (r != timed_time_up) wait_hundredths(100);
  close_windows();
  restore_text_screen();
  return 0;
}

int open_typing_page(int rows, int cols, int first) {
  flush_keys();
  page_cursor at{0, 0};
  for (;;) {
    if (!poll_keyboard()) {
      if (!first && !update_clock()) return timed_time_up;
      continue;
    }
    if (first) {
      wn_clr(timed_exercises.typing_win);
      timed_clock(settings_record.time_limit);
      first = 0;
    }
    page_step step = typing_page_key(at, rows, cols, key_event.key_scan);
    if (step.keystroke) ++current_run.keystrokes;
    switch (step.outcome) {
      case page_outcome::go_on:
        break;
      case page_outcome::end:
        return timed_end;
      case page_outcome::restart:
        return timed_restart;
      case page_outcome::switch_limit:
        switch_time_limit();
        return timed_restart;
      case page_outcome::menu_key:
        take_menu_key();
        return timed_menu_key;
    }
    if (step.clear) wn_clr(timed_exercises.typing_win);
    uint8_t put = step.put_key ? key_event.key_char : uint8_t(' ');
    for (int i = 0; i < step.put_count; ++i)
      wn_putc(timed_exercises.typing_win, step.put.row, step.put.col + i, put);
    if (step.scroll)
      bios_scroll_up(1, page_top, page_left, page_top + rows - 1, page_left + cols - 1, 7);
    current_run.chars_done += step.chars_done;
    current_run.error_count += step.errors;
    if (step.margin_bell) play_cue(cue_double_bell);
    at = step.to;
    wn_locate(timed_exercises.typing_win, at.row, at.col);
  }
}

int long_paragraphs_run() {
  const settings_data& s = settings_record;
  set_video_mode(hw::mode_text);
  use_area(typing_screen.full_screen);
  save_text_screen();
  timed_exercises.title_win = open_window(wn_noframe, 0, 0, 80, 2, 10, 10);
  long_paragraphs_title();
  timed_exercises.status_win = open_window(wn_noframe, 22, 0, 80, 3, 10, 10);
  wn_putsa(timed_exercises.status_win, 0, 0, std::string(80, '\xCD').c_str(), rule_attr);
  long_paragraphs_status();
  wn_putsa(timed_exercises.status_win, 2, 0, msg(messages::long_keys), status_attr);

  int mode = mode_new_text, r = timed_end;
  for (;;) {
    current_run.error_count = current_run.target_chars = current_run.chars_done =
        current_run.keystrokes = 0;
    set_text_color(colour::light_grey);
    if (setup_exercise_window(20, 3, 70, 5, 10, mode) != 0) break;
    wn_clr(timed_exercises.title_win);
    long_paragraphs_title();

    use_box_style(single_box);
    timed_exercises.intro_box =
        open_window(wn_framed, 5, 12, 53, 10, attr(colour::black, colour::brown),
                    attr(colour::black, colour::brown));
    use_box_style(double_box);
    int k = 0;
    if (s.timed) {
      show_timed_heading(timed_exercises.intro_box, 2, 2, 0x6E);
      k = 1;
    }
    put_rows(timed_exercises.intro_box, messages::timed_instructions, 43, 3 + k, 3);
    long_paragraphs_status();
    select_exercise_window();
    set_text_color(colour::light_grey);

    r = long_paragraphs_loop(1);
    wn_close(timed_exercises.intro_box);  // still open when the text ended before a key
    timed_exercises.intro_box = nullptr;
    if (r == timed_time_up) {
      show_time_up(200);
      break;
    }
    if (r == timed_restart) {
      mode = mode_same_text;
    } else if (r == timed_new_text) {
      free_exercise_window();
      mode = mode_new_text;
    } else {
      break;
    }
  }

  if (r != timed_time_up) wait_hundredths(50);
  close_windows();
  restore_text_screen();
  return 0;
}

int long_paragraphs_loop(int first) {
  const settings_data& s = settings_record;
  flush_keys();
  int step = 1, error = 0;
  for (;;) {
    current_run.target_char = advance_cursor(step, error);
    if (current_run.target_char == 0) return timed_end;  // typed to its end
    step = 1;
    error = 0;

    for (;;) {
      if (!poll_keyboard()) {
        if (!first && !update_clock()) {
          --current_run.chars_done;  // the position waiting for its key was not typed, as with Esc
          return timed_time_up;
        }
        continue;
      }
      if (first) {
        wn_close(timed_exercises.intro_box);
        timed_exercises.intro_box = nullptr;
        timed_clock(s.time_limit);
        first = 0;
      }
      ++current_run.keystrokes;
      uint8_t typed = key_event.key_char;
      if (is_right_key(typed, current_run.target_char, typing_rules{true, bool(s.word_wrap)}))
        break;
      int scan = key_event.key_scan;
      if (scan == scan::esc) {
        --current_run.keystrokes;
        --current_run.chars_done;
        return timed_end;
      }
      if (is_menu_key(scan)) {
        take_menu_key();
        return timed_menu_key;
      }
      if (scan == scan::backspace) {
        step = -1;
        break;
      }
      if (scan == scan::f7) {
        set_text_color(colour::light_grey);
        switch_time_limit();
        return timed_restart;
      }
      if (scan == scan::f8) return other_exercise_file();
      if (scan == scan::f9) return timed_restart;
      if (scan == scan::f10) return timed_new_text;
      // A wrong key: the position is marked and the cursor moves on.
      error = 1;
      play_cue(has_key(typed) ? cue_wrong_key : cue_no_key);
      break;
    }
  }
}

void open_typing_dispatch() {
  choose_exercise_file("");
  open_typing_run();
  run_statistics();
}

void long_paragraphs_dispatch() {
  if (prepare_exercise(4, exercise_file_path().c_str()) != 0) return;
  long_paragraphs_run();
  timed_exercises.open_typing_intro_due = -1;
  free_exercise_window();
  run_statistics();
}
