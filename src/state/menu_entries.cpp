// The start texts of the menus' labels.
#include "state/menu_entries.h"

#include <cstring>

menu_entries_state fresh_menu_entries() {
  // clang-format off
  // Labels of menus 1-5 are 33 characters, submenu labels 24; the first is the tick column.
  menu_entries_state m;
  static constexpr char start_labels[menu_count][menu_items_size][menu_label_size] = {
    {},  // 0: the description line
    {  // 1: main
      "  Begin Typing                F10",
      "  Quick HELP Facility          F1",
      "  BEGINNER Drills Menu         F2",
      "  INTERMEDIATE Exercises Menu  F3",
      "  ADVANCED Exercises Menu      F4",
      "  KEYBOARD Helpers Menu        F5",
      "\xFB Beginner SKILL; 0-15 WPM       ",
      "  Intermediate SKILL; 15-45 WPM  ",
      "  Advanced SKILL; +45 WPM        ",
      "  Save Program Settings          ",
      "  Save Typing Statistics         ",
      "  Display Next Menu            -\x10",
      "  EXIT to MS-DOS              ESC",
    },
    {  // 2: beginner
      "  Begin Typing                F10",
      "  Quick HELP Facility          F1",
      "\xFB HOME Keys Only               F2",
      "  Add More Letters...          F3",
      "  Add Numbers...               F4",
      "  Add CAPITAL Letters...       F5",
      "  Include Punctuation Marks    F6",
      "  CAPITAL Letters Only!        F7",
      "  Do it ALL!                   F8",
      "  Choose Your Own...           F9",
      "  \"KAPS FOR KIDS\"              ",
      "  Return to MAIN Menu          \x11-",
      "  Display Next Menu            -\x10",
    },
    {  // 3: intermediate
      "  Begin Typing                F10",
      "  Quick HELP Facility          F1",
      "  WORDS - 3 Letter Groups      F2",
      "  WORDS - 4 Letter Groups      F3",
      "  WORDS - 5 Letter Groups      F4",
      "  More WORDS                   F5",
      "  PHRASES - Common Phrases     F6",
      "  Return to Previous Menu      \x11-",
      "  Display Next Menu            -\x10",
    },
    {  // 4: advanced
      "  Begin Typing                F10",
      "  Quick HELP Facility          F1",
      "  EASY Sentences               F2",
      "  HARD Sentences               F3",
      "  SHORT Paragraphs             F4",
      "  LONG Paragraphs              F5",
      "  Type YOUR Own Text...        F6",
      "  Open Typing                  F7",
      "  Return to Previous Menu      \x11-",
      "  Display Next Menu            -\x10",
    },
    {  // 5: helpers
      "  Begin Typing                F10",
      "  Quick HELP Facility          F1",
      "  Quiet Mode                   F2",
      "  Hidden Keys                  F3",
      "  Outline HOME Keys            F4",
      "\xFB 'BEEP' Keystroke Errors      F5",
      "  Align Finger Positions       F6",
      "\xFB Word Wrap During Exercises   F7",
      "  Reset Keyboard Helpers       F8",
      "  Change Drill Count...        F9",
      "  Return to Previous Menu      \x11-",
      "  Display MAIN Menu            -\x10",
    },
    {  // 6: letters
      "\xFB a s d f  j k l ;      ",
      "\xFB          + Space bar  ",
      "                        ",
      "  Quick HELP          F1",
      "  e i   ( + Enter Key)  ",
      "  r u                   ",
      "  g h                   ",
      "  t y                   ",
      "  q w o p               ",
      "  c v n                 ",
      "  z x b m               ",
      "  EXIT               ESC",
    },
    {  // 7: numbers
      "  Quick HELP          F1",
      "\xFB NO NUMBERS            ",
      "  4  5  6  7            ",
      "  3  8                  ",
      "  2  9                  ",
      "  1  0                  ",
      "  EXIT               ESC",
    },
    {  // 8: capitals
      "  Quick HELP          F1",
      "\xFB NO CAPS               ",
      "  A S D F J K L         ",
      "  E I                   ",
      "  R U                   ",
      "  G H                   ",
      "  T Y                   ",
      "  Q W O P               ",
      "  C V N                 ",
      "  Z X B M               ",
      "  EXIT               ESC",
    },
  };
  // clang-format on
  std::memcpy(m.labels, start_labels, sizeof m.labels);
  return m;
}
