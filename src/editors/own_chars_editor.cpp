// The character list editor.
#include "editors/own_chars_editor.h"

#include <cstring>
#include <string>

#include "editors/line_editor.h"
#include "keyboard/layout.h"
#include "platform/textwin.h"
#include "services/key_codes.h"
#include "services/settings_changes.h"
#include "services/sound_cues.h"
#include "state/drill_characters.h"
#include "state/settings_record.h"

namespace {

constexpr int list_row = 5, list_column = 2;
constexpr size_t shortest_list = 10;

// The master lists, which the layout file may leave without their NUL.
std::string master(const char* list) {
  return std::string(list, strnlen(list, master_list_size));
}

bool holds(const std::string& list, char c) {
  return list.find(c) != std::string::npos;
}

void draw_list() {
  wn_putsa(editing.editor_window, list_row, list_column, editing.placeholder, label_attr);
  wn_putsa(editing.editor_window, list_row, list_column, editing.edited_text, field_attr);
}

void draw_frame_texts() {
  const layout_header& k = keyboard_layout;
  const struct {
    const char* label;
    const char* list;
  } groups[] = {{"Letters:", k.master_letters},
                {"Numbers:", k.master_numbers},
                {"Symbols:", k.master_symbols},
                {"   CAPS:", k.master_capitals}};
  for (int row = 0; row < 4; ++row) {
    wn_putsa(editing.editor_window, row, 7, groups[row].label, label_attr);
    wn_putsa(editing.editor_window, row, 16, master(groups[row].list).c_str(), field_attr);
  }
  draw_list();
  wn_putsa(editing.editor_window, 7, 2, "Enter characters from list; BKSP=Erase; DEL=Delete;",
           editor_attr);
  wn_putsa(editing.editor_window, 8, 2, "HOME=Beginning of line;  END=End of line;", editor_attr);
  wn_putsa(editing.editor_window, 9, 2, "\x11- -\x10 Edit; ESC=Menu; F9=Clear; F10=accept and EXIT",
           editor_attr);
}

// A typed character: refused with a message, or written at the cursor (over the character
// there, or at the end of the list).
void type_char(int key) {
  char* list = editing.edited_text;
  size_t length = std::strlen(list);
  if (editing.field_pos + 1 > int(text_field_size - 1)) {
    error_beep();
    return;
  }
  char c = key < editor_scan_key ? char(key) : 0;
  if (c == key_char::enter) c = enter_in_lists;
  // The typable characters hold the Enter key as a line feed, which is not a key of its own.
  if (c == 0 || c == '\n' ||
      !std::strchr(drill_chars.typable_chars, c == enter_in_lists ? '\n' : c)) {
    editor_message(" Not a valid character; try another");
  } else if (std::memchr(list, c, length)) {
    editor_message(c == enter_in_lists ? " Enter Key (\x11) - already selected; try another"
                                       : " Character already selected; try another");
  } else {
    wn_putca(editing.editor_window, list_row, list_column + editing.field_pos, uint8_t(c),
             field_attr);
    if (size_t(editing.field_pos) == length) list[editing.field_pos + 1] = 0;
    list[editing.field_pos++] = c;
  }
}

void delete_at_cursor() {
  char* list = editing.edited_text;
  size_t length = std::strlen(list);
  if (size_t(editing.field_pos) < length)
    std::memmove(list + editing.field_pos, list + editing.field_pos + 1,
                 length - size_t(editing.field_pos));
  draw_list();
}

}  // namespace

int edit_own_chars() {
  constexpr size_t size = sizeof settings_record.own_chars;
  static_assert(size == text_field_size);
  open_editor();
  if (!open_editor_window(12, 12, 55, 10))
    return settings_record.own_chars[0] ? own_chars_kept : own_chars_empty;
  char* list = start_setting_field(&settings_data::own_chars, list_row, list_column);
  draw_frame_texts();
  place_field_cursor();
  int result = 0;
  while (result == 0) {
    int key = editor_key();
    int length = int(std::strlen(list));
    switch (key) {
      case editor_scan_key + scan::home:
        editing.field_pos = 0;
        break;
      case editor_scan_key + scan::end:
        editing.field_pos = length;
        break;
      case editor_scan_key + scan::left:
        if (editing.field_pos > 0)
          --editing.field_pos;
        else
          error_beep();
        break;
      case editor_scan_key + scan::right:
        if (editing.field_pos < length)
          ++editing.field_pos;
        else
          error_beep();
        break;
      case key_char::backspace:
        if (editing.field_pos > 0) {
          --editing.field_pos;
          delete_at_cursor();
        } else {
          error_beep();
        }
        break;
      case editor_scan_key + scan::del:
        delete_at_cursor();
        break;
      case key_char::esc:
        restore_field(list, size);
        result = list[0] ? own_chars_kept : own_chars_empty;
        break;
      case editor_scan_key + scan::f9:
        clear_field(list, size);
        clear_own_lists();
        draw_list();
        break;
      case editor_scan_key + scan::f10:
        if (size_t(length) >= shortest_list)
          result = own_chars_accepted;
        else
          editor_message(" Sorry, must select at least 10 characters");
        break;
      default:
        type_char(key);
        break;
    }
    place_field_cursor();
  }
  close_editor_window();
  if (result == own_chars_accepted) sort_own_chars();
  return result;
}

void sort_own_chars() {
  const settings_data& s = settings_record;
  const layout_header& k = keyboard_layout;
  struct {
    std::string master;
    std::string list;
    size_t size;
  } groups[] = {{master(k.master_letters), "", sizeof s.own_letters},
                {master(k.master_numbers), "", sizeof s.own_numbers},
                {master(k.master_symbols), "", sizeof s.own_symbols},
                {master(k.master_capitals), "", sizeof s.own_capitals}};
  for (const char* c = s.own_chars; *c; ++c)
    for (auto& g : groups)
      if (holds(g.master, *c)) {
        // A master list longer than its field: the characters beyond it are left out.
        if (g.list.size() + 1 < g.size) g.list += *c;
        break;
      }
  set_setting_text(&settings_data::own_letters, groups[0].list.data(), groups[0].list.size());
  set_setting_text(&settings_data::own_numbers, groups[1].list.data(), groups[1].list.size());
  set_setting_text(&settings_data::own_symbols, groups[2].list.data(), groups[2].list.size());
  set_setting_text(&settings_data::own_capitals, groups[3].list.data(), groups[3].list.size());
}

void clear_own_lists() {
  set_setting_text(&settings_data::own_letters, "", 0);
  set_setting_text(&settings_data::own_numbers, "", 0);
  set_setting_text(&settings_data::own_symbols, "", 0);
  set_setting_text(&settings_data::own_capitals, "", 0);
}
