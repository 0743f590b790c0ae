// The exit prompt: Y or Enter leaves, N or Esc stays, H shows the performance history.
#include "control/exit_prompt.h"

#include <cctype>

#include "message_offsets.h"
#include "platform/console.h"
#include "platform/hardware.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "services/clocks.h"
#include "services/key_codes.h"
#include "services/messages.h"
#include "services/sound_cues.h"

namespace {

constexpr int prompt_color = 15;  // white: the colour the original asked for is out of range

void print_at(int row, int col, const char* text) {
  set_text_position(row, col);
  con_puts(text);
}

}  // namespace

int ask_exit() {
  set_video_mode(hw::mode_startup);
  set_text_rows(25);
  clear_screen(clear_all);
  set_text_color(prompt_color);
  print_at(7, 18, msg(messages::exit_question));
  print_at(10, 43, "YES =  y/Y");
  print_at(11, 44, "NO =  n/N");
  print_at(12, 22, "Show Performance History =  h/H");
  print_at(14, 41, "Select: [ Y ]");
  for (;;) {
    set_text_position(14, 51);
    uint16_t key;
    do key = read_key();
    while (key >> 8 == scan::digit_2);
    int ch = std::toupper(key & 0xFF);
    con_printf("%c", ch ? ch : ' ');  // over the Y between the brackets; DOS wrote NUL blank
    wait_hundredths(20);
    if (ch == 'Y' || ch == key_char::enter) return -1;
    if (ch == 'N' || ch == key_char::esc) return 0;
    if (ch == 'H') return 93;
    play_cue(cue_no_key);
  }
}
