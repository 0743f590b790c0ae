// Labels and characters of the letter-group submenus from the layout's groups.
#include "menus/layout_letter_groups.h"

#include <cstring>
#include <utility>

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

void set_label(int menu, int entry, const std::string& text) {
  std::string padded = text.substr(0, group_label_width);
  padded.resize(group_label_width, ' ');
  // The tick stays.
  std::memcpy(menu_entries.labels[menu][entry] + 1, padded.data() + 1, group_label_width - 1);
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

  auto& letters_texts = menu_entries.layout_descriptions[letters_submenu];
  letters_texts[letters_home_entry] = g.home;
  set_label(letters_submenu, letters_home_entry, home_letters_label(g.home));
  auto& capitals_texts = menu_entries.layout_descriptions[capitals_submenu];
  capitals_texts[capitals_home_entry] = group_capitals(g.home);
  set_label(capitals_submenu, capitals_home_entry, home_capitals_label(g.home));
  for (int i = 0; i < letter_group_count; ++i) {
    const std::string& group = g.groups[size_t(i)];
    letters_texts[letters_first_group + i] = group;
    set_label(letters_submenu, letters_first_group + i, group_label_text(group));
    std::string caps = group_capitals(group);
    capitals_texts[capitals_first_group + i] = caps;
    set_label(capitals_submenu, capitals_first_group + i, group_label_text(caps));
  }

  for (auto [menu, entry] : {std::pair{beginner_menu, beginner_home_entry},
                             std::pair{keyboard_helpers_menu, helpers_outline_entry}}) {
    std::string text = entry_description(menu, entry);
    name_home_keys(text, g.home);
    menu_entries.layout_descriptions[menu][entry] = text;
  }
  // The message texts keep their offsets: each naming keeps its length.
  name_message_home_keys();
}
