// The one reset that start-up and every fixture call: whatever a run or a test left in the
// state records, they start again from the values the program starts with.
#include <gtest/gtest.h>

#include <cstring>

#include "state/drill_characters.h"
#include "state/error_report.h"
#include "state/exercise_texts_state.h"
#include "state/exercise_window_state.h"
#include "state/history_record.h"
#include "state/key_drawing_state.h"
#include "state/keyboard_reading.h"
#include "state/navigation.h"
#include "state/program_paths.h"
#include "state/reset.h"
#include "state/run_state.h"
#include "state/selection_state.h"
#include "state/session_statistics.h"
#include "state/settings_record.h"
#include "state/timed_exercises_state.h"
#include "state/typing_screen_state.h"

namespace {

template <typename T>
bool same_bytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(StateReset, PutsEveryRecordBackToItsStartValues) {
  settings_record.pace_level = 3;
  std::strcpy(options_record.user_name, "Someone");
  options_image.save_settings_flag = 1;
  program_dir = "/somewhere/";
  std::strcpy(keyboard_name, "dvorak");
  date_number = 20260305;
  menu_key = 0x44;
  typing_help_flag = 0;
  keystrokes = 40;
  elapsed_seconds = 61;
  std::strcpy(elapsed_text, "01:01");
  best_net_wpm = 55;
  net_wpm_sum = 1234;
  std::strcpy(typable_chars, "asdf");
  drill_set = "asdf";
  line_store = new char[8]();
  line_pointers = new char*[2]();
  cursor_row = 6;
  last_loaded_name = "ks32.typ";
  text_count = 3;
  texts_taken = 2;
  selection_menu = 4;
  own_text_chosen = 1;
  key_event.key_scan = 0x1C;
  history_record.net_wpm = 30;
  history_path = "/somewhere/HISTORY.HST";
  history_records = new history_data[2]();
  history_count = 2;
  settings_loaded = true;
  last_error_message = "DEVICE ERROR; Drive not ready";
  uint8_t image[4] = {};
  prompt_key_image = image;
  caps_shown = 1;
  last_time_choice = 7;
  open_typing_intro_due = 0;
  screen_width = 640;
  top_area.bottom = 300;

  reset_state();

  EXPECT_TRUE(same_bytes(settings_record, default_settings()));
  EXPECT_TRUE(same_bytes(options_record, default_options()));
  EXPECT_TRUE(same_bytes(options_image, default_options()));
  EXPECT_EQ(program_dir, "");
  EXPECT_STREQ(keyboard_name, "vgakybd");
  EXPECT_EQ(date_number, 0);
  EXPECT_EQ(menu_key, 0);
  EXPECT_EQ(typing_help_flag, -1);
  EXPECT_EQ(keystrokes, 0);
  EXPECT_EQ(elapsed_seconds, 0);
  EXPECT_STREQ(elapsed_text, "00:00");
  EXPECT_EQ(best_net_wpm, 0);
  EXPECT_EQ(net_wpm_sum, 0);
  EXPECT_STREQ(typable_chars, "");
  EXPECT_EQ(drill_set, "");
  EXPECT_EQ(line_store, nullptr);  // given back, not dropped: the sanitizer build sees a leak
  EXPECT_EQ(line_pointers, nullptr);
  EXPECT_EQ(cursor_row, 2);
  EXPECT_EQ(last_loaded_name, "");
  EXPECT_EQ(text_count, 0);
  EXPECT_EQ(texts_taken, 0);
  EXPECT_EQ(selection_menu, 2);
  EXPECT_EQ(own_text_chosen, 0);
  EXPECT_EQ(key_event.key_scan, 0);
  EXPECT_TRUE(same_bytes(history_record, fresh_history_record()));
  EXPECT_EQ(history_record.record_tag, history_tag);
  EXPECT_EQ(history_path, "");
  EXPECT_EQ(history_records, nullptr);
  EXPECT_EQ(history_count, 0);
  EXPECT_FALSE(settings_loaded);
  EXPECT_EQ(last_error_message, "");
  EXPECT_EQ(prompt_key_image, nullptr);
  EXPECT_EQ(caps_shown, 0);
  EXPECT_EQ(last_time_choice, 3);
  EXPECT_EQ(open_typing_intro_due, -1);
  EXPECT_EQ(screen_width, 0);
  EXPECT_EQ(top_area.bottom, 0);
}

}  // namespace
