// The menu driver.
#include "menus/menu_driver.h"

#include "menus/menu_table.h"
#include "menus/selection.h"
#include "message_offsets.h"
#include "platform/bios_text.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/textwin.h"
#include "services/colours.h"
#include "services/error_box.h"
#include "services/key_codes.h"
#include "services/key_direction.h"
#include "services/keyboard_poll.h"
#include "services/messages.h"
#include "services/session_navigation.h"
#include "state/settings_record.h"

const menu_record& active_menu() {
  return menu_table[menus_shown.active_menu];
}

Window*& description_window = menu_entries.windows[description_menu].window;

namespace {

constexpr uint8_t highlight_attr = attr(colour::white, colour::black);
constexpr uint8_t line_attr =
    attr(colour::black, colour::light_grey);  // the banner and the description line
constexpr uint8_t window_opened = 0xFF;
// The help takes interior rows 13 to 15, the last of 16. The longest of menus 1-5 have 13 entries
// in rows 0 to 12, so one more entry would run into it.
constexpr int key_help_row = 13;
constexpr int idle_seconds = 7;  // the hint comes once more than this has passed
constexpr int kind_exit_prompt = -1;

const char* const key_help[] = {" \x18 \x19  Keys to move the cursor;  ",
                                "Press: <ent> to select the item; ",
                                "F-key=shortcut select; or <ESC> "};

// The idle hint, ended by an empty text: an arrow pointing at the menu's first entry.
const char* const idle_hint[] = {"\x11\xC4\xC4\xC4\xC4<<",
                                 " Select this",
                                 " item or press",
                                 " F10 anytime",
                                 " to start",
                                 " typing.",
                                 ""};
constexpr uint8_t hint_arrow_attr = attr(colour::red, colour::black) | blink,
                  hint_text_attr = attr(colour::red, colour::black);

// The background values are built with a black foreground, whose bits are 0, so the OR puts the
// entry colour in without disturbing the background: light green on blue for menu 4.
uint8_t entry_attr(int menu) {
  return menu_geometry[menu].background | menu_geometry[menu].entry_fg;
}

void draw_entry(int entry, uint8_t attr) {
  const menu_item& item = active_menu().items[entry];
  wn_putsa(menus_shown.active_window, item.row, item.column, item.label, attr);
}

void show_description(int entry) {
  wn_clr(description_window);
  if (const char* text = entry_description(menus_shown.active_menu, entry))
    wn_putsa(description_window, 0, 1, text, line_attr);
}

void highlight(int entry) {
  draw_entry(entry, highlight_attr);
  show_description(entry);
}

// Creates the menu's window with its title and key help, and the description line when it
// is not there yet. False after the failure was shown.
bool open_menu_window(int menu, int row, int column, int width, int height) {
  const menu_window_geometry& g = menu_geometry[menu];
  const menu_record& m = menu_table[menu];
  menu_window_state& mw = menu_entries.windows[menu];
  mw.chosen_item = 0;
  Window* w = open_window(wn_framed, row, column, width, height, entry_attr(menu),
                          g.background | g.border_fg);
  if (!w) {
    error_box("%s", msg(messages::no_menu_window));
    return false;
  }
  wn_sync(w, 0);
  wn_titlea(w, m.title, g.background | g.title_fg);
  mw.window = w;
  mw.window_open = window_opened;
  for (int i = 0; i < 3; ++i)
    wn_putsa(w, key_help_row + i, 1, key_help[i], g.background | g.key_help_fg);

  menu_window_state& line = menu_entries.windows[description_menu];
  if (!line.window_open) {
    Window* d = open_window(wn_framed, 22, 0, 78, 1, line_attr, line_attr);
    if (!d) {
      error_box("%s", msg(messages::no_description_window));
      return false;
    }
    wn_sync(d, 0);
    line.window = d;
    line.window_open = window_opened;
  }
  return true;
}

// Waits for a key, showing the idle hint once after idle_seconds; the keys typed ahead of
// it are discarded. The key's scan code.
uint16_t wait_for_menu_key() {
  int64_t since = calendar_time();
  bool hint_shown = false;
  while (!poll_keyboard()) {
    if (!hint_shown && calendar_time() - since > idle_seconds) {
      show_idle_hint(menus_shown.shown_menu);
      hint_shown = true;
    }
  }
  uint16_t scan = key_event.key_scan;
  flush_keys();
  return scan;
}

}  // namespace

void show_menus(int menu) {
  save_text_screen();
  bios_hide_cursor();
  menus_shown.banner_window = open_window(wn_framed, 0, 0, 19, 4, line_attr, line_attr);
  wn_putsa(menus_shown.banner_window, 1, 2, msg(messages::banner_name), line_attr);
  wn_putsa(menus_shown.banner_window, 2, 5, msg(messages::banner_line), line_attr);

  // current_menu comes from the settings file: anything but menus 1-5 starts at the main menu.
  menus_shown.shown_menu =
      int16_t(menu >= main_menu && menu <= keyboard_helpers_menu ? menu : main_menu);
  for (;;) {
    const menu_window_geometry& g = menu_geometry[menus_shown.shown_menu];
    menus_shown.hint_window =
        open_window(wn_noframe, g.row + 1, g.column + g.width + 2, 14, 7, 0, 0);
    int r = run_menu(menus_shown.shown_menu, g.row, g.column, g.width, g.height);
    wn_close(menus_shown.hint_window);
    menus_shown.hint_window = nullptr;
    if (r == menu_escaped) continue;
    if (r == leave_menus) break;
    const menu_item& item = menu_table[menus_shown.shown_menu].items[r];
    if (item.command(item.param1, item.param2) == leave_menus) break;
  }

  close_all_menus();
  wn_close(menus_shown.banner_window);
  menus_shown.banner_window = nullptr;
  settings_record.current_menu = menus_shown.shown_menu;
  restore_text_screen();
}

int run_menu(int menu, int row, int column, int width, int height) {
  menus_shown.active_menu = int16_t(menu);
  menu_window_state& mw = menu_entries.windows[menu];
  if (!mw.window_open && !open_menu_window(menu, row, column, width, height)) return leave_menus;
  menus_shown.active_window = mw.window;
  wn_activate(menus_shown.active_window);

  uint8_t attr = entry_attr(menu);
  for (int e = 0; e < menu_entry_count(menu); ++e) draw_entry(e, attr);
  menus_shown.highlighted_item = mw.current_item;
  draw_entry(menus_shown.highlighted_item, attr);
  flush_keys();

  for (;;) {
    highlight(menus_shown.highlighted_item);
    uint16_t scan = wait_for_menu_key();
    if (scan == scan::esc) {
      if (menu == main_menu) {
        note_resume_kind(settings_record.exercise_kind);
        settings_record.exercise_kind = kind_exit_prompt;
        return leave_menus;
      }
      close_all_menus();
      menus_shown.shown_menu = main_menu;
      return menu_escaped;
    }
    if (scan == scan::enter) {
      mw.chosen_item = mw.current_item = menus_shown.highlighted_item;
      return menus_shown.highlighted_item;
    }
    int k = find_hot_key(scan);
    if (k != -1) {
      draw_entry(menus_shown.highlighted_item, attr);
      menus_shown.highlighted_item = int16_t(k);
      highlight(k);
      mw.chosen_item = mw.current_item = int16_t(k);
      return k;
    }
    draw_entry(menus_shown.highlighted_item, attr);
    menus_shown.highlighted_item += key_direction(scan) == 'D' ? 1 : -1;
    if (menus_shown.highlighted_item < active_menu().first_item)
      menus_shown.highlighted_item = active_menu().last_item;
    if (menus_shown.highlighted_item > active_menu().last_item)
      menus_shown.highlighted_item = active_menu().first_item;
  }
}

int find_hot_key(uint16_t scan) {
  if (scan == 0) return -1;
  for (int e = 0; e < menu_items_size && active_menu().items[e].row != end_marker_row; ++e)
    if (active_menu().items[e].hot_key == scan) return e;
  return -1;
}

void show_idle_hint(int) {
  for (int row = 0; *idle_hint[row]; ++row)
    wn_putsa(menus_shown.hint_window, row, 0, idle_hint[row],
             row == 0 ? hint_arrow_attr : hint_text_attr);
}

void close_menu(int menu) {
  menu_window_state& m = menu_entries.windows[menu];
  menus_shown.active_window = m.window;
  m.window = nullptr;
  wn_close(menus_shown.active_window);
  menus_shown.active_window = nullptr;  // the handle is gone with the window
  m.window_open = 0;
}

void close_all_menus() {
  for (int m = 0; m < menu_count; ++m)
    if (menu_entries.windows[m].window_open) close_menu(m);
}
