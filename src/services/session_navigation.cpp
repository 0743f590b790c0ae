// Changing the session's navigation.
#include "services/session_navigation.h"

#include <cstdint>

void note_menu_key(int key) {
  navigation.menu_key = int16_t(key);
}

void note_typing_screen(bool typing) {
  navigation.typing_help_flag = typing ? 0 : -1;
}

void note_resume_kind(int kind) {
  navigation.resume_kind = int16_t(kind);
}

void note_help_topic(int topic) {
  navigation.help_topic = int16_t(topic);
}
