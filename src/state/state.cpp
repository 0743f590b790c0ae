// The state records, and the one way back to their initial values.
#include <cstring>

#include "state/after_run_state.h"
#include "state/course_state.h"
#include "state/drill_characters.h"
#include "state/error_report.h"
#include "state/exercise_texts_state.h"
#include "state/exercise_window_state.h"
#include "state/help_state.h"
#include "state/history_record.h"
#include "state/key_drawing_state.h"
#include "state/keyboard_reading.h"
#include "state/line_builder_state.h"
#include "state/line_editor_state.h"
#include "state/loaded_layout.h"
#include "state/main_loop_steps.h"
#include "state/menu_entries.h"
#include "state/menu_state.h"
#include "state/message_table_state.h"
#include "state/navigation.h"
#include "state/program_paths.h"
#include "state/prompt_keys.h"
#include "state/random_state.h"
#include "state/reset.h"
#include "state/run_state.h"
#include "state/selection_state.h"
#include "state/session_statistics.h"
#include "state/settings_record.h"
#include "state/start_up_state.h"
#include "state/statistics_state.h"
#include "state/text_file_state.h"
#include "state/timed_exercises_state.h"
#include "state/typing_screen_state.h"

program_paths paths;
session_navigation navigation;
run_state current_run;
run_clock_state run_clock;
session_statistics session_totals;
exercise_window_state exercise_window;
drill_characters drill_chars;
exercise_texts_state exercise_texts;
selection_state selection;
key_event_fields key_event;
history_data history_record = fresh_history_record();
history_state saved_history;
error_report shown_error;
key_drawing_state key_drawing;
line_editor_state editing;
help_state help_reading;
statistics_state statistics_work;
menu_state menus_shown;
menu_entries_state menu_entries = fresh_menu_entries();
bool settings_loaded = false;
timed_exercises_state timed_exercises;
typing_screen_state typing_screen;
line_builder_state line_building;
after_run_state after_run;
text_file_state loaded_text_file;
uint8_t message_table[message_table_size];
random_state random_sequence;
layout_header keyboard_layout;
high_key_block keyboard_high_keys;
layout_blocks layout_store;
const uint8_t* keyboard_picture = nullptr;
const uint8_t* key_image_block = nullptr;
prompt_key_record prompt_key;
prompt_key_record caps_lock_key;
char shown_elapsed[clock_text_size] = "";
start_up_state start_up;
main_loop_steps loop_steps;
course_state course_mode;

void free_window_lines() {
  delete[] exercise_window.line_store;
  delete[] exercise_window.line_pointers;
  exercise_window.line_store = nullptr;
  exercise_window.line_pointers = nullptr;
}

void free_history_records() {
  delete[] saved_history.history_records;
  saved_history.history_records = nullptr;
  saved_history.history_count = 0;
}

void reset_state() {
  settings_record = default_settings();
  options_record = default_options();
  options_image = default_options();
  paths = program_paths{};
  navigation = session_navigation{};
  current_run = run_state{};
  run_clock = run_clock_state{};
  session_totals = session_statistics{};
  free_window_lines();
  exercise_window = exercise_window_state{};
  drill_chars = drill_characters{};
  exercise_texts = exercise_texts_state{};
  selection = selection_state{};
  key_event = key_event_fields{};
  history_record = fresh_history_record();
  free_history_records();
  saved_history = history_state{};
  shown_error = error_report{};
  key_drawing = key_drawing_state{};
  editing = line_editor_state{};
  help_reading = help_state{};
  statistics_work = statistics_state{};
  menus_shown = menu_state{};
  menu_entries = fresh_menu_entries();
  settings_loaded = false;
  timed_exercises = timed_exercises_state{};
  typing_screen = typing_screen_state{};
  line_building = line_builder_state{};
  after_run = after_run_state{};
  loaded_text_file = text_file_state{};
  std::memset(message_table, 0, sizeof message_table);
  random_sequence = random_state{};
  keyboard_layout = layout_header{};
  keyboard_high_keys = high_key_block{};
  keyboard_picture = nullptr;
  key_image_block = nullptr;
  layout_store = layout_blocks{};  // the blocks given back
  prompt_key = prompt_key_record{};
  caps_lock_key = prompt_key_record{};
  shown_elapsed[0] = 0;
  start_up = start_up_state{};
  loop_steps = main_loop_steps{};
  course_mode = course_state{};
}
