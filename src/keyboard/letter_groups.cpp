// Reading and checking the letter groups a layout file carries.
#include "keyboard/letter_groups.h"

#include <cstring>

namespace {

constexpr char enter_in_list = 0x11;  // the Enter key in the master lists
// Room in the settings record's drill lists, without their terminating 0.
constexpr size_t drill_letters_room = 31, drill_capitals_room = 29;

bool is_letter(char c) {
  return c >= 'a' && c <= 'z';
}

char upper(char c) {
  return is_letter(c) ? char(c - 'a' + 'A') : c;
}

// Replaces each `from` in `text` with `to` (of the same length).
void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

std::string spaced(const std::string& keys) {
  std::string out;
  for (char c : keys) out += out.empty() ? std::string(1, c) : std::string(" ") + c;
  return out;
}

}  // namespace

bool layout_has_letter_groups(const layout_header& h) {
  for (uint8_t n : h.letter_groups)
    if (n != 0) return true;
  return false;
}

letter_groups layout_letter_groups(const layout_header& h) {
  letter_groups g;
  if (!layout_has_letter_groups(h)) return g;
  std::string letters(h.master_letters, strnlen(h.master_letters, master_list_size));
  g.home = letters.substr(0, home_key_count);
  size_t at = home_key_count + 1;  // after the home keys and the space bar
  for (int i = 0; i < letter_group_count; ++i) {
    std::string group = at < letters.size() ? letters.substr(at, h.letter_groups[i]) : "";
    for (char& c : group)
      if (c == enter_in_list) c = '\n';
    g.groups.push_back(group);
    at += h.letter_groups[i];
  }
  return g;
}

std::string check_letter_groups(const layout_header& h) {
  if (!layout_has_letter_groups(h)) return {};
  for (int i = 0; i < int(sizeof h.letter_groups); ++i)
    if ((i < letter_group_count) != (h.letter_groups[i] != 0))
      return "The letter groups are not seven";
  size_t letters = strnlen(h.master_letters, master_list_size), total = home_key_count + 1;
  for (int i = 0; i < letter_group_count; ++i) total += h.letter_groups[i];
  if (total > letters) return "The letter groups run past\nthe letters list";
  if (total > drill_letters_room) return "The letter groups make too\nlong a drill list";

  letter_groups g = layout_letter_groups(h);
  std::string capitals = group_capitals(g.home);
  for (const std::string& group : g.groups) {
    std::string caps = group_capitals(group);
    if (caps.empty()) return "A letter group holds no letter";
    if (group_label_text(group).size() > size_t(group_label_width))
      return "A letter group is too long\nfor its menu entry";
    capitals += caps;
  }
  if (capitals.size() > drill_capitals_room) return "The letter groups make too\nmany capitals";
  for (char c : capitals)
    if (h.key_shapes[static_cast<unsigned char>(c)].character == 0)
      return "A capital of the letter groups\nhas no key";
  return {};
}

std::string group_label_text(const std::string& group) {
  std::string text = " ";  // the tick column
  bool enter = false;
  for (char c : group) {
    if (c == '\n')
      enter = true;
    else
      text += std::string(" ") + c;
  }
  return text + (enter ? enter_key_words : "");
}

std::string group_capitals(const std::string& group) {
  std::string caps;
  for (char c : group)
    if (is_letter(c)) caps += char(c - 'a' + 'A');
  return caps;
}

void name_home_keys(std::string& text, const std::string& home) {
  const std::string us = "asdfjkl;";
  if (home.size() != us.size() || home == us) return;
  std::string capital_us = us, capital_home = home;
  for (char& c : capital_us) c = upper(c);
  for (char& c : capital_home) c = upper(c);
  for (auto [from, to] : {std::pair{us, home}, std::pair{capital_us, capital_home}}) {
    const std::string left_from = from.substr(0, 4), right_from = from.substr(4);
    const std::string left_to = to.substr(0, 4), right_to = to.substr(4);
    replace_all(text, spaced(left_from), spaced(left_to));
    replace_all(text, spaced(right_from), spaced(right_to));
    replace_all(text, left_from + " " + right_from, left_to + " " + right_to);
    replace_all(text, from, to);
  }
}

void name_layout_home_keys(char* text, size_t length) {
  if (!layout_has_letter_groups(keyboard_layout)) return;
  std::string named(text, length);
  name_home_keys(named, layout_letter_groups(keyboard_layout).home);
  std::memcpy(text, named.data(), length);
}
