// The changes to the settings and options records. Every folder reads settings_record and
// options_record; these are the only ways they change, so that the choices saved at exit
// have one writer.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "state/settings_record.h"

// A whole record: the settings file's as read.
void take_settings(const settings_data& s);

// The exercise to run next (help and the exit prompt hold it only while they are up), and
// with a choice from the menus also its selection code.
void choose_exercise_kind(int16_t kind);
void choose_selection(int16_t kind, uint8_t code);
// The menu shown when the menus come back.
void choose_menu(int16_t menu);
// 1 for the text screen with the menus, 2 for the graphics typing screen.
void note_screen_mode(int16_t mode);
// The exercise file's name, cut to its field; the bytes after its NUL stay as they were.
// An empty name: no file.
void choose_exercise_file(const char* name);
// The ticked menu entries, as collected from the menu tables.
void set_checked_items(const uint16_t (&items)[checked_items_count]);

// One switch, level or count of the menus.
void set_setting(int16_t settings_data::*field, int16_t value);
// A text field: emptied, then the first `length` bytes of `text` (at most the field's size).
template <size_t N>
void set_setting_text(char (settings_data::*field)[N], const char* text, size_t length) {
  char* to = settings_record.*field;
  std::memset(to, 0, N);
  std::memcpy(to, text, std::min(length, N));
}

// The options file's record as read (or put right), whole.
void take_options(const options_data& o);
// One of its save switches.
void set_option(int16_t options_data::*field, int16_t value);
