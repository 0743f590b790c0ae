// The error box: a red window titled with the product name that shows a formatted message
// and waits for a key.
#include "services/error_box.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/bios_text.h"
#include "platform/console.h"
#include "platform/hardware.h"
#include "platform/keyboard.h"
#include "platform/textwin.h"
#include "platform/video.h"
#include "services/colours.h"
#include "state/settings_record.h"

const char* const device_error_texts[device_error_count] = {
    "Write Protected Disk",  // 0
    "Unknown Unit",          // 1
    "Drive Not Ready",       // 2
    "Unknown Command",       // 3
    "CRC Error",             // 4
    "Bad Drive",             // 5
    "Seek Error",            // 6
    "Unknown Media Type",    // 7
    "Sector Not Found",      // 8
    "Printer Out of Paper",  // 9
    "Write Fault",           // 10
    "Read Fault",            // 11
    "General Failure",       // 12
};

namespace {

constexpr int box_row = 1, box_col = 20, box_width = 38, box_height = 6;
constexpr uint8_t box_attr = attr(colour::black, colour::red),
                  title_attr = attr(colour::light_grey, colour::red),
                  message_attr = attr(colour::white, colour::red);
constexpr int first_row = 2, prompt_row = 5, text_col = 3;
constexpr size_t row_chars = 39;  // a longer line goes on with its 40th character

// Each line of the message starts a row; the window cuts every row at its right edge.
void write_message(Window* w, const char* message) {
  int row = first_row;
  const char* part = message;
  for (;;) {
    size_t len = std::strcspn(part, "\n");
    for (size_t done = 0; row < box_height; done += row_chars) {
      char piece[row_chars + 1] = {};
      std::memcpy(piece, part + done, std::min(row_chars, len - done));
      wn_putsa(w, row++, text_col, piece, message_attr);
      if (done + row_chars >= len) break;
    }
    if (part[len] != '\n' || row >= box_height) return;
    part += len + 1;
  }
}

}  // namespace

void error_box(const char* format, ...) {
  char message[error_box_buffer_size];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);  // longer messages are cut
  va_end(args);
  shown_error.last_error_message = message;

  // The box is a text window: the graphics typing screen gives way to the text screen.
  if (settings_record.screen_mode == 2 || get_video_config().mode == hw::mode_vga12) {
    set_video_mode(hw::mode_text);
    bios_fill_attr(0, 0, 24, 79, 0);
    settings_record.screen_mode = 1;
  }
  save_text_screen();
  Window* w = open_window(wn_framed, box_row, box_col, box_width, box_height, box_attr, box_attr);
  if (w) {
    wn_putsa(w, 0, 13, "Keystrelle", title_attr);
    wn_putsa(w, 1, 1, "Error:", box_attr);
    write_message(w, message);
    wn_putsa(w, prompt_row, 0, " Press any key to resume...", box_attr);
  } else {
    con_printf("\nKeystrelle Error: %s\n", message);  // without the window, at the cursor
  }
  flush_keys();
  read_key();
  if (w) wn_close(w);
  set_text_position(12, 1);
  con_puts("\n\n");
}

void device_error_handler(int error_code) {
  if (error_code < 0 || error_code >= device_error_count) error_code = 12;  // General Failure
  char message[64];
  std::snprintf(message, sizeof message, "DEVICE ERROR; %s", device_error_texts[error_code]);
  error_box("%s", message);
}
