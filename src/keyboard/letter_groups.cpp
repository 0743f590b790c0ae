// Reading and checking the letter groups a layout file carries.
#include "keyboard/letter_groups.h"

#include <cstring>

#include "datafiles/message_table.h"
#include "platform/cp437.h"

namespace {

constexpr char enter_in_list = 0x11;  // the Enter key in the master lists
// Room in the settings record's drill lists, without their terminating 0.
constexpr size_t drill_letters_room = 31, drill_capitals_room = 29;

bool is_letter(char c) {
  return cp437_has_capital(static_cast<unsigned char>(c));
}

char upper(char c) {
  return char(cp437_capital(static_cast<unsigned char>(c)));
}

bool is_key_char(char c) {
  return is_letter(c) || (c >= 'A' && c <= 'Z') || c == ';';
}
bool is_word_char(char c) {
  return is_key_char(c) || (c >= '0' && c <= '9');
}

// A key named alone at `i`: a letter or ';' that is no part of a word.
bool key_token(const std::string& text, size_t i) {
  return i < text.size() && is_key_char(text[i]) && (i == 0 || !is_word_char(text[i - 1])) &&
         (i + 1 == text.size() || !is_word_char(text[i + 1]));
}

std::string spaced(const std::string& keys) {
  std::string out;
  for (char c : keys) out += out.empty() ? std::string(1, c) : std::string(" ") + c;
  return out;
}

std::string upper_all(std::string text) {
  for (char& c : text) c = upper(c);
  return text;
}

// Puts `to` in place of the `length` characters at `at`, keeping the text's length: a
// longer naming takes the spaces after it, when there are enough and one stays.
bool put_naming(std::string& text, size_t at, size_t length, const std::string& to) {
  std::string put = to;
  if (put.size() > length) {
    size_t extra = put.size() - length, end = at + length;
    if (text.compare(end, extra + 1, std::string(extra + 1, ' ')) != 0) return false;
    text.erase(end, extra);
  } else {
    put.resize(length, ' ');
  }
  text.replace(at, length, put);
  return true;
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
  // The capitals of code page 437's own letters lie in the high keys, checked with the lists.
  for (char c : capitals)
    if (static_cast<unsigned char>(c) < layout_chars &&
        h.key_shapes[static_cast<unsigned char>(c)].character == 0)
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
    if (is_letter(c)) caps += upper(c);
  return caps;
}

void name_home_keys(std::string& text, const std::string& home) {
  const std::string us = "asdfjkl;";
  if (home.size() != us.size() || home == us) return;
  // The namings a text may hold, with the layout's keys for them.
  std::vector<std::pair<std::string, std::string>> spaced_forms, word_forms;
  for (const auto& [from, to] : {std::pair{us, home}, std::pair{upper_all(us), upper_all(home)}}) {
    spaced_forms.push_back({spaced(from.substr(0, 4)), spaced(to.substr(0, 4))});
    spaced_forms.push_back({spaced(from.substr(4)), spaced(to.substr(4))});
    word_forms.push_back(
        {from.substr(0, 4) + " " + from.substr(4), to.substr(0, 4) + " " + to.substr(4)});
    word_forms.push_back({from, to});
  }
  spaced_forms.push_back({spaced(group_capitals(us)), spaced(group_capitals(home))});

  // Keys written one by one: a run of single keys with one space between them is a naming
  // only when the whole run is one ("A S D F E R T G" lists other keys).
  for (size_t i = 0; i < text.size(); ++i) {
    if (!key_token(text, i) || (i >= 2 && text[i - 1] == ' ' && key_token(text, i - 2))) continue;
    size_t end = i + 1;
    while (end + 1 < text.size() && text[end] == ' ' && key_token(text, end + 1)) end += 2;
    const std::string run = text.substr(i, end - i);
    for (const auto& [from, to] : spaced_forms)
      if (run == from && put_naming(text, i, run.size(), to)) break;
    i = end;
  }
  for (const auto& [from, to] : word_forms)
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += from.size()) {
      size_t end = at + from.size();
      if ((at == 0 || !is_word_char(text[at - 1])) &&
          (end == text.size() || !is_word_char(text[end])))
        text.replace(at, from.size(), to);
    }
}

void name_message_home_keys() {
  if (!layout_has_letter_groups(keyboard_layout)) return;
  std::string texts(msg(0), message_table_size);
  name_layout_home_keys(texts.data(), texts.size());
  replace_message_texts(texts);
}

void name_layout_home_keys(char* text, size_t length) {
  if (!layout_has_letter_groups(keyboard_layout)) return;
  std::string named(text, length);
  name_home_keys(named, layout_letter_groups(keyboard_layout).home);
  std::memcpy(text, named.data(), length);
}
