// The one reset that start-up and every fixture call: whatever a run or a test left in the
// state records, they start again from the values the program starts with.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

namespace {

// Bytes the allocator has handed out and not had back. Under the sanitizers the allocator is
// theirs and this stays still; their leak check sees a block that was not given back.
size_t bytes_in_use() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Compares the raw bytes, padding included, so it suits only plain records: a member such as
// std::string would be compared by its pointers and not by its text.
template <typename T>
bool same_bytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every record as the program starts with it, kept to compare with.
struct start_records {
  settings_data settings = settings_record;
  options_data options = options_record, image = options_image;
  program_paths the_paths = paths;
  session_navigation the_navigation = navigation;
  run_state run = current_run;
  run_clock_state clocks = run_clock;
  session_statistics totals = session_totals;
  exercise_window_state window = exercise_window;
  drill_characters drills = drill_chars;
  exercise_texts_state texts = exercise_texts;
  selection_state the_selection = selection;
  key_event_fields key = key_event;
  history_data record = history_record;
  history_state history = saved_history;
  error_report error = shown_error;
  key_drawing_state drawing = key_drawing;
  line_editor_state editor = editing;
  help_state help = help_reading;
  statistics_state statistics = statistics_work;
  menu_state menus = menus_shown;
  menu_entries_state entries = menu_entries;
  timed_exercises_state timed = timed_exercises;
  typing_screen_state screen = typing_screen;
  line_builder_state builder = line_building;
  after_run_state after = after_run;
  text_file_state text_file = loaded_text_file;
  random_state random = random_sequence;
  layout_header layout = keyboard_layout;
  high_key_block high_keys = keyboard_high_keys;
  const uint8_t* picture = keyboard_picture;
  const uint8_t* image_block = key_image_block;
  bool no_blocks = !layout_store.picture_store && !layout_store.image_store;
  prompt_key_record prompted = prompt_key, caps_lock = caps_lock_key;
  std::string elapsed = shown_elapsed;
  std::vector<uint8_t> messages{message_table, message_table + message_table_size};
  start_up_state the_start_up = start_up;
  main_loop_steps steps = loop_steps;
  course_state course = course_mode;
};

TEST(StateReset, PutsEveryRecordBackToItsStartValues) {
  reset_state();
  const start_records start;

  settings_record.pace_level = 3;
  std::strcpy(options_record.user_name, "Someone");
  options_image.save_settings_flag = 1;
  paths.program_dir = "/somewhere/";
  std::strcpy(paths.keyboard_name, "dvorak");
  paths.date_number = 20260305;
  navigation.menu_key = 0x44;
  navigation.typing_help_flag = 0;
  current_run.keystrokes = 40;
  run_clock.elapsed_seconds = 61;
  std::strcpy(run_clock.elapsed_text, "01:01");
  session_totals.best_net_wpm = 55;
  session_totals.net_wpm_sum = 1234;
  std::strcpy(drill_chars.typable_chars, "asdf");
  drill_chars.drill_set = "asdf";
  exercise_window.line_store = new char[8]();
  exercise_window.line_pointers = new char*[2]();
  exercise_window.cursor_row = 6;
  exercise_window.last_loaded_name = "ks32.typ";
  exercise_texts.text_count = 3;
  exercise_texts.texts_taken = 2;
  selection.selection_menu = 4;
  selection.own_text_chosen = 1;
  key_event.key_scan = 0x1C;
  history_record.net_wpm = 30;
  saved_history.history_path = "/somewhere/HISTORY.HST";
  saved_history.history_records = new history_data[2]();
  saved_history.history_count = 2;
  settings_loaded = true;
  shown_error.last_error_message = "DEVICE ERROR; Drive not ready";
  uint8_t image[4] = {};
  key_drawing.prompt_key_image = image;
  key_drawing.caps_shown = 1;
  editing.field_pos = 7;
  help_reading.help_text.assign(8, 'x');
  help_reading.help_pages[0] = help_reading.help_text.data();
  help_reading.help_page_count = 1;
  statistics_work.run_keys.push_back({'a', 's', 120});
  statistics_work.last_key_ms = 5000;
  menus_shown.shown_menu = 4;
  menus_shown.own_chars_entry_open = 9;
  menus_shown.open_submenu = 7;
  menu_entries.labels[1][6][0] = ' ';
  menu_entries.layout_descriptions[6][4] = "er";
  menu_entries.windows[2].current_item = 3;
  std::strcpy(editing.count_field, "55");
  timed_exercises.last_time_choice = 7;
  timed_exercises.open_typing_intro_due = 0;
  typing_screen.screen_width = 640;
  typing_screen.top_area.bottom = 300;
  line_building.pending = "word ";
  line_building.restart = false;
  after_run.statistics_screen = [] {};
  loaded_text_file.text_buffer.assign(8, 'x');
  message_table[100] = 'Q';
  random_sequence.sequence = 99;
  keyboard_layout.picture_width = 640;
  keyboard_high_keys.dead_strokes[0].character = 'a';
  layout_store.picture_store.reset(new uint8_t[4]());
  layout_store.image_store.reset(new uint8_t[4]());
  keyboard_picture = layout_store.picture_store.get();
  key_image_block = layout_store.image_store.get();
  prompt_key.character = 'f';
  caps_lock_key.x1 = 12;
  std::strcpy(shown_elapsed, "01:01");
  exercise_window.current_text = "text";
  exercise_window.no_text[0] = '<';
  start_up.course_requested = true;
  start_up.key_image_store[0].reset(new uint8_t[4]());
  loop_steps.menu_step = [] {};
  loop_steps.exercise_runs[5] = [] {};
  course_mode.lessons.push_back({lesson_kind::numbers, 1, "Numbers"});
  course_mode.entries.push_back(course_entry{});
  course_mode.window_due = false;

  reset_state();

  EXPECT_TRUE(same_bytes(settings_record, start.settings));
  EXPECT_TRUE(same_bytes(settings_record, default_settings()));
  EXPECT_TRUE(same_bytes(options_record, start.options));
  EXPECT_TRUE(same_bytes(options_image, start.image));
  EXPECT_TRUE(paths == start.the_paths);
  EXPECT_TRUE(navigation == start.the_navigation);
  EXPECT_TRUE(current_run == start.run);
  EXPECT_TRUE(run_clock == start.clocks);
  EXPECT_TRUE(session_totals == start.totals);
  EXPECT_TRUE(exercise_window == start.window);
  EXPECT_TRUE(drill_chars == start.drills);
  EXPECT_TRUE(exercise_texts == start.texts);
  EXPECT_TRUE(selection == start.the_selection);
  EXPECT_TRUE(key_event == start.key);
  EXPECT_TRUE(same_bytes(history_record, start.record));
  EXPECT_TRUE(saved_history == start.history);
  EXPECT_TRUE(shown_error == start.error);
  EXPECT_TRUE(key_drawing == start.drawing);
  EXPECT_TRUE(editing == start.editor);
  EXPECT_TRUE(help_reading == start.help);
  EXPECT_TRUE(statistics_work == start.statistics);
  EXPECT_TRUE(menus_shown == start.menus);
  EXPECT_TRUE(menu_entries == start.entries);
  EXPECT_TRUE(timed_exercises == start.timed);
  EXPECT_TRUE(typing_screen == start.screen);
  EXPECT_TRUE(line_building == start.builder);
  EXPECT_TRUE(after_run == start.after);
  EXPECT_TRUE(loaded_text_file == start.text_file);
  EXPECT_TRUE(std::equal(start.messages.begin(), start.messages.end(), message_table));
  EXPECT_TRUE(random_sequence == start.random);
  EXPECT_TRUE(same_bytes(keyboard_layout, start.layout));
  EXPECT_TRUE(same_bytes(keyboard_high_keys, start.high_keys));
  EXPECT_EQ(keyboard_picture, start.picture);
  EXPECT_EQ(key_image_block, start.image_block);
  EXPECT_TRUE(start.no_blocks);
  EXPECT_TRUE(layout_store == layout_blocks{});
  EXPECT_TRUE(prompt_key == start.prompted);
  EXPECT_TRUE(caps_lock_key == start.caps_lock);
  EXPECT_EQ(shown_elapsed, start.elapsed);
  EXPECT_TRUE(start_up == start.the_start_up);
  EXPECT_TRUE(loop_steps == start.steps);
  EXPECT_TRUE(course_mode == start.course);
  EXPECT_FALSE(settings_loaded);
}

// The exercise window's lines, the loaded history and the layout's blocks are given back,
// not dropped.
TEST(StateReset, GivesBackTheWindowLinesTheLoadedHistoryAndTheLayoutBlocks) {
  reset_state();
  constexpr size_t big = size_t(1) << 20;
  size_t before = bytes_in_use();
  exercise_window.line_store = new char[big]();
  exercise_window.line_pointers = new char*[big / sizeof(char*)]();
  saved_history.history_records = new history_data[big / sizeof(history_data)]();
  saved_history.history_count = 1000;  // any count: the reset sets it back to none
  layout_store.picture_store.reset(new uint8_t[big]());
  keyboard_picture = layout_store.picture_store.get();
  bool counted = bytes_in_use() >= before + 4 * big;

  reset_state();

  EXPECT_EQ(exercise_window.line_store, nullptr);
  EXPECT_EQ(exercise_window.line_pointers, nullptr);
  EXPECT_EQ(saved_history.history_records, nullptr);
  EXPECT_EQ(saved_history.history_count, 0);
  EXPECT_EQ(keyboard_picture, nullptr);
  if (counted) {
    EXPECT_LT(bytes_in_use(), before + big / 2) << "a block was dropped, not given back";
  }
}

}  // namespace
