// The exercise choices of INTERMEDIATE EXERCISES and ADVANCED EXERCISES.
#include <cstring>
#include <string>

#include "datafiles/exercise_file.h"
#include "editors/file_name_editor.h"
#include "menus/menu_commands.h"
#include "menus/selection.h"
#include "services/settings_changes.h"
#include "state/settings_record.h"

namespace {

constexpr int kind_words = 1, kind_text = 2, kind_open_typing = 3, kind_long_paragraphs = 4;
constexpr int own_text_row = 11, own_text_column = 17;  // the file-name editor's window
constexpr int own_text_entry = 6;                       // in ADVANCED EXERCISES

// What each exercise file of the two menus selects.
struct exercise_choice {
  int number;  // ks<number>.typ
  int kind;
  int selection_code;
  int menu;
};
constexpr exercise_choice exercise_choices[] = {
    {32, kind_words, 5, intermediate_menu},         // WORDS - 3 Letter Groups
    {33, kind_words, 6, intermediate_menu},         // WORDS - 4 Letter Groups
    {34, kind_words, 7, intermediate_menu},         // WORDS - 5 Letter Groups
    {35, kind_words, 8, intermediate_menu},         // More WORDS
    {36, kind_words, 9, intermediate_menu},         // PHRASES - Common Phrases
    {42, kind_text, 10, advanced_menu},             // EASY Sentences
    {43, kind_text, 11, advanced_menu},             // HARD Sentences
    {44, kind_text, 12, advanced_menu},             // SHORT Paragraphs
    {45, kind_long_paragraphs, 13, advanced_menu},  // LONG Paragraphs
};

void exercise_chosen(int kind, int code, int menu) {
  choose_selection(int16_t(kind), uint8_t(code));
  selection.selection_menu = int16_t(menu);
}

// The file's entry of exercise_choices, whose kind, code and menu it selects.
void choose_file(int number) {
  replace_selection(0, 0, 0, 0, 0, 0, 0);
  set_own_mark(true);
  for (const exercise_choice& c : exercise_choices)
    if (c.number == number) {
      set_exercise_file(number);
      exercise_chosen(c.kind, c.selection_code, c.menu);
    }
}

}  // namespace

int choose_exercise_file(int, int number) {
  choose_file(number);
  return 0;
}

int choose_long_paragraphs(int, int number) {
  choose_file(number);
  set_own_mark(flip_switch(&settings_data::long_paragraphs));
  return 0;
}

int choose_open_typing(int, int) {
  replace_selection(0, 0, 0, 0, 0, 0, 0);
  set_own_mark(flip_switch(&settings_data::open_typing));
  exercise_chosen(kind_open_typing, 14, advanced_menu);
  return 0;
}

namespace {

void finish_own_text(const char* name) {
  if (*name) {
    replace_selection(0, 0, 0, 0, 0, 0, 0);
    const settings_data& s = settings_record;
    static_assert(sizeof s.own_text_name <= sizeof s.exercise_file);
    set_setting_text(&settings_data::exercise_file, name,
                     strnlen(name, sizeof s.own_text_name - 1));
    exercise_chosen(kind_text, 15, advanced_menu);
    selection.own_text_chosen = 1;
  } else {
    selection.own_text_chosen = 0;
  }
  set_own_mark(selection.own_text_chosen);
}

}  // namespace

int choose_own_text(int, int) {
  menus_shown.own_text_editor_open = true;
  const char* name = edit_file_name(own_text_row, own_text_column);
  menus_shown.own_text_editor_open = false;
  finish_own_text(name);
  return 0;
}

bool choose_own_text_file(const std::string& name) {
  if (name.empty() || name.size() >= sizeof settings_record.own_text_name) return false;
  replace_selection(0, 0, 0, 0, 0, 0, 0);
  set_setting_text(&settings_data::own_text_name, name.data(), name.size());
  set_setting_text(&settings_data::exercise_file, name.data(), name.size());
  exercise_chosen(kind_text, 15, advanced_menu);
  selection.own_text_chosen = 1;
  set_entry_mark(advanced_menu, own_text_entry, true);
  return true;
}

void leave_open_choice_editor() {
  leave_open_own_chars_editor();
  if (!menus_shown.own_text_editor_open) return;
  menus_shown.own_text_editor_open = false;
  // As the editor's Esc: the name is back as it was, and decides.
  finish_own_text(settings_record.own_text_name);
}
