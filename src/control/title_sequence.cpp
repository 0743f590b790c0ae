// The title sequence: a blue screen with four windows and a middle box, a pause of up to
// 40 seconds, then the introduction window that waits for a key.
#include "control/title_sequence.h"

#include "message_offsets.h"
#include "platform/bios_text.h"
#include "platform/keyboard.h"
#include "platform/textwin.h"
#include "services/clocks.h"
#include "services/colours.h"
#include "services/key_waits.h"
#include "services/message_blocks.h"
#include "services/messages.h"

namespace {

// The lines of the lower left window and of the middle box.
constexpr int lower_left_lines[] = {messages::lower_left_1, messages::lower_left_2,
                                    messages::lower_left_3};
constexpr int middle_box_lines[] = {messages::middle_box_1, messages::middle_box_2};
// Record sizes passed to placed_texts and block_lines, which cut a message block into its texts;
// they have to match how the message table is laid out.
constexpr int intro_line_size = 61, green_box_size = 36, lower_right_size = 42;
constexpr int title_pause_seconds = 40;

// Each record brings its own row and column inside the window, so moving a text means changing the
// message block, not this code.
void put_placed(Window* w, int offset, int record_size, uint8_t attr) {
  for (const placed_text& t : placed_texts(offset, record_size))
    wn_putsa(w, t.row, t.col, t.text.c_str(), attr);
}

void show_opening_windows() {
  // Covers all 80 columns and 25 rows; the other windows open on top of it.
  Window* backdrop = open_window(wn_noframe, 0, 0, 80, 25, attr(colour::blue, colour::blue),
                                 attr(colour::blue, colour::blue));
  wait_hundredths(20);

  Window* title_box = open_window(wn_framed, 2, 48, 25, 3, attr(colour::blue, colour::light_grey),
                                  attr(colour::black, colour::light_grey));
  wn_putsa(title_box, 1, 2, msg(messages::title_box_line), attr(colour::black, colour::light_grey));
  wait_hundredths(40);

  Window* green_box = open_window(wn_framed, 2, 5, 35, 13, attr(colour::black, colour::green),
                                  attr(colour::white, colour::green));
  // 0x20 is black on green: background in the high four bits, text colour in the low four.
  put_placed(green_box, messages::green_box_texts, green_box_size, 0x20);

  Window* lower_left = open_window(wn_noframe, 19, 12, 27, 5, attr(colour::yellow, colour::blue),
                                   attr(colour::yellow, colour::blue));
  // Fills rows 0 to 2 of five; row 4 stays free for the line added after the middle box appears.
  for (int i = 0; i < 3; ++i)
    wn_putsa(lower_left, i, 0, msg(lower_left_lines[i]), attr(colour::light_grey, colour::blue));

  Window* lower_right = open_window(wn_noframe, 17, 42, 36, 8, attr(colour::white, colour::blue),
                                    attr(colour::white, colour::blue));
  put_placed(lower_right, messages::lower_right_texts, lower_right_size, 0x1F);

  // Drops keys typed while the windows were appearing, so that they cannot cut the long pause
  // short.
  flush_keys();
  Window* middle = open_window(wn_noframe, 8, 50, 23, 6, attr(colour::light_grey, colour::blue),
                               attr(colour::light_grey, colour::blue));
  wn_putsa(middle, 4, 6, msg(middle_box_lines[0]), attr(colour::light_grey, colour::blue));
  wn_putsa(middle, 5, 4, msg(middle_box_lines[1]), attr(colour::light_grey, colour::blue));
  wait_hundredths(90);
  wn_putsa(lower_left, 4, 2, msg(messages::lower_left_added), attr(colour::white, colour::blue));
  pause_then_flush(title_pause_seconds);
  wn_close(middle);

  // The backdrop goes last because the others lie on it. The two lower windows may close in either
  // order: columns 12 to 38 and 42 to 77 do not meet.
  for (Window* w : {lower_left, lower_right, green_box, title_box, backdrop}) wn_close(w);
  flush_keys();
}

void show_introduction() {
  // Paints the shade pattern straight onto the screen, one row of 80 per pass, so closing the
  // window below does not remove it.
  for (int row = 0; row < 25; ++row) {
    bios_set_cursor(0, row, 0);
    bios_write_char(0xB0, 0x70, 80);
  }
  bios_hide_cursor();
  constexpr uint8_t border = attr(colour::light_grey, colour::blue);
  Window* w = open_window(wn_shadow, 1, 8, 62, 21, attr(colour::black, colour::cyan), border);
  wn_titlea(w, msg(messages::intro_title), border | bright);
  // With wrapping off, a long line cannot run into the row of the next one.
  wn_wrap(w, 0);
  std::vector<std::string> lines = block_lines(messages::intro_lines, intro_line_size, true);
  for (size_t i = 0; i < lines.size(); ++i) wn_puts(w, int(i), 1, lines[i].c_str());
  // A key left over from before must not dismiss the text unread.
  flush_keys();
  wait_any_key();
  wn_close(w);
}

}  // namespace

void show_title_sequence() {
  // Comes before any drawing, so that the saved copy is the caller's screen.
  save_text_screen();
  bios_hide_cursor();
  show_opening_windows();
  show_introduction();
}
