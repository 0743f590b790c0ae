// The character-group submenus and the three commands that open them.
#include "menus/submenus.h"

#include <cstring>

#include "menus/menu_commands.h"
#include "menus/menu_driver.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "message_offsets.h"
#include "platform/keyboard.h"
#include "platform/textwin.h"
#include "services/colours.h"
#include "services/error_box.h"
#include "services/key_codes.h"
#include "services/key_direction.h"
#include "services/messages.h"
#include "services/settings_changes.h"
#include "state/drill_characters.h"
#include "state/navigation.h"
#include "state/settings_record.h"

namespace {

constexpr uint8_t window_attr = attr(colour::black, colour::light_grey),
                  frame_attr = attr(colour::blue, colour::light_grey),
                  highlight_attr = attr(colour::white, colour::black);
constexpr int key_help_row = 13;
constexpr int no_entry = 1;  // NO NUMBERS, NO CAPS
constexpr int letters_first_group = 4;

const char* const key_help[] = {"\x18\x19 Keys to move cursor", "Press: <ent> to select;",
                                "F1 key for HELP; <ESC>"};

// What each submenu command works on.
struct group_list {
  int submenu;
  void (*store)(const char* list);  // into its drill list of the settings
  size_t size;
  int first_collected;  // the first entry whose characters go into the list
  size_t qualifying;    // the list qualifies when it is longer than this
  int keep[7];          // the reset_selection arguments
  int help_topic;
};

template <auto field>
void store_list(const char* list) {
  set_setting_text(field, list, sizeof(settings_record.*field));
}

void draw_item(int entry, uint8_t attr) {
  const menu_item& item = active_menu().items[entry];
  wn_putsa(menus_shown.submenu_window, item.row, item.column, item.label, attr);
}

// Writes the mark into the label and at once onto the submenu's screen.
void mark_item(int menu, int entry, bool ticked) {
  set_entry_mark(menu, entry, ticked);
  const menu_item& item = menu_table[menu].items[entry];
  wn_putca(menus_shown.submenu_window, item.row, 0, uint8_t(item.label[0]), window_attr);
}

// What the command of `submenu` (6, 7 or 8) works on.
group_list groups_of(int submenu);

// The list rebuilt from the ticked groups, and the drill chosen when the list qualifies;
// the command's entry in BEGINNER DRILLS shows whether it did, on the menu's window too
// when `draw` is set.
void apply_groups(int entry, const group_list& g, bool draw = true) {
  char list[sizeof settings_data::drill_letters] = {};  // the longest of the three lists
  const menu_record& m = menu_table[g.submenu];
  for (int e = g.first_collected; e < menu_entry_count(g.submenu); ++e) {
    const menu_item& item = m.items[e];
    const char* characters = entry_description(g.submenu, e);
    if (item.label[0] != tick_char || !characters) continue;
    // The tables never fill a list; a longer description is cut to fit.
    std::strncat(list, characters, g.size - 1 - std::strlen(list));
  }
  bool qualifies = std::strlen(list) > g.qualifying;
  if (g.submenu == letters_submenu)
    if (char* enter = std::strchr(list, '\n')) *enter = enter_in_lists;
  g.store(list);
  if (qualifies) {
    const int* k = g.keep;
    replace_selection(k[0], k[1], k[2], k[3], k[4], k[5], k[6]);
    if (g.submenu == capitals_submenu) set_setting(&settings_data::capitals_only, 0);
    choose_selection(0, 1);
    selection.selection_menu = beginner_menu;
  }
  const menu_item& own = menu_table[beginner_menu].items[entry];
  set_entry_mark(beginner_menu, entry, qualifies);
  if (draw) wn_putc(menus_shown.active_window, own.row, 0, uint8_t(own.label[0]));
}

// The submenu, its groups applied, then help if it was asked for.
int run_group_command(int entry, const group_list& g) {
  menus_shown.open_submenu = g.submenu;  // for a quit that comes meanwhile
  menus_shown.open_entry = entry;
  int r = run_submenu(g.submenu, 3, 26, 24, 16);
  menus_shown.open_submenu = 0;
  wn_close(menus_shown.submenu_window);
  menus_shown.submenu_window = nullptr;
  apply_groups(entry, g);
  if (r == submenu_help) r = quick_help(g.submenu, g.help_topic);
  return r;
}

}  // namespace

int run_submenu(int menu, int row, int column, int width, int height) {
  menus_shown.active_menu = int16_t(menu);
  menu_window_state& mw = menu_entries.windows[menu];
  mw.current_item = mw.chosen_item = 0;
  menus_shown.submenu_window =
      open_window(wn_grow, row, column, width, height, window_attr, frame_attr);
  if (!menus_shown.submenu_window) {
    error_box("%s", msg(messages::no_submenu_window));
    return leave_menus;
  }
  wn_sync(menus_shown.submenu_window, 0);
  wn_titlea(menus_shown.submenu_window, active_menu().title, frame_attr);
  for (int e = 0; e < menu_entry_count(menu); ++e) draw_item(e, window_attr);
  for (int i = 0; i < 3; ++i)
    wn_putsa(menus_shown.submenu_window, key_help_row + i, 1, key_help[i], frame_attr);

  menus_shown.submenu_item = active_menu().first_item;
  for (;;) {
    draw_item(menus_shown.submenu_item, highlight_attr);
    uint16_t scan = read_key() >> 8;
    if (scan == scan::esc) return 0;
    if (scan == scan::f1) return submenu_help;
    int direction = key_direction(scan);
    if (scan == scan::enter) {
      const menu_item& item = active_menu().items[menus_shown.submenu_item];
      mw.current_item = mw.chosen_item = menus_shown.submenu_item;
      if (item.command) return submenu_help;
      if (item.param1 == exit_entry) return 0;
      toggle_submenu_item(menu);
      direction = 'D';
    }
    draw_item(menus_shown.submenu_item, window_attr);
    menus_shown.submenu_item += direction == 'D' ? 1 : -1;
    if (menus_shown.submenu_item < active_menu().first_item)
      menus_shown.submenu_item = active_menu().last_item;
    if (menus_shown.submenu_item > active_menu().last_item)
      menus_shown.submenu_item = active_menu().first_item;
  }
}

void toggle_submenu_item(int menu) {
  const menu_record& m = menu_table[menu];
  const menu_item& item = m.items[menus_shown.submenu_item];
  bool with_no_entry = menu == numbers_submenu || menu == capitals_submenu;
  if (with_no_entry && item.param1 == no_group_entry) {
    mark_item(menu, menus_shown.submenu_item, true);
    for (int e = menus_shown.submenu_item + 1;
         e < menu_entry_count(menu) && m.items[e].param1 < exit_entry; ++e)
      mark_item(menu, e, false);
    return;
  }
  mark_item(menu, menus_shown.submenu_item, item.label[0] != tick_char);
  if (!with_no_entry) return;

  mark_item(menu, no_entry, false);
  bool any = false;
  for (int e = 0; e < menu_entry_count(menu); ++e) any |= m.items[e].label[0] == tick_char;
  if (!any) mark_item(menu, no_entry, true);
}

void leave_open_submenu() {
  if (!menus_shown.open_submenu) return;
  const group_list g = groups_of(menus_shown.open_submenu);
  menus_shown.open_submenu = 0;
  wn_close(menus_shown.submenu_window);
  menus_shown.submenu_window = nullptr;
  apply_groups(menus_shown.open_entry, g);
}

namespace {

group_list letters_groups() {
  const settings_data& s = settings_record;
  return {letters_submenu,
          store_list<&settings_data::drill_letters>,
          sizeof s.drill_letters,
          0,
          9,
          {1, 0, 1, 1, 1, 0, 1},
          7};
}

group_list numbers_groups() {
  const settings_data& s = settings_record;
  return {numbers_submenu,
          store_list<&settings_data::drill_numbers>,
          sizeof s.drill_numbers,
          2,
          0,
          {1, 1, 0, 1, 1, 0, 1},
          8};
}

group_list capitals_groups() {
  const settings_data& s = settings_record;
  return {capitals_submenu,
          store_list<&settings_data::drill_capitals>,
          sizeof s.drill_capitals,
          2,
          0,
          {1, 1, 1, 0, 1, 0, 0},
          9};
}

group_list groups_of(int submenu) {
  return submenu == letters_submenu   ? letters_groups()
         : submenu == numbers_submenu ? numbers_groups()
                                      : capitals_groups();
}

}  // namespace

int add_more_letters(int entry, int) {
  return run_group_command(entry, letters_groups());
}

int add_numbers(int entry, int) {
  return run_group_command(entry, numbers_groups());
}

int add_capitals(int entry, int) {
  return run_group_command(entry, capitals_groups());
}

void choose_first_groups(int menu, int count) {
  const menu_record& m = menu_table[menu];
  bool letters = menu == letters_submenu;
  // The letters keep their home keys and space bar; the other two untick their NO entry.
  int first = letters ? letters_first_group : 2;
  if (letters) {
    set_entry_mark(menu, 0, true);
    set_entry_mark(menu, 1, true);
  } else {
    set_entry_mark(menu, no_entry, count == 0);
  }
  for (int e = first; e < menu_entry_count(menu) && m.items[e].param1 < exit_entry; ++e)
    set_entry_mark(menu, e, e - first < count);
  group_list g = groups_of(menu);
  int entry = letters                   ? more_letters_entry
              : menu == numbers_submenu ? numbers_entry
                                        : capitals_entry;
  apply_groups(entry, g, false);
}
