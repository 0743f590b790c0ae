// The performance history screen: a heading, a list of 19 rows and two lines of key help,
// three borderless windows from the top of the screen to its foot.
#include "stats/performance_history.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "message_offsets.h"
#include "platform/dos.h"
#include "platform/hardware.h"
#include "platform/textwin.h"
#include "platform/video.h"
#include "services/colours.h"
#include "services/key_codes.h"
#include "services/key_waits.h"
#include "services/keyboard_poll.h"
#include "services/messages.h"
#include "services/session_navigation.h"
#include "services/sound_cues.h"
#include "state/settings_record.h"
#include "state/statistics_state.h"

namespace {

constexpr int name_size = 14, last_selection_code = 15;
constexpr int list_rows = 19;
constexpr int leave = 99, leave_for_menu = 98, go_home = 97, go_end = 96, print = 95;
constexpr int lines_per_page = 49;

// The newest record alone at the top of the list at most: top never passes last - 18.
int end_top(int first, int last) {
  // With 50 records (last = 49) the top is 31 and rows 31 to 49 fill the list; with 5 records 4 -
  // 18 is negative, so the top is the first record.
  return std::max(first, last - (list_rows - 1));
}

// The records from `top` on, as many as the list holds; the last one written.
int draw_list(int top, int last) {
  wn_clr(statistics_work.list_win);
  int i = top;
  for (int row = 0; row < list_rows && i <= last; ++row, ++i)
    wn_putsa(statistics_work.list_win, row, 0,
             format_history_line(saved_history.history_records[i]),
             attr(colour::yellow, colour::blue));
  return i - 1;
}

// Digits of `value` made at least `width` long with leading zeros.
void padded_number(char* text, size_t size, long long value, int width) {
  std::snprintf(text, size, "%lld", value);
  zero_pad(text, width);
}

const char* exercise_name(int code) {
  // The names lie in slots of 14 bytes, so the code times 14 is the offset; a code above 15 takes
  // slot 0.
  return msg(messages::exercise_names + name_size * (code <= last_selection_code ? code : 0));
}

}  // namespace

void zero_pad(char* text, int width) {
  constexpr int work_size = 30;
  int length = int(strnlen(text, work_size));
  if (length >= width || width > work_size) return;
  // The old and new places overlap, hence memmove; the extra byte carries the terminator along.
  // The buffer must have room for width + 1 bytes.
  std::memmove(text + (width - length), text, size_t(length) + 1);
  std::memset(text, '0', size_t(width - length));
}

const char* format_history_line(const history_data& r) {
  char date[32], time[32], run[32];
  char d[40], t[40], m[40];
  padded_number(date, sizeof date, uint32_t(r.run_date), 6);
  std::snprintf(d, sizeof d, "%2.2s/%2.2s/%2.2s", date + 4, date + 6, date + 2);
  padded_number(time, sizeof time, uint32_t(r.time_of_day), 6);
  std::snprintf(t, sizeof t, "%2.2s:%2.2s:%2.2s", time, time + 2, time + 4);
  padded_number(run, sizeof run, int16_t(r.run_time), 4);
  std::snprintf(m, sizeof m, "%2.2s:%2.2s", run, run + 2);
  std::snprintf(statistics_work.history_line, sizeof statistics_work.history_line,
                " %-8.8s %-8.8s %-13.13s   %3d%c    %3d  %4d  %4d  %4d     %s  %3d", d, t,
                exercise_name(r.selection_code), r.accuracy, '%', r.net_wpm, int(r.chars_done),
                int(r.net_words), int(r.error_count), m, r.gross_wpm);
  return statistics_work.history_line;
}

int history_key() {
  while (!poll_keyboard()) {
  }
  int scan = key_event.key_scan;
  if (scan >= scan::f1 && scan <= scan::f5) {
    note_typing_screen(false);
    note_menu_key(scan);
    settings_record.current_menu = int16_t(scan - (scan::f1 - 1));
    return leave_for_menu;
  }
  switch (scan) {
    case scan::esc:
    case scan::f10:
      note_menu_key(scan::f10);
      return leave;
    case scan::f7:
      return print;
    case scan::home:
      return go_home;
    case scan::end:
      return go_end;
    case scan::up:
      return -1;
    case scan::down:
    case scan::space:
    case scan::enter:
      return 1;
    case scan::pgup:
      return -list_rows;
    case scan::pgdn:
      return list_rows;
    default:
      play_cue(cue_double_bell);
      return 0;
  }
}

int browse_history() {
  const int first = 0, last = saved_history.history_count - 1;
  int top = std::max(first, last - 9);  // the newest ten records
  int bottom = top;
  bool redraw = true;
  for (;;) {
    if (redraw) bottom = draw_list(top, last);
    int k = history_key();
    redraw = k != 0;
    if (k == leave || k == leave_for_menu) return k;
    if (k == go_home) {
      top = first;
    } else if (k == go_end) {
      top = end_top(first, last);
    } else if (k == print) {
      print_history();
    } else if (k != 0) {
      int next = top + k;
      if (next < first) {
        if (top == first) redraw = false;
        top = first;
      } else if (next > last) {
        if (bottom == last)
          redraw = false;
        else
          top = end_top(first, last);
      } else {
        top = next;
      }
    }
  }
}

void show_performance_history() {
  set_video_mode(hw::mode_text);
  save_text_screen();
  Window* heading = open_window(wn_noframe, 0, 0, 80, 4, attr(colour::white, colour::blue),
                                attr(colour::white, colour::blue));
  wn_sync(heading, -1);
  wn_puts(heading, 0, 28, msg(messages::history_title));
  wn_puts(heading, 2, 0, msg(messages::history_heads_1));
  wn_puts(heading, 3, 0, msg(messages::history_heads_2));
  statistics_work.list_win =
      open_window(wn_noframe, 4, 0, 80, list_rows, attr(colour::black, colour::blue),
                  attr(colour::black, colour::blue));
  wn_sync(statistics_work.list_win, 0);
  wn_putsa(statistics_work.list_win, 4, 26, msg(messages::history_reading),
           attr(colour::black, colour::blue));
  Window* keys = open_window(wn_noframe, 23, 0, 80, 2, attr(colour::white, colour::blue),
                             attr(colour::white, colour::blue));
  wn_sync(keys, 0);
  wn_puts(keys, 0, 1, msg(messages::history_keys_1));
  wn_puts(keys, 1, 1, msg(messages::history_keys_2));

  bool ok = load_history();
  wn_clr(statistics_work.list_win);
  if (ok) {
    browse_history();
  } else {
    wn_putsa(statistics_work.list_win, 5, 29, msg(messages::history_none_1),
             attr(colour::red, colour::blue));
    wn_putsa(statistics_work.list_win, 7, 12, msg(messages::history_none_2),
             attr(colour::red, colour::blue));
    wn_putsa(statistics_work.list_win, 10, 30, msg(messages::history_none_3),
             attr(colour::light_grey, colour::blue));
    wait_any_key();
  }
  wn_close(heading);
  wn_close(statistics_work.list_win);
  wn_close(keys);
  statistics_work.list_win = nullptr;
  restore_text_screen();
  free_history();
}

std::string history_print_text() {
  const std::string separator(80, '-');
  std::string text;
  char line[160];
  int lines = lines_per_page + 2, page = 0;  // the first record starts a page
  for (int i = 0; i < saved_history.history_count; ++i) {
    if (++lines > lines_per_page - 1) {
      if (page > 0) text += "\f\n";
      std::snprintf(line, sizeof line, "PAGE: %d\n", ++page);
      text += line;
      text += std::string(27, ' ') + msg(messages::history_title) + "\n\n";
      text += std::string(msg(messages::history_heads_1)) + "\n";
      text += std::string(msg(messages::history_heads_2)) + "\n";
      text += separator + "\n";
      lines = 0;
    }
    text += std::string(format_history_line(saved_history.history_records[i])) + "\n";
  }
  return text + "\f\n";
}

void print_history() {
  Window* w = open_window(wn_framed, 8, 9, 60, 4, attr(colour::yellow, colour::green),
                          attr(colour::white, colour::green));
  wn_sync(w, -1);
  wn_puts(w, 1, 4, msg(messages::print_prompt_1));
  wn_puts(w, 2, 17, msg(messages::print_prompt_2));
  while (!poll_keyboard()) {
  }
  // Every key but Esc starts the printing; Esc just closes the window.
  if (key_event.key_scan != scan::esc) {
    wn_clr(w);
    wn_putsa(w, 1, 25, msg(messages::printing), attr(colour::yellow, colour::green));
    print_text(history_print_text());  // a failure has been shown as a device error
  }
  wn_close(w);
}
