// The drill's characters.
#include "engine/drill_set.h"

#include <cstring>

#include "engine/typing_run.h"
#include "keyboard/key_drawing.h"
#include "keyboard/layout.h"
#include "platform/cp437.h"
#include "state/run_state.h"
#include "state/settings_record.h"

namespace {

// Appends a master list: at most its 39 characters, as a list without a NUL is cut there.
void append_list(const char* list) {
  std::strncat(drill_chars.typable_chars, list, strnlen(list, master_list_size - 1));
}

// A list of the settings record, which a damaged file may leave without its NUL.
template <size_t N>
std::string list_of(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

int build_typable_chars() {
  drill_chars.typable_chars[0] = 0;
  append_list(keyboard_layout.master_letters);
  if (char* enter = std::strchr(drill_chars.typable_chars, enter_in_lists)) *enter = '\n';
  // The tilde has a key on every layout and is drilled like any symbol: it is not turned
  // into a full stop, which made it impossible to drill or to type in a text.
  append_list(keyboard_layout.master_numbers);
  append_list(keyboard_layout.master_symbols);
  append_list(keyboard_layout.master_capitals);
  // A text may hold letters that only a dead key makes (the French â ê î ô û): they are typed,
  // so the text keeps them instead of showing them as keys there are none of.
  size_t end = std::strlen(drill_chars.typable_chars);
  for (int c = 128; c < 256; ++c)
    if (has_key(uint8_t(c)) && !std::strchr(drill_chars.typable_chars, c))
      drill_chars.typable_chars[end++] = char(c);
  drill_chars.typable_chars[end] = 0;
  return 0;
}

int compose_drill_set() {
  std::string letters = list_of(settings_record.drill_letters);
  if (settings_record.caps_for_kids)
    for (char& c : letters) c = char(cp437_capital(static_cast<unsigned char>(c)));
  std::memset(drill_chars.drill_work_letters, 0, sizeof drill_chars.drill_work_letters);
  letters.copy(drill_chars.drill_work_letters, drill_work_size - 1);
  // The capitals list is never converted, and nothing removes a repeated character.
  drill_chars.drill_set = letters + list_of(settings_record.drill_numbers) +
                          list_of(settings_record.drill_symbols) +
                          list_of(settings_record.drill_capitals);
  set_drill_target();
  return 0;
}

void set_drill_target() {
  current_run.target_chars = settings_record.drill_count;
}

// The drill prompts the first Enter key of the lists (0x11) as a carriage return.
bool drill_set_can_start() {
  size_t enter = drill_chars.drill_set.find(char(0x11));
  for (size_t i = 0; i < drill_chars.drill_set.size(); ++i)
    if (has_key(i == enter ? uint8_t('\r') : uint8_t(drill_chars.drill_set[i]))) return true;
  return false;
}
