// The menu driver on the machine: the tables as the screens show them, the highlight's
// moves and wraps, hot keys, the idle hint, Esc in each kind of menu, the highlight
// remembered between showings, and keys typed ahead.
#include <gtest/gtest.h>

#include <cstring>

#include "menu_fixture.h"
#include "menus/menu_commands.h"
#include "menus/submenus.h"
#include "platform/textwin.h"
#include "services/key_codes.h"
#include "services/key_direction.h"
#include "services/messages.h"
#include "state/navigation.h"

namespace {

constexpr char tick = char(0xFB);

// The screen row of entry `entry` of menu `menu` (1-5), and its first column.
int entry_row(int menu, int entry) {
  return menu_geometry[menu].row + 1 + menu_table[menu].items[entry].row;
}
int entry_col(int menu) {
  return menu_geometry[menu].column + 1;
}
// Row 23 of the screen: the description line's frame with `text` at column 2.
std::string description_line(const std::string& text) {
  return "\xBA " + text + std::string(77 - text.size(), ' ') + "\xBA";
}
// The entry of `menu` drawn highlighted on `cells`, -1 when none is.
int highlighted_on(const TextCells& cells, int menu) {
  int found = -1;
  for (int e = 0; e < menu_entry_count(menu); ++e)
    if (cells_attr(cells, entry_row(menu, e), entry_col(menu)) == 0x0F) {
      if (found != -1) return -2;  // two at once
      found = e;
    }
  return found;
}

using MenuTables = MenuTest;

// Labels of menus 1-5 are 33 characters (31 for "KAPS FOR KIDS"), submenu labels 24; every
// row follows from the index; the highlight's range ends at the last entry.
TEST_F(MenuTables, EntriesAreLaidOutAsTabled) {
  const int entries[menu_count] = {0, 13, 13, 9, 10, 12, 12, 7, 11};
  const int first[menu_count] = {0, 0, 0, 0, 0, 0, 3, 0, 0};
  for (int m = 1; m < menu_count; ++m) {
    SCOPED_TRACE(m);
    const menu_record& r = menu_table[m];
    ASSERT_EQ(menu_entry_count(m), entries[m]);
    EXPECT_EQ(r.first_item, first[m]);
    EXPECT_EQ(r.last_item, entries[m] - 1);
    for (int e = 0; e < entries[m]; ++e) {
      const menu_item& item = r.items[e];
      bool kids = m == beginner_menu && e == kaps_for_kids_entry;
      EXPECT_EQ(std::strlen(item.label), m < letters_submenu ? (kids ? 31u : 33u) : 24u) << e;
      EXPECT_EQ(item.row, m < letters_submenu ? e : e + 1);
      EXPECT_EQ(item.column, 0);
      EXPECT_EQ(item.param3, 0);
      if (m < letters_submenu) {
        EXPECT_NE(item.command, nullptr) << e;
        EXPECT_NE(item.description, nullptr) << e;
      }
    }
  }
  EXPECT_EQ(menu_entry_count(description_menu), 0);
}

TEST_F(MenuTables, NewUserTicks) {
  EXPECT_EQ(ticks(main_menu), std::vector<int>{6});
  EXPECT_EQ(ticks(beginner_menu), std::vector<int>{2});
  EXPECT_EQ(ticks(intermediate_menu), std::vector<int>{});
  EXPECT_EQ(ticks(advanced_menu), std::vector<int>{});
  EXPECT_EQ(ticks(keyboard_helpers_menu), (std::vector<int>{5, 7}));
  EXPECT_EQ(ticks(letters_submenu), (std::vector<int>{0, 1}));
  EXPECT_EQ(ticks(numbers_submenu), std::vector<int>{1});
  EXPECT_EQ(ticks(capitals_submenu), std::vector<int>{1});
}

TEST_F(MenuTables, KeyDirections) {
  for (int scan = 0; scan < 256; ++scan) {
    int expected = 0;
    for (int u : {14, 71, 72, 73, 75})
      if (scan == u) expected = 'U';
    for (int d : {15, 57, 77, 79, 80, 81})
      if (scan == d) expected = 'D';
    EXPECT_EQ(key_direction(uint16_t(scan)), expected) << scan;
  }
}

TEST_F(MenuTables, HotKeys) {
  struct Case {
    int menu;
    uint16_t scan;
    int entry;
  } cases[] = {
      {main_menu, 0x44, 0},
      {main_menu, 0x3B, 1},
      {main_menu, 0x3F, 5},
      {main_menu, 0x4D, 11},
      {main_menu, 0x4B, -1},
      {main_menu, 0x40, -1},
      {main_menu, 0, -1},  // no shortcut is not a shortcut: not "Beginner SKILL"
      {beginner_menu, 0, -1},
      {beginner_menu, 0x4B, 11},
      {beginner_menu, 0x43, 9},
      {intermediate_menu, 0x40, 6},
      {advanced_menu, 0x41, 7},
      {keyboard_helpers_menu, 0x4D, 11},
      {keyboard_helpers_menu, 0x3C, 2},
  };
  for (const Case& c : cases) {
    menus_shown.active_menu = int16_t(c.menu);
    EXPECT_EQ(find_hot_key(c.scan), c.entry) << c.menu << " " << c.scan;
  }
}

using MenuDriver = MenuTest;

TEST_F(MenuDriver, MainMenuScreen) {
  give_keys({keys::esc});
  show_menus(main_menu);
  ASSERT_EQ(shots_.size(), 1u);
  const TextCells& s = shots_[0];
  // The banner, the menu with its title in the top frame, and the description line.
  EXPECT_EQ(cells_row(s, 0).substr(0, 22), "\xC9" + std::string(19, '\xCD') + "\xBB ");
  EXPECT_EQ(cells_row(s, 0).substr(22),
            "\xC9" + std::string(12, '\xCD') + "MAIN MENU" + std::string(12, '\xCD') + "\xBB");
  EXPECT_EQ(cells_row(s, 2).substr(0, 17), "\xBA  * KEYSTRELLE *");
  EXPECT_EQ(cells_row(s, 3).substr(0, 18), "\xBA     Typing Tutor");
  for (int e = 0; e < 13; ++e)
    EXPECT_EQ(cells_row(s, 1 + e).substr(22), "\xBA" + std::string(label(1, e)) + "\xBA") << e;
  EXPECT_EQ(cells_row(s, 14).substr(22), "\xBA  \x18 \x19  Keys to move the cursor;  \xBA");
  EXPECT_EQ(cells_row(s, 15).substr(22), "\xBA Press: <ent> to select the item;\xBA");
  EXPECT_EQ(cells_row(s, 16).substr(22), "\xBA F-key=shortcut select; or <ESC> \xBA");
  EXPECT_EQ(cells_row(s, 17).substr(22), "\xC8" + std::string(33, '\xCD') + "\xBC");
  EXPECT_EQ(cells_row(s, 23),
            description_line("Start typing your selected drill or exercise; default selection is "
                             "HOME keys"));
  EXPECT_EQ(cells_row(s, 7)[23], tick);

  // Attributes: frame black on cyan, title and key help blue, entries black, the
  // highlight white on black; the banner and description line black on light grey.
  EXPECT_EQ(cells_attr(s, 0, 22), 0x30);
  EXPECT_EQ(cells_attr(s, 0, 35), 0x31);
  EXPECT_EQ(cells_attr(s, 1, 23), 0x0F);
  EXPECT_EQ(cells_attr(s, 1, 55), 0x0F);
  EXPECT_EQ(cells_attr(s, 2, 23), 0x30);
  EXPECT_EQ(cells_attr(s, 15, 24), 0x31);
  EXPECT_EQ(cells_attr(s, 23, 2), 0x70);
  EXPECT_EQ(cells_attr(s, 22, 0), 0x70);
  EXPECT_EQ(cells_attr(s, 2, 3), 0x70);
  EXPECT_EQ(cells_attr(s, 1, 57), 0x00);  // the hint's window, empty while not idle

  // Leaving puts back the screen from before and stores the menu.
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(settings_record.current_menu, main_menu);
}

TEST_F(MenuDriver, EscInTheMainMenuAsksToLeave) {
  settings_record.exercise_kind = 2;
  give_keys({keys::esc});
  show_menus(main_menu);
  EXPECT_EQ(settings_record.exercise_kind, -1);
  EXPECT_EQ(navigation.resume_kind, 2);
  for (int m = 0; m < menu_count; ++m) EXPECT_EQ(menu_entries.windows[m].window_open, 0) << m;
}

// The highlight moves one entry for each key, wrapping at both ends; any key that is not
// Esc, Enter, a hot key or a 'D' key moves it up.
TEST_F(MenuDriver, HighlightMoves) {
  struct Case {
    int menu;
    int from;
    uint16_t key;
    int to;
  } cases[] = {
      {main_menu, 0, keys::up, 12},
      {main_menu, 12, keys::down, 0},
      {main_menu, 5, 0x1E61 /* a */, 4},
      {main_menu, 5, keys::neutral, 4},
      {main_menu, 5, keys::home, 4},
      {main_menu, 5, keys::pgup, 4},
      {main_menu, 5, keys::backspace, 4},
      {main_menu, 5, keys::left, 4},
      {main_menu, 5, keys::end, 6},
      {main_menu, 5, keys::pgdn, 6},
      {main_menu, 5, keys::tab, 6},
      {main_menu, 5, keys::space, 6},
      {main_menu, 5, keys::down, 6},
      {main_menu, 5, keys::f(12) /* no shortcut */, 4},
      {beginner_menu, 0, keys::up, 12},
      {beginner_menu, 12, keys::down, 0},
      {intermediate_menu, 8, keys::down, 0},
      {advanced_menu, 0, keys::home, 9},
      {keyboard_helpers_menu, 11, keys::end, 0},
      {keyboard_helpers_menu, 3, 0x2D78 /* x */, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menu << ": " << c.from << " key " << c.key);
    menu_entries.windows[c.menu].current_item = int16_t(c.from);
    give_keys({c.key, keys::f(10)});
    show_menus(c.menu);
    ASSERT_EQ(shots_.size(), 2u);
    EXPECT_EQ(highlighted_on(shots_[0], c.menu), c.from);
    EXPECT_EQ(highlighted_on(shots_[1], c.menu), c.to);
    shots_.clear();
  }
}

TEST_F(MenuDriver, HotKeyChoosesAtOnce) {
  menu_entries.windows[main_menu].current_item = 9;
  give_keys({keys::f(3), keys::esc, keys::esc});
  show_menus(main_menu);
  ASSERT_EQ(shots_.size(), 3u);
  // F3 took the highlight to INTERMEDIATE, which opened its menu over the main menu.
  EXPECT_EQ(menu_entries.windows[main_menu].current_item, 3);
  EXPECT_NE(cells_row(shots_[1], 2).find("INTERMEDIATE EXERCISES"), std::string::npos);
  EXPECT_EQ(highlighted_on(shots_[1], intermediate_menu), 0);
  // Esc there closed everything and showed the main menu on its last choice.
  EXPECT_EQ(cells_row(shots_[2], 2).find("INTERMEDIATE EXERCISES"), std::string::npos);
  EXPECT_EQ(highlighted_on(shots_[2], main_menu), 3);
  EXPECT_EQ(cells_row(shots_[2], 23),
            description_line("Display the Intermediate Exercises Menu to select word typing "
                             "exercises"));
}

// Esc in each of menus 2-5, however deep the cascade, closes every menu and the description
// line and builds the main menu afresh.
TEST_F(MenuDriver, EscInMenusTwoToFiveShowsTheMainMenu) {
  const std::vector<uint16_t> ways[] = {
      {keys::f(2)},
      {keys::f(2), keys::right},
      {keys::f(2), keys::right, keys::right},
      {keys::f(2), keys::right, keys::right, keys::right},
      {keys::f(5)},
  };
  for (const auto& way : ways) {
    std::vector<uint16_t> list = way;
    list.insert(list.end(), {keys::esc, keys::esc});
    give_keys(list);
    show_menus(main_menu);
    const TextCells& after = shots_.back();  // before the Esc that leaves
    for (const char* title :
         {"BEGINNER DRILLS", "INTERMEDIATE EXERCISES", "ADVANCED EXERCISES", "KEYBOARD HELPERS"})
      for (int r = 0; r < 25; ++r)
        EXPECT_EQ(cells_row(after, r).find(title), std::string::npos) << title << " row " << r;
    EXPECT_EQ(highlighted_on(after, main_menu), way[0] == keys::f(2) ? 2 : 5);
    EXPECT_EQ(settings_record.exercise_kind, -1);
    settings_record.exercise_kind = 0;
    shots_.clear();
  }
}

TEST_F(MenuDriver, AMenuShownAgainHighlightsItsLastChoice) {
  // BEGINNER DRILLS, on to INTERMEDIATE EXERCISES and back.
  give_keys({keys::f(2), keys::right, keys::left, keys::esc, keys::esc});
  show_menus(main_menu);
  ASSERT_EQ(shots_.size(), 5u);
  EXPECT_EQ(highlighted_on(shots_[3], beginner_menu), 12);  // "Display Next Menu"
  EXPECT_EQ(cells_row(shots_[3], 23),
            description_line("Take a look at the selections on the INTERMEDIATE EXERCISES Menu"));
  // Closed by Esc and opened anew: the highlight is still there.
  give_keys({keys::f(2), keys::esc, keys::esc});
  show_menus(main_menu);
  EXPECT_EQ(highlighted_on(shots_[6], beginner_menu), 12);
  EXPECT_EQ(menu_entries.windows[beginner_menu].chosen_item, 0);  // reset with the new window
}

TEST_F(MenuDriver, KeysTypedAheadAreDiscarded) {
  give_keys({{keys::down}, {keys::down, 0}, {keys::down, 0}, {keys::f(10)}});
  show_menus(main_menu);
  EXPECT_EQ(highlighted_on(shots_.back(), main_menu), 1);
}

// The hint comes on the 8th second of the one-second clock without a key (more than 7
// seconds after the second in which the wait began), once; a key starts the count again.
TEST_F(MenuDriver, IdleHint) {
  auto hint_shown = [] { return machine.text.cells[1 * 80 + 57] == (0x84 << 8 | 0x11); };
  uint64_t seen_at = 0;
  on_pump = [&] {
    if (!seen_at && hint_shown()) seen_at = fe_.now;
  };
  give_keys({{keys::down, 5000}, {keys::down, 6900}, {keys::up, 100}, {keys::esc, 9000}});
  show_menus(main_menu);
  ASSERT_EQ(key_times_.size(), 4u);
  ASSERT_NE(seen_at, 0u);
  uint64_t idle_from = key_times_[2];  // nothing came for 5 and 6.9 seconds before
  EXPECT_GT(seen_at, idle_from);
  EXPECT_EQ(seen_at / 1000, idle_from / 1000 + 8) << idle_from << " " << seen_at;
  EXPECT_LT(seen_at % 1000, 120u);

  const TextCells& s = shots_[3];
  EXPECT_EQ(cells_row(s, 1).substr(57), "\x11\xC4\xC4\xC4\xC4<<");
  EXPECT_EQ(cells_row(s, 2).substr(57), " Select this");
  EXPECT_EQ(cells_row(s, 3).substr(57), " item or press");
  EXPECT_EQ(cells_row(s, 4).substr(57), " F10 anytime");
  EXPECT_EQ(cells_row(s, 5).substr(57), " to start");
  EXPECT_EQ(cells_row(s, 6).substr(57), " typing.");
  EXPECT_EQ(cells_row(s, 7).substr(57), "");
  EXPECT_EQ(cells_attr(s, 1, 57), 0x84);
  EXPECT_EQ(cells_attr(s, 2, 58), 0x04);
}

TEST_F(MenuDriver, HintSitsBesideTheMenuShown) {
  give_keys({{keys::f(5)}, {keys::esc, 8100}, {keys::esc}});
  show_menus(main_menu);
  // KEYBOARD HELPERS: frame at row 4, column 30, interior 33 wide.
  EXPECT_EQ(cells_row(shots_[1], 5).substr(65), "\x11\xC4\xC4\xC4\xC4<<");
}

TEST_F(MenuDriver, StartsFromCurrentMenuAndStoresTheLastShown) {
  give_keys({keys::esc, keys::esc});
  show_menus(intermediate_menu);
  EXPECT_NE(cells_row(shots_[0], 2).find("INTERMEDIATE EXERCISES"), std::string::npos);
  EXPECT_EQ(cells_row(shots_[0], 1).find("BEGINNER DRILLS"), std::string::npos);
  EXPECT_EQ(settings_record.current_menu, main_menu);  // Esc, then Esc in the main menu
  settings_record.exercise_kind = 0;
  give_keys({keys::f(10)});
  show_menus(advanced_menu);
  EXPECT_EQ(settings_record.current_menu, advanced_menu);
  EXPECT_EQ(settings_record.exercise_kind, 0);
}

// current_menu from a damaged settings file is not a menu to show.
TEST_F(MenuDriver, AnUnusableStartingMenuIsTheMainMenu) {
  for (int menu : {0, 6, 8, 9, -1, 300}) {
    give_keys({keys::esc});
    show_menus(menu);
    EXPECT_NE(cells_row(shots_.back(), 0).find("MAIN MENU"), std::string::npos) << menu;
    shots_.clear();
  }
}

TEST_F(MenuDriver, BeginTypingQuickHelpAndExitLeaveTheMenus) {
  struct Case {
    std::vector<uint16_t> keys;
    int kind, resume, topic;
  } cases[] = {
      {{keys::f(10)}, 2, 0, 0},
      {{keys::f(1)}, 9, 2, 1},
      {{keys::f(2), keys::f(1)}, 9, 2, 3},
      {{keys::f(3), keys::f(1)}, 9, 2, 4},
      {{keys::f(4), keys::f(1)}, 9, 2, 5},
      {{keys::f(5), keys::f(1)}, 9, 2, 6},
      {{keys::up, keys::enter}, -1, 2, 0},  // EXIT to MS-DOS
  };
  for (const Case& c : cases) {
    settings_record.exercise_kind = 2;
    navigation.resume_kind = 0;
    navigation.help_topic = 0;
    give_keys(c.keys);
    show_menus(main_menu);
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_EQ(settings_record.exercise_kind, c.kind);
    EXPECT_EQ(navigation.resume_kind, c.resume);
    EXPECT_EQ(navigation.help_topic, c.topic);
    menu_entries.windows[main_menu].current_item = 0;
  }
}

// The cascade: forward leaves the menu behind open, back closes the one left, Display MAIN
// Menu closes every menu of the cascade.
TEST_F(MenuDriver, Navigation) {
  auto titles_on = [](const TextCells& s) {
    std::string found;
    for (int r = 0; r < 6; ++r)
      for (const char* t : {"MAIN MENU", "BEGINNER DRILLS", "INTERMEDIATE EXERCISES",
                            "ADVANCED EXERCISES", "KEYBOARD HELPERS"})
        if (cells_row(s, r).find(t) != std::string::npos) found += std::string(t) + ";";
    return found;
  };
  give_keys({keys::f(2), keys::right, keys::right, keys::right, keys::left, keys::left, keys::right,
             keys::right, keys::right, keys::f(10)});
  show_menus(main_menu);
  ASSERT_EQ(shots_.size(), 10u);
  EXPECT_EQ(
      titles_on(shots_[4]),
      "MAIN MENU;BEGINNER DRILLS;INTERMEDIATE EXERCISES;ADVANCED EXERCISES;KEYBOARD HELPERS;");
  EXPECT_EQ(titles_on(shots_[5]),
            "MAIN MENU;BEGINNER DRILLS;INTERMEDIATE EXERCISES;ADVANCED EXERCISES;");
  EXPECT_EQ(titles_on(shots_[6]), "MAIN MENU;BEGINNER DRILLS;INTERMEDIATE EXERCISES;");
  EXPECT_EQ(titles_on(shots_[9]), "MAIN MENU;");  // after "Display MAIN Menu"
  EXPECT_EQ(highlighted_on(shots_[9], main_menu), 2);

  // Straight to KEYBOARD HELPERS, back to ADVANCED EXERCISES (opened anew), then to the
  // main menu from there.
  give_keys({keys::f(5), keys::left, keys::right, keys::right, keys::esc});
  show_menus(main_menu);
  EXPECT_EQ(titles_on(shots_[11]), "MAIN MENU;KEYBOARD HELPERS;");
  EXPECT_EQ(titles_on(shots_[12]), "MAIN MENU;ADVANCED EXERCISES;");
  EXPECT_EQ(titles_on(shots_[13]), "MAIN MENU;ADVANCED EXERCISES;KEYBOARD HELPERS;");
  EXPECT_EQ(titles_on(shots_[14]), "MAIN MENU;");
}

// A window that cannot be opened is reported in the error box, and the driver leaves.
TEST_F(MenuDriver, AWindowThatCannotOpenIsReported) {
  give_keys({keys::esc});                                       // for the error box
  EXPECT_EQ(run_menu(main_menu, 20, 22, 33, 16), leave_menus);  // would reach below the screen
  EXPECT_EQ(shown_error.last_error_message, msg(8478));
  EXPECT_EQ(menu_entries.windows[main_menu].window_open, 0);

  give_keys({keys::esc});
  EXPECT_EQ(run_submenu(letters_submenu, 3, 60, 24, 16), leave_menus);
  EXPECT_EQ(shown_error.last_error_message, msg(8573));
  EXPECT_EQ(menus_shown.submenu_window, nullptr);
}

}  // namespace
