// Labels and characters of the letter-group submenus from the layout's groups.
#include "menus/layout_letter_groups.h"

#include <cstring>

#include "keyboard/layout.h"
#include "menus/menu_table.h"
#include "menus/selection.h"
#include "services/messages.h"

namespace {

// The entries of the groups: ADD MORE LETTERS 0 (home keys) and 4-10, ADD CAPITALS 2
// (home keys) and 3-9.
constexpr int letters_home_entry = 0, letters_first_group = 4;
constexpr int capitals_home_entry = 2, capitals_first_group = 3;
constexpr int beginner_home_entry = 2, helpers_outline_entry = 4;

// The texts the entries point to, kept for the whole run.
std::string letters_texts[letter_group_count + 1], capitals_texts[letter_group_count + 1];
std::string home_drill_text, outline_text;

void set_label(menu_item& item, const std::string& text) {
  std::string padded = text.substr(0, group_label_width);
  padded.resize(group_label_width, ' ');
  std::memcpy(item.label + 1, padded.data() + 1, group_label_width - 1);  // the tick stays
}

}  // namespace

std::string home_letters_label(const std::string& home) {
  return group_label_text(home.substr(0, 4)) + group_label_text(home.substr(4));
}

std::string home_capitals_label(const std::string& home) {
  return group_label_text(group_capitals(home));
}

void follow_layout_letter_groups() {
  letter_groups g = layout_letter_groups(keyboard_layout);
  if (g.groups.empty()) return;

  menu_item* letters = menu_table[letters_submenu].items;
  letters_texts[0] = g.home;
  set_label(letters[letters_home_entry], home_letters_label(g.home));
  letters[letters_home_entry].description = letters_texts[0].c_str();
  menu_item* capitals = menu_table[capitals_submenu].items;
  capitals_texts[0] = group_capitals(g.home);
  set_label(capitals[capitals_home_entry], home_capitals_label(g.home));
  capitals[capitals_home_entry].description = capitals_texts[0].c_str();
  for (int i = 0; i < letter_group_count; ++i) {
    const std::string& group = g.groups[size_t(i)];
    letters_texts[i + 1] = group;
    set_label(letters[letters_first_group + i], group_label_text(group));
    letters[letters_first_group + i].description = letters_texts[i + 1].c_str();
    capitals_texts[i + 1] = group_capitals(group);
    set_label(capitals[capitals_first_group + i], group_label_text(capitals_texts[i + 1]));
    capitals[capitals_first_group + i].description = capitals_texts[i + 1].c_str();
  }

  menu_item& home_drill = menu_table[beginner_menu].items[beginner_home_entry];
  home_drill_text = home_drill.description;
  name_home_keys(home_drill_text, g.home);
  home_drill.description = home_drill_text.c_str();
  menu_item& outline = menu_table[keyboard_helpers_menu].items[helpers_outline_entry];
  outline_text = outline.description;
  name_home_keys(outline_text, g.home);
  outline.description = outline_text.c_str();
  // The message texts keep their offsets: each naming keeps its length.
  name_message_home_keys();
}
