// The time-limit list: a highlighted entry moved with the keys of the menus, wrapping at both
// ends, and remembered for the next time the list opens.
#include "engine/time_limits.h"

#include <string>
#include <vector>

#include "message_offsets.h"
#include "platform/keyboard.h"
#include "platform/textwin.h"
#include "services/box_styles.h"
#include "services/colours.h"
#include "services/error_box.h"
#include "services/key_codes.h"
#include "services/key_direction.h"
#include "services/message_blocks.h"
#include "services/messages.h"

// Each entry's row equals its index, which lets the list code use one number for both. All twelve
// limits are non-zero, so a result of 0 can only mean that nothing was chosen.
const time_limit_entry time_limit_table[time_limit_count + 1] = {
    {0, 0, " 1 Minute  ", 60},
    {1, 0, " 2 Minutes ", 120},
    {2, 0, " 3 Minutes ", 180},
    {3, 0, " 4 Minutes ", 240},
    {4, 0, " 5 Minutes ", 300},
    {5, 0, " 6 Minutes ", 360},
    {6, 0, " 7 Minutes ", 420},
    {7, 0, " 8 Minutes ", 480},
    {8, 0, " 9 Minutes ", 540},
    {9, 0, "10 Minutes ", 600},
    {10, 0, "15 Minutes ", 900},
    {11, 0, "20 Minutes ", 1200},
    {0, 0, "", 0},
};

namespace {

constexpr uint8_t list_attr = attr(colour::white, colour::green),
                  highlight_attr = attr(colour::white, colour::black);

// Rewrites the whole label in the given attribute, so the same call draws an entry, highlights it
// or takes the highlight away.
void put_entry(Window* w, int i, uint8_t attr) {
  const time_limit_entry& e = time_limit_table[i];
  wn_putsa(w, e.row, e.column, e.label, attr);
}

}  // namespace

int choose_time_limit() {
  Window* backdrop = open_window(wn_noframe, 3, 18, 34, 19, 0, 0);
  Window* box = open_window(wn_framed, 4, 20, 16, 8, attr(colour::light_grey, colour::magenta),
                            attr(colour::white, colour::magenta));
  std::vector<std::string> heading = block_lines(messages::limit_heading, 18, false);
  for (size_t i = 0; i < heading.size(); ++i)
    wn_putsa(box, int(i), 0, heading[i].c_str(), attr(colour::black, colour::magenta));
  // The list opens at column 38, beside the heading box at column 20, and has closed its own
  // window by the time it returns.
  int result = time_limit_list(6, 38, 10, 12);
  wn_close(box);
  wn_close(backdrop);
  return result;
}

int time_limit_list(int row, int col, int width, int height) {
  use_box_style(single_box);
  Window* w = open_window(wn_framed, row, col, width, height, list_attr, list_attr);
  if (!w) {
    use_box_style(double_box);  // the windows opened later keep their usual frame
    error_box("%s", msg(messages::no_window_memory));
    return 0;
  }
  for (int i = 0; i < time_limit_count; ++i) put_entry(w, i, list_attr);

  int current = timed_exercises.last_time_choice - 1;
  if (current < 0 || current >= time_limit_count) current = 0;
  int result = 0;
  for (;;) {
    put_entry(w, current, highlight_attr);
    int scan = read_key() >> 8;
    if (scan == scan::esc) break;
    if (scan == scan::enter) {
      result = time_limit_table[current].seconds;
      break;
    }
    put_entry(w, current, list_attr);
    int direction = key_direction(scan);
    if (direction == 'D') current = current + 1 == time_limit_count ? 0 : current + 1;
    if (direction == 'U') current = current == 0 ? time_limit_count - 1 : current - 1;
  }
  timed_exercises.last_time_choice = int16_t(current + 1);
  wn_close(w);
  use_box_style(double_box);
  return result;
}
