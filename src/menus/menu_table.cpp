// The menu tables, entry by entry in screen order. The labels are those of menu_entries:
// their first character is the tick column.
#include "menus/menu_table.h"

#include "menus/menu_commands.h"
#include "menus/submenus.h"
#include "services/colours.h"
#include "services/key_codes.h"

namespace {

constexpr menu_item end_of_menu{end_marker_row, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr};

}  // namespace

// clang-format off
const menu_record menu_table[menu_count] = {
    // 0: no entries; its window is the description line.
    {0, 0, nullptr, {end_of_menu}},
    // 1: main_menu
    {0, 12, "MAIN MENU", {
      {0, 0, menu_entries.labels[1][0], scan::f10, begin_typing, 0, 0, 0, "Start typing your selected drill or exercise; default selection is HOME keys"},
      {1, 0, menu_entries.labels[1][1], scan::f1, quick_help, 1, 1, 0, "Displays HELP Facility Menu for additional information and other help topics"},
      {2, 0, menu_entries.labels[1][2], scan::f2, show_beginner_menu, 0, 0, 0, "Display the Beginner Drills Menu to select basic typing drills"},
      {3, 0, menu_entries.labels[1][3], scan::f3, show_intermediate_menu, 0, 0, 0, "Display the Intermediate Exercises Menu to select word typing exercises"},
      {4, 0, menu_entries.labels[1][4], scan::f4, show_advanced_menu, 0, 0, 0, "Display the Advanced Exercises Menu to select harder typing exercises"},
      {5, 0, menu_entries.labels[1][5], scan::f5, show_options_menu, 0, 0, 0, "Display the Keyboard Helpers Menu to select additional Keystrelle options"},
      {6, 0, menu_entries.labels[1][6], 0, set_skill<1>, 0, 0, 0, "Select Beginner SKILL Level; slow steady prompting and short drill length"},
      {7, 0, menu_entries.labels[1][7], 0, set_skill<2>, 0, 0, 0, "Select Intermediate SKILL Level; faster prompting and longer drill length"},
      {8, 0, menu_entries.labels[1][8], 0, set_skill<3>, 0, 0, 0, "Select Advanced SKILL Level- higher than 45 WPM; fast prompting; difficult"},
      {9, 0, menu_entries.labels[1][9], 0, toggle_save_settings, 0, 0, 0, "Save your Keystrelle typing selections and keyboard helper settings"},
      {10, 0, menu_entries.labels[1][10], 0, toggle_save_statistics, 0, 0, 0, "Save your typing statistics to a typing history file for later analysis"},
      {11, 0, menu_entries.labels[1][11], scan::right, show_beginner_menu, 0, 0, 0, "Display the Beginner Drills Menu to select basic typing drills"},
      {12, 0, menu_entries.labels[1][12], 0, exit_to_dos, 0, 0, 0, "ENDS your Keystrelle session and returns to the MS-DOS Operating System"},
      end_of_menu}},
    // 2: beginner_menu
    {0, 12, "BEGINNER DRILLS", {
      {0, 0, menu_entries.labels[2][0], scan::f10, begin_typing, 0, 0, 0, "Start typing your drill or exercise selected from this or another menu"},
      {1, 0, menu_entries.labels[2][1], scan::f1, quick_help, 2, 3, 0, "Displays HELP Facility Menu for additional information and other help topics"},
      {2, 0, menu_entries.labels[2][2], scan::f2, choose_home_keys, 2, 0, 0, "Drill on the HOME keys only  - asdf jkl; and space bar"},
      {3, 0, menu_entries.labels[2][3], scan::f3, add_more_letters, 3, 0, 0, "Display the ADD MORE LETTERS Sub-menu to expand your basic typing skills"},
      {4, 0, menu_entries.labels[2][4], scan::f4, add_numbers, 4, 0, 0, "Display the ADD MORE NUMBERS Sub-menu so you can learn to type numbers"},
      {5, 0, menu_entries.labels[2][5], scan::f5, add_capitals, 5, 0, 0, "This Sub-menu lets you add selected CAPITAL letters to your drill list"},
      {6, 0, menu_entries.labels[2][6], scan::f6, toggle_punctuation, 6, 0, 0, "Learn to type all of the special characters and symbols on the keyboard"},
      {7, 0, menu_entries.labels[2][7], scan::f7, toggle_capitals_only, 7, 0, 0, "Sets your drill for all CAPITAL letters ONLY; resets other selections"},
      {8, 0, menu_entries.labels[2][8], scan::f8, choose_all_characters, 8, 0, 0, "Sets up your drill list with ALL the letters and characters on the keyboard"},
      {9, 0, menu_entries.labels[2][9], scan::f9, choose_your_own, 9, 0, 0, "Lets YOU choose the letters and characters you want to learn to type"},
      {10, 0, menu_entries.labels[2][10], 0, toggle_kaps_for_kids, 0, 0, 0, "Little children like BIG letters;  display beginner drills in CAPS only"},
      {11, 0, menu_entries.labels[2][11], scan::left, back_to_main, 0, 0, 0, "Display Keystrelle's MAIN Menu "},
      {12, 0, menu_entries.labels[2][12], scan::right, show_intermediate_menu, 0, 0, 0, "Take a look at the selections on the INTERMEDIATE EXERCISES Menu"},
      end_of_menu}},
    // 3: intermediate_menu
    {0, 8, "INTERMEDIATE EXERCISES", {
      {0, 0, menu_entries.labels[3][0], scan::f10, begin_typing, 0, 0, 0, "Start typing your drill or exercise selected from this or another menu"},
      {1, 0, menu_entries.labels[3][1], scan::f1, quick_help, 3, 4, 0, "Displays HELP Facility Menu for additional information and other help topics"},
      {2, 0, menu_entries.labels[3][2], scan::f2, choose_exercise_file, 2, 32, 0, "Exercise your basic typing skills by typing short 3-letter word groups"},
      {3, 0, menu_entries.labels[3][3], scan::f3, choose_exercise_file, 3, 33, 0, "Type short 4-letter word groups - try to stay ahead of the prompt"},
      {4, 0, menu_entries.labels[3][4], scan::f4, choose_exercise_file, 4, 34, 0, "Type 5-letter word groups - good for experienced typists"},
      {5, 0, menu_entries.labels[3][5], scan::f5, choose_exercise_file, 5, 35, 0, "Type words of various lengths - very comprehensive"},
      {6, 0, menu_entries.labels[3][6], scan::f6, choose_exercise_file, 6, 36, 0, "Type common everyday phrases - helps build finger coordination"},
      {7, 0, menu_entries.labels[3][7], scan::left, back_to_beginner, 0, 0, 0, "Display Keystrelle's BEGINNER DRILLS Menu "},
      {8, 0, menu_entries.labels[3][8], scan::right, show_advanced_menu, 0, 0, 0, "Take a look at the selections on the ADVANCED EXERCISES Menu"},
      end_of_menu}},
    // 4: advanced_menu
    {0, 9, "ADVANCED EXERCISES", {
      {0, 0, menu_entries.labels[4][0], scan::f10, begin_typing, 0, 0, 0, "Start typing your drill or exercise selected from this or another menu"},
      {1, 0, menu_entries.labels[4][1], scan::f1, quick_help, 4, 5, 0, "Displays HELP Facility Menu for additional information and other help topics"},
      {2, 0, menu_entries.labels[4][2], scan::f2, choose_exercise_file, 2, 42, 0, "Practice typing easy sentences; little usage of caps and numbers"},
      {3, 0, menu_entries.labels[4][3], scan::f3, choose_exercise_file, 3, 43, 0, "Practice typing complicated sentences; heavy usage of capitals and numbers"},
      {4, 0, menu_entries.labels[4][4], scan::f4, choose_exercise_file, 4, 44, 0, "Practice typing short paragraphs; good for intermediate & advanced typists"},
      {5, 0, menu_entries.labels[4][5], scan::f5, choose_long_paragraphs, 4, 45, 0, "Practice typing lengthy text in a full window; NO keyboard display"},
      {6, 0, menu_entries.labels[4][6], scan::f6, choose_own_text, 6, 99, 0, "Type your own text; uses any ordinary TEXT input file that you specify"},
      {7, 0, menu_entries.labels[4][7], scan::f7, choose_open_typing, 7, 0, 0, "Type any text in an empty window; brush up on your word-processing skills"},
      {8, 0, menu_entries.labels[4][8], scan::left, back_to_intermediate, 0, 0, 0, "Display Keystrelle's INTERMEDIATE EXERCISES Menu "},
      {9, 0, menu_entries.labels[4][9], scan::right, show_options_menu, 0, 0, 0, "Take a look at the selections on the KEYBOARD HELPERS Menu"},
      end_of_menu}},
    // 5: keyboard_helpers_menu
    {0, 11, "KEYBOARD HELPERS", {
      {0, 0, menu_entries.labels[5][0], scan::f10, begin_typing, 0, 0, 0, "Start typing your drill or exercise selected from this or another menu"},
      {1, 0, menu_entries.labels[5][1], scan::f1, quick_help, 5, 6, 0, "Displays HELP Facility Menu for additional information and other help topics"},
      {2, 0, menu_entries.labels[5][2], scan::f2, toggle_keyboard_option<&settings_data::quiet_mode>, 5, 0, 0, "Silent running; turns all sound on/off; good for office environment"},
      {3, 0, menu_entries.labels[5][3], scan::f3, toggle_keyboard_option<&settings_data::hidden_keys>, 0, 0, 0, "Hide all the letters on the keycaps of the displayed keyboard; tricky!"},
      {4, 0, menu_entries.labels[5][4], scan::f4, toggle_keyboard_option<&settings_data::outline_home_keys>, 0, 0, 0, "Draws box around the HOME keys: asdfjkl; good with Hidden Keys option"},
      {5, 0, menu_entries.labels[5][5], scan::f5, toggle_keyboard_option<&settings_data::beep_errors>, 5, 0, 0, "Toggles the keystroke error sounds on/off; good for office environment"},
      {6, 0, menu_entries.labels[5][6], scan::f6, toggle_keyboard_option<&settings_data::finger_lines>, 0, 0, 0, "Helps finger positioning; draws lines separating the keyboard columns"},
      {7, 0, menu_entries.labels[5][7], scan::f7, toggle_keyboard_option<&settings_data::word_wrap>, 0, 0, 0, "Pressing spacebar or Enter key acts as a carriage return during exercise"},
      {8, 0, menu_entries.labels[5][8], scan::f8, reset_keyboard_options, 5, 7, 0, "Sets the keyboard helper selections to their regular settings"},
      {9, 0, menu_entries.labels[5][9], scan::f9, change_drill_count, 0, 0, 0, "You can change how many letters and characters to type for each drill"},
      {10, 0, menu_entries.labels[5][10], scan::left, back_to_advanced, 0, 0, 0, "Display Keystrelle's ADVANCED EXERCISES Menu "},
      {11, 0, menu_entries.labels[5][11], scan::right, options_to_main, 0, 0, 0, "Displays Keystrelle's MAIN Menu"},
      end_of_menu}},
    // 6: letters_submenu
    {3, 11, "\xB5 ADD MORE LETTERS\xC6", {
      {1, 0, menu_entries.labels[6][0], 0, nullptr, 1, 0, 0, "asdfjkl;"},
      {2, 0, menu_entries.labels[6][1], 0, nullptr, 1, 0, 0, " "},
      {3, 0, menu_entries.labels[6][2], 0, nullptr, 0, 0, 0, nullptr},
      {4, 0, menu_entries.labels[6][3], 0, quick_help, 6, 7, 0, nullptr},
      {5, 0, menu_entries.labels[6][4], 0, nullptr, -1, 0, 0, "ei\n"},
      {6, 0, menu_entries.labels[6][5], 0, nullptr, -1, 0, 0, "ru"},
      {7, 0, menu_entries.labels[6][6], 0, nullptr, -1, 0, 0, "gh"},
      {8, 0, menu_entries.labels[6][7], 0, nullptr, -1, 0, 0, "ty"},
      {9, 0, menu_entries.labels[6][8], 0, nullptr, -1, 0, 0, "qwop"},
      {10, 0, menu_entries.labels[6][9], 0, nullptr, -1, 0, 0, "cvn"},
      {11, 0, menu_entries.labels[6][10], 0, nullptr, -1, 0, 0, "zxbm"},
      {12, 0, menu_entries.labels[6][11], 0, nullptr, 99, 0, 0, nullptr},
      end_of_menu}},
    // 7: numbers_submenu
    {0, 6, "\xB5 ADD NUMBERS \xC6", {
      {1, 0, menu_entries.labels[7][0], 0, quick_help, 7, 8, 0, nullptr},
      {2, 0, menu_entries.labels[7][1], 0, nullptr, 97, 0, 0, nullptr},
      {3, 0, menu_entries.labels[7][2], 0, nullptr, -1, 0, 0, "4567"},
      {4, 0, menu_entries.labels[7][3], 0, nullptr, -1, 0, 0, "38"},
      {5, 0, menu_entries.labels[7][4], 0, nullptr, -1, 0, 0, "29"},
      {6, 0, menu_entries.labels[7][5], 0, nullptr, -1, 0, 0, "10"},
      {7, 0, menu_entries.labels[7][6], 0, nullptr, 99, 0, 0, nullptr},
      end_of_menu}},
    // 8: capitals_submenu
    {0, 10, "\xB5 ADD CAPITALS \xC6", {
      {1, 0, menu_entries.labels[8][0], 0, quick_help, 8, 9, 0, nullptr},
      {2, 0, menu_entries.labels[8][1], 0, nullptr, 97, 0, 0, nullptr},
      {3, 0, menu_entries.labels[8][2], 0, nullptr, -1, 0, 0, "ASDFJKL"},
      {4, 0, menu_entries.labels[8][3], 0, nullptr, -1, 0, 0, "EI"},
      {5, 0, menu_entries.labels[8][4], 0, nullptr, -1, 0, 0, "RU"},
      {6, 0, menu_entries.labels[8][5], 0, nullptr, -1, 0, 0, "GH"},
      {7, 0, menu_entries.labels[8][6], 0, nullptr, -1, 0, 0, "TY"},
      {8, 0, menu_entries.labels[8][7], 0, nullptr, -1, 0, 0, "QWOP"},
      {9, 0, menu_entries.labels[8][8], 0, nullptr, -1, 0, 0, "CVN"},
      {10, 0, menu_entries.labels[8][9], 0, nullptr, -1, 0, 0, "ZXBM"},
      {11, 0, menu_entries.labels[8][10], 0, nullptr, 99, 0, 0, nullptr},
      end_of_menu}},
};
// clang-format on

// Frame position, interior size and colours; each menu one row lower and two columns
// further right than the one before, so that the open menus form a cascade. The submenus
// take their colours from their own driver.
const menu_window_geometry menu_geometry[menu_count] = {
    // row, column, width, height, background, and the colours of border, title, entries, key help
    {0, 0, 0, 0, 0, 0, 0, 0, 0},  // the description line has a window of its own
    {0, 22, 33, 16, attr(colour::black, colour::cyan), colour::black, colour::blue, colour::black,
     colour::blue},
    {1, 24, 33, 16, attr(colour::black, colour::green), colour::black, colour::blue, colour::black,
     colour::blue},
    {2, 26, 33, 16, attr(colour::black, colour::magenta), colour::black, colour::yellow,
     colour::black, colour::yellow},
    {3, 28, 33, 16, attr(colour::black, colour::blue), colour::black, colour::black,
     colour::light_green, colour::black},
    {4, 30, 33, 16, attr(colour::black, colour::light_grey), colour::black, colour::blue,
     colour::black, colour::blue},
    {3, 26, 24, 16, 0, 0, 0, 0, 0},  // 6
    {3, 26, 24, 16, 0, 0, 0, 0, 0},  // 7
    {3, 26, 24, 16, 0, 0, 0, 0, 0},  // 8
};

const char* entry_description(int menu, int entry) {
  const std::optional<std::string>& layout = menu_entries.layout_descriptions[menu][entry];
  return layout ? layout->c_str() : menu_table[menu].items[entry].description;
}

// Counts the rows up to the end marker, blank ones included: 13 for the main menu, 12 for
// letters_submenu, and 0 for the description line, whose first item is already the marker. The
// last selectable index in the record is a separate number that has to be kept in step by hand:
// with a row added to the main menu and its 12 left alone, run_menu would draw the new entry, but
// the arrow keys would wrap before reaching it. The argument must be an index of menu_table.
int menu_entry_count(int menu) {
  const menu_item* items = menu_table[menu].items;
  // The size is tested before the row because && stops there, and items[menu_items_size] would lie
  // past the array. The marker keeps a shorter list from running on into the unused items behind
  // it; a list that fills the array gives menu_items_size without one.
  int n = 0;
  while (n < menu_items_size && items[n].row != end_marker_row) ++n;
  // n is both the index of the marker and the number of entries in front of it, so the entries to
  // draw are 0 to n - 1.
  return n;
}
