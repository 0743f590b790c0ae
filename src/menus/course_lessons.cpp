// The course's lessons over the menus' own choices.
#include "menus/course_lessons.h"

#include <cstdio>
#include <cstring>

#include "menus/menu_commands.h"
#include "menus/menu_driver.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "menus/submenus.h"
#include "state/settings_record.h"

namespace {

constexpr int letter_groups_shown = 7, number_groups = 4, capital_groups = 8;
constexpr int letters_home_entry = 0, letters_first_group = 4;

struct exercise_lesson {
  int number;
  const char* name;
};
constexpr exercise_lesson exercise_lessons[] = {
    {32, "Words of three letters"}, {35, "Words of every length"}, {36, "Common phrases"},
    {42, "Easy sentences"},         {43, "Hard sentences"},        {44, "Short paragraphs"},
};
constexpr int long_paragraph_minutes[] = {1, 3, 5};
constexpr int long_paragraphs_file = 45;

// "asdfjkl;" as "a s d f j k l ;"; the Enter key of a group as " and Enter".
std::string spaced(const char* keys) {
  std::string text;
  bool enter = false;
  for (const char* c = keys; *c; ++c) {
    if (*c == '\n') {
      enter = true;
      continue;
    }
    if (!text.empty()) text += ' ';
    text += *c;
  }
  return enter ? text + " and Enter" : text;
}

// The entry of the intermediate or advanced menu whose command takes exercise `number`,
// chosen as Enter on it chooses it.
void choose_exercise_entry(int number) {
  for (int menu : {intermediate_menu, advanced_menu})
    for (int e = 0; e < menu_entry_count(menu); ++e) {
      const menu_item& item = menu_table[menu].items[e];
      if (item.param2 != number) continue;
      menus_shown.shown_menu = int16_t(menu);
      menus_shown.highlighted_item = int16_t(e);
      item.command(item.param1, item.param2);
      return;
    }
}

void choose_home_row() {
  menus_shown.shown_menu = beginner_menu;
  menus_shown.highlighted_item = home_keys_entry;
  choose_home_keys(home_keys_entry, 0);
}

void choose_every_letter() {
  choose_home_row();
  choose_first_groups(letters_submenu, letter_groups_shown);
}

void append_field(std::string& key, const char* field, size_t size) {
  key.append(field, strnlen(field, size));
  key += '|';
}

}  // namespace

std::vector<course_lesson> course_lessons() {
  std::vector<course_lesson> lessons;
  lessons.push_back(
      {lesson_kind::home_keys, 0,
       "Home keys " + spaced(entry_description(letters_submenu, letters_home_entry))});
  for (int g = 1; g <= letter_groups_shown; ++g)
    lessons.push_back(
        {lesson_kind::letters, g,
         "Add " + spaced(entry_description(letters_submenu, letters_first_group + g - 1))});
  lessons.push_back({lesson_kind::capitals, 0, "Capitals with Shift"});
  lessons.push_back({lesson_kind::numbers, 0, "The number row"});
  lessons.push_back({lesson_kind::symbols, 0, "Symbols and punctuation"});
  for (const exercise_lesson& e : exercise_lessons)
    lessons.push_back({lesson_kind::exercise, e.number, e.name});
  for (int minutes : long_paragraph_minutes)
    lessons.push_back(
        {lesson_kind::long_paragraphs, minutes,
         "Long paragraphs, " + std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes")});
  return lessons;
}

void choose_course_lesson(const course_lesson& lesson) {
  settings_data& s = settings_record;
  // The commands tick "their own entry" through these; the menus find them as they were.
  int16_t menu_before = menus_shown.shown_menu, item_before = menus_shown.highlighted_item;
  switch (lesson.kind) {
    case lesson_kind::home_keys:
      choose_home_row();
      break;
    case lesson_kind::letters:
      choose_home_row();
      choose_first_groups(letters_submenu, lesson.amount);
      break;
    case lesson_kind::capitals:
      choose_every_letter();
      choose_first_groups(capitals_submenu, capital_groups);
      break;
    case lesson_kind::numbers:
      choose_every_letter();
      choose_first_groups(numbers_submenu, number_groups);
      break;
    case lesson_kind::symbols:
      choose_every_letter();
      s.punctuation = 0;
      set_entry_mark(beginner_menu, punctuation_entry, false);
      toggle_punctuation(punctuation_entry, 0);
      break;
    case lesson_kind::exercise:
      choose_exercise_entry(lesson.amount);
      break;
    case lesson_kind::long_paragraphs: {
      choose_exercise_entry(long_paragraphs_file);
      // Timed as the time-limit list would leave it.
      s.timed = -1;
      s.time_limit = int16_t(lesson.amount * 60);
      char text[16];
      std::snprintf(text, sizeof text, "%02d:00", lesson.amount % 100);
      std::memcpy(s.time_limit_text, text, sizeof s.time_limit_text);
      break;
    }
  }
  menus_shown.shown_menu = menu_before;
  menus_shown.highlighted_item = item_before;
}

std::string selection_fingerprint() {
  const settings_data& s = settings_record;
  std::string key = std::to_string(s.exercise_kind) + '|' + std::to_string(s.selection_code) + '|' +
                    std::to_string(s.punctuation != 0) + '|' +
                    std::to_string(s.capitals_only != 0) + '|' + std::to_string(s.timed != 0) +
                    '|' + std::to_string(s.timed ? s.time_limit : 0) + '|';
  append_field(key, s.drill_letters, sizeof s.drill_letters);
  append_field(key, s.drill_numbers, sizeof s.drill_numbers);
  append_field(key, s.drill_symbols, sizeof s.drill_symbols);
  append_field(key, s.drill_capitals, sizeof s.drill_capitals);
  if (s.exercise_kind != 0) append_field(key, s.exercise_file, sizeof s.exercise_file);
  return key;
}
