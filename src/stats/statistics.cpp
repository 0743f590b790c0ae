// The statistics screen: the figures of the run in a green window, the selection in a
// one-line window over it, the run appended to the history when the user wants that.
#include "stats/statistics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "message_offsets.h"
#include "platform/clock.h"
#include "platform/hardware.h"
#include "platform/textwin.h"
#include "platform/video.h"
#include "services/box_styles.h"
#include "services/clocks.h"
#include "services/colours.h"
#include "services/key_codes.h"
#include "services/keyboard_poll.h"
#include "services/messages.h"
#include "services/session_navigation.h"
#include "services/settings_changes.h"
#include "services/sound_cues.h"
#include "state/program_paths.h"
#include "state/run_state.h"
#include "state/session_statistics.h"
#include "state/settings_record.h"
#include "state/statistics_state.h"
#include "stats/history_file.h"
#include "stats/key_record.h"
#include "stats/performance_history.h"
#include "stats/statistics_keys.h"

namespace {

constexpr uint8_t window_attr = 0x20, bright_attr = 0x2F;

// A line of the window from a message-table format and one or two values; a plural line
// gets an "s" when its value is not 1.
void put_line(Window* w, int row, int col, int text, int value, bool plural = false) {
  char line[100];
  std::snprintf(line, sizeof line, msg(text), value);
  // The length test keeps room for the "s" and the terminator, so a line that already fills the
  // buffer goes without its plural.
  if (plural && value != 1 && std::strlen(line) + 1 < sizeof line) std::strcat(line, "s");
  wn_puts(w, row, col, line);
}

void put_line2(Window* w, int row, int col, int text, int first, int second, uint8_t attr) {
  char line[100];
  std::snprintf(line, sizeof line, msg(text), first, second);
  wn_putsa(w, row, col, line, attr);
}

// The menu's title, the selection's name, and for the timed exercises their time limit.
std::string selection_line() {
  const settings_data& s = settings_record;
  std::string line =
      statistics_work.selection_heading ? statistics_work.selection_heading() : std::string(" - ");
  if (s.timed)
    line += std::string(" - ") + msg(messages::limit_heading);
  else if (s.long_paragraphs || s.open_typing)
    line += " - No time limit";
  squeeze_spaces(line.data());
  return line.c_str();
}

int32_t time_of_day_number() {
  DosTime t = dos_time();
  // 14:02:31 becomes 140231, the form that format_history_line takes apart again.
  return int32_t(t.hour) * 10000 + t.minute * 100 + t.second;
}

void save_to_history(const run_figures& f) {
  history_data& r = history_record;
  r.best_wpm = uint8_t(session_totals.best_net_wpm);
  r.net_wpm = uint8_t(f.net_wpm);
  r.gross_wpm = uint8_t(f.gross_wpm);
  r.accuracy = uint8_t(f.accuracy);
  r.selection_code = settings_record.selection_code;
  r.target_chars = current_run.target_chars;
  r.chars_done = current_run.chars_done;
  r.keystrokes = current_run.keystrokes;
  r.error_count = current_run.error_count;
  r.net_words = f.net_words;
  r.run_time = int16_t(f.minutes * 100 + f.minute_seconds);
  r.run_date = paths.date_number;
  r.time_of_day = time_of_day_number();
  if (append_history() == 0) append_key_record();
}

}  // namespace

// For 310 keystrokes, 300 characters, 3 errors and 90 seconds: 60 words, 57 net words, net speed
// 60 * 57 / 90 = 38, 62 gross words, gross speed 41, accuracy 99 and a time of 1:30. Divisions
// drop the fraction.
run_figures figures_of_run(int16_t keystrokes, int16_t chars_done, int16_t error_count,
                           int16_t elapsed_seconds) {
  run_figures f{};
  f.words = int16_t(chars_done / 5);
  f.net_words = int16_t(std::max(0, f.words - error_count));
  f.minutes = int16_t(elapsed_seconds / 60);
  f.minute_seconds = int16_t(elapsed_seconds % 60);
  // The speeds divide by this, so it is never below 1, while the minutes and seconds above keep
  // the time as measured.
  f.seconds = elapsed_seconds > 0 ? elapsed_seconds : int16_t(1);
  f.net_wpm = int16_t(int32_t(60) * f.net_words / f.seconds);
  if (f.net_wpm < 0) f.net_wpm = 0;
  f.gross_words = int16_t(keystrokes / 5);
  if (f.gross_words <= 0) f.gross_words = 1;
  f.gross_wpm = int16_t(int32_t(60) * f.gross_words / f.seconds);
  // A net speed of 0 or 1 clears the gross speed as well, however many keys were pressed.
  if (f.gross_wpm <= 0 || f.net_wpm <= 1) f.gross_wpm = 0;
  if (chars_done > 0) {
    double a = 100.0 - 100.0 * error_count / chars_done;
    // Errors can outnumber characters: 10 errors in 5 characters give -100, which is held at 0.
    // With no characters the accuracy keeps its initial 0.
    f.accuracy = a <= 0.99 ? int16_t(0) : int16_t(a);
  }
  return f;
}

void show_statistics() {
  const settings_data& s = settings_record;
  while (poll_keyboard()) {
  }
  play_cue(cue_statistics);
  if (current_run.chars_done != 0)
    ++(s.exercise_kind != 0 ? session_totals.exercises_done : session_totals.drills_done);

  run_figures f = figures_of_run(current_run.keystrokes, current_run.chars_done,
                                 current_run.error_count, run_clock.elapsed_seconds);
  round_up_run_time();
  session_totals.best_net_wpm = std::max(session_totals.best_net_wpm, f.net_wpm);
  ++session_totals.statistics_count;
  session_totals.net_wpm_sum += f.net_wpm;
  session_totals.average_net_wpm =
      int16_t(session_totals.net_wpm_sum / session_totals.statistics_count);

  set_video_mode(hw::mode_text);
  display_cursor(false);
  set_text_window(1, 1, 25, 80);
  set_text_position(1, 1);
  use_box_style(double_box);

  Window* w = open_window(wn_framed, 1, 4, 70, 21, window_attr, window_attr);
  wn_sync(w, -1);
  wn_title(w, "\xCD\xB9 Typing Statistics \xCC");
  put_line2(w, 4, 4, messages::stats_best_average, session_totals.best_net_wpm,
            session_totals.average_net_wpm, bright_attr);
  put_line(w, 6, 6, messages::stats_net_wpm, f.net_wpm);
  wn_puts(w, 6, 53, msg(messages::stats_session));
  put_line(w, 7, 53, messages::stats_drills, session_totals.drills_done, true);
  put_line(w, 8, 53, messages::stats_exercises, session_totals.exercises_done, true);
  put_line(w, 7, 7, messages::stats_gross_wpm, f.gross_wpm);
  put_line(w, 8, 8, messages::stats_asked_for, current_run.target_chars, true);
  put_line(w, 9, 11, messages::stats_completed, current_run.chars_done, true);
  put_line(w, 10, 4, messages::stats_keystrokes, current_run.keystrokes);
  put_line(w, 11, 5, messages::stats_net_words, f.net_words);
  put_line(w, 12, 7, messages::stats_errors, current_run.error_count);
  put_line(w, 13, 12, messages::stats_accuracy, f.accuracy);
  put_line2(w, 14, 8, messages::stats_time, f.minutes, f.minute_seconds, window_attr);
  wn_puts(w, 17, 5, msg(messages::stats_keys_1));
  wn_puts(w, 18, 32, msg(messages::stats_keys_2));
  wn_putsa(w, 20, 20, msg(messages::stats_closing), bright_attr);

  std::string line = selection_line();
  use_box_style(single_box);
  Window* sel = open_window(wn_framed, 3, 7, 64, 1, window_attr, window_attr);
  wn_title(sel, "Selections:  ");
  use_box_style(double_box);
  wn_activate(sel);
  wn_putsa(sel, 0, 0, line.c_str(), bright_attr);
  wn_sync(sel, -1);

  bool enough_keys = (s.exercise_kind == 0 && current_run.keystrokes > 9) ||
                     (s.exercise_kind > 0 && current_run.keystrokes > 19);
  if (options_record.save_statistics_flag && enough_keys) save_to_history(f);

  statistics_key_choice c;
  do {
    c = statistics_key(wait_menu_key());
    note_menu_key(c.menu_key);
    if (c.refused) play_cue(cue_no_key);
  } while (!c.leave);
  if (c.menu != 0) {
    note_typing_screen(false);
    choose_menu(c.menu);
  }
  wn_close(w);
  wn_close(sel);
  if (c.history) show_performance_history();
}

void use_selection_heading(std::string (*heading)()) {
  statistics_work.selection_heading = heading;
}

void squeeze_spaces(char* text) {
  char* out = text;
  for (const char* in = text; *in;) {
    *out++ = *in;
    // The first space of a run has been copied, and the rest are skipped: "a   b" becomes "a b".
    // Writing never overtakes reading, so one buffer serves both.
    if (*in++ == ' ')
      while (*in == ' ') ++in;
  }
  *out = 0;
}
