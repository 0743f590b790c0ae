// The help topic menu and the help facility around it. The topic list is a block of the
// message table that also keeps the menu's state between topics: whether its window is
// open, the entry chosen last and the entry to highlight.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "datafiles/message_table.h"
#include "help/help.h"
#include "message_offsets.h"
#include "platform/bios_text.h"
#include "platform/hardware.h"
#include "platform/keyboard.h"
#include "platform/textwin.h"
#include "platform/video.h"
#include "services/colours.h"
#include "services/error_box.h"
#include "services/key_codes.h"
#include "services/key_direction.h"
#include "services/messages.h"
#include "state/navigation.h"
#include "state/program_paths.h"

namespace {

// The block of the topics and its fields.
constexpr int topics = messages::help_topics;
constexpr int open_flag = topics + 4, chosen_entry = topics + 6, highlight_entry = topics + 8,
              first_entry = topics + 10, last_entry = topics + 12, entries = topics + 14;
constexpr int entry_size = 36, label_offset = 4, value_offset = 34, end_row = 99;
// The title of the topic whose file number is v: the label of entry v + 1 after its two
// leading spaces.
constexpr int topic_titles = topics + 56;

constexpr uint8_t menu_attr = attr(colour::black, colour::light_grey);
constexpr int result_esc = 98, result_no_window = 99;

int entry_at(int k) {
  return entries + entry_size * k;
}
bool entry_in_table(int k) {
  return k >= 0 && entry_at(k) + entry_size <= message_table_size;
}

void put_entry(int k, uint8_t attr) {
  if (!entry_in_table(k)) return;
  wn_putsa(help_reading.topic_window, msg_word(entry_at(k)), msg_word(entry_at(k) + 2),
           msg(entry_at(k) + label_offset), attr);
}

// Foreground and background exchanged; blink and intensity stay where they are.
uint8_t highlight_of(uint8_t attr) {
  return uint8_t((attr & 0x88) | (attr & 0x07) << 4 | (attr >> 4 & 0x07));
}

}  // namespace

int help_topic_menu(int topic) {
  if (!msg_word(open_flag)) {
    put_message_word(highlight_entry, topic + 1);
    put_message_word(chosen_entry, 0);
    help_reading.topic_window =
        open_window(wn_framed, 2, 20, 33, 19, menu_attr, attr(colour::light_grey, colour::blue));
    if (!help_reading.topic_window) {
      error_box("%s", msg(messages::no_window_memory));
      return result_no_window;
    }
    wn_sync(help_reading.topic_window, 0);
    put_message_word(open_flag, -1);
    for (int k = 0; entry_in_table(k) && msg_word(entry_at(k)) != end_row; ++k)
      put_entry(k, menu_attr);
  }
  wn_activate(help_reading.topic_window);
  put_entry(msg_word(chosen_entry), menu_attr);

  int first = msg_word(first_entry), last = msg_word(last_entry);
  int i = msg_word(highlight_entry);
  if (i < first || i > last) i = first;  // a topic without an entry starts on the first
  for (;;) {
    put_entry(i, highlight_of(menu_attr));
    int scan = read_key() >> 8;
    if (scan == scan::esc) return result_esc;
    if (scan == scan::enter) {
      put_message_word(highlight_entry, i);
      put_message_word(chosen_entry, i);
      return msg_word(entry_at(i) + value_offset);
    }
    put_entry(i, menu_attr);
    i += key_direction(scan) == 'D' ? 1 : -1;
    if (i < first) i = last;
    if (i > last) i = first;
  }
}

namespace {

// A layout may bring pages of its own for a topic that names its keys: h07-dvorak.hlp is
// shown in place of h07.hlp while the dvorak layout is loaded.
std::string help_file_name(int topic) {
  char name[16];
  std::snprintf(name, sizeof name, "h%02d", topic);
  std::string layout(paths.keyboard_name, strnlen(paths.keyboard_name, keyboard_name_size));
  std::string own = std::string(name) + "-" + layout + ".hlp";
  if (access((std::string(paths.program_dir) + own).c_str(), R_OK) == 0) return own;
  return std::string(name) + ".hlp";
}

}  // namespace

int show_help(int topic) {
  save_text_screen();
  for (;;) {
    int v = help_topic_menu(topic);
    if (v == result_esc || v == result_no_window) break;
    if (!load_help_file(help_file_name(v).c_str())) break;
    Window* page = open_window(wn_framed, 0, 0, 78, 23, attr(colour::light_grey, colour::blue),
                               attr(colour::light_grey, colour::blue));
    if (!page) {
      error_box("%s", msg(messages::no_window_memory));
      free_help_file();
      break;
    }
    int title = topic_titles + entry_size * v;
    char heading[40];
    std::snprintf(heading, sizeof heading, "\xB5 %s \xC6",
                  v >= 0 && title < message_table_size ? msg(title) : "");
    wn_title(page, heading);
    wn_wrap(page, 0);
    CursorPosition cursor = bios_get_cursor();
    bios_hide_cursor();
    wn_locate(page, 0, 0);
    show_help_pages(page);
    wn_close(page);
    bios_set_cursor(0, cursor.row, cursor.col);
    free_help_file();
  }
  wn_close(help_reading.topic_window);
  help_reading.topic_window = nullptr;
  put_message_word(open_flag, 0);
  restore_text_screen();
  return 0;
}

void help_dispatch() {
  set_video_mode(hw::mode_text);
  display_cursor(false);
  clear_screen(clear_all);
  show_help(navigation.help_topic);
  clear_screen(clear_all);
}
