// The options and settings files: whole-record reads and writes through record_io.
#include "control/record_files.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "control/menu_ticks.h"
#include "datafiles/exercise_file.h"
#include "datafiles/record_io.h"
#include "engine/drill_set.h"
#include "engine/typing_run.h"
#include "keyboard/layout.h"
#include "platform/clock.h"
#include "services/error_box.h"
#include "services/file_locations.h"
#include "services/settings_changes.h"
#include "services/shown_path.h"
#include "state/program_paths.h"
#include "state/settings_record.h"

namespace {

bool signature_ok(const char* signature) {
  return std::memcmp(signature, record_signature, sizeof record_signature) == 0;
}

// The home keys and the space: the first nine of the layout's letters.
void home_keys_into_drill_letters() {
  set_setting_text(&settings_data::drill_letters, keyboard_layout.master_letters,
                   strnlen(keyboard_layout.master_letters, 9));
}

// A text field read from a file may fill its whole field without a NUL; it is cut at the
// field's last byte so that nothing reading it runs past the field.
template <size_t N>
void terminate(char (&field)[N]) {
  if (std::memchr(field, 0, N) == nullptr) field[N - 1] = 0;
}

void terminate_settings_texts() {
  settings_data s = settings_record;
  terminate(s.drill_letters);
  terminate(s.drill_symbols);
  terminate(s.drill_numbers);
  terminate(s.drill_capitals);
  terminate(s.own_chars);
  terminate(s.own_letters);
  terminate(s.own_symbols);
  terminate(s.own_numbers);
  terminate(s.own_capitals);
  terminate(s.own_text_name);
  terminate(s.exercise_file);
  terminate(s.time_limit_text);
  take_settings(s);
}

}  // namespace

int load_options_file() {
  // Read over a copy of the record, as the file's bytes would land in it.
  options_data o = options_record;
  int result =
      record_io(record_options, record_read, data_file_path(options_file_name), &o, sizeof o);
  terminate(o.user_name);
  if (!signature_ok(o.signature) || o.end_marker != -1) {
    // A file read whole keeps its damaged bytes in the image, so that the exit writes the
    // record back sound: the switches off, its signature and end marker put right, the
    // name as read. A file that could not be read (its box was shown) stays as it is.
    options_image = o;
    o.save_settings_flag = 0;
    o.save_statistics_flag = 0;
    std::memcpy(o.signature, record_signature, sizeof record_signature);
    o.end_marker = -1;
    take_options(o);
    if (result != 0) options_image = o;
    return result;
  }
  if (o.save_settings_flag == 0) o.save_statistics_flag = 0;
  take_options(o);
  options_image = o;
  return result;
}

int save_options_file() {
  options_data o = options_record;
  if (std::memcmp(&o, &options_image, sizeof o) == 0) return 0;
  make_data_dir();
  int result =
      record_io(record_options, record_write, data_file_path(options_file_name), &o, sizeof o);
  if (result == 0) options_image = o;  // the file now holds these bytes
  return result;
}

int load_settings_file() {
  std::string path = data_file_path(settings_file_name);
  settings_data read = settings_record;
  int result = record_io(record_settings, record_read, path, &read, sizeof read);
  take_settings(read);
  if (!signature_ok(settings_record.signature) || settings_record.end_marker != -1) {
    // The name goes on the last row the prompt leaves, so the user sees which file to delete.
    error_box("Settings File is corrupted\nand not usable, Please delete:\n%s",
              shown_path(path).c_str());
    return 3;
  }
  if (result == 99) {
    home_keys_into_drill_letters();
    constexpr uint16_t no_items[checked_items_count] = {};
    set_checked_items(no_items);
    result = 0;
  } else {
    apply_ticks();
  }
  show_switch_ticks();
  terminate_settings_texts();
  settle_exercise_file();
  finish_settings_load();
  settings_loaded = result == 0;
  return result;
}

int save_settings_file() {
  std::time_t now = std::time_t(calendar_time());
  std::tm tm{};
  gmtime_r(&now, &tm);  // the calendar time is local time counted as if it were UTC
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  set_setting_text(&settings_data::save_time, text, sizeof settings_record.save_time);
  std::snprintf(text, sizeof text, "%2.2s-%2.2s-%4.4s", paths.start_date_compact,
                paths.start_date_compact + 2, paths.start_date_compact + 4);
  set_setting_text(&settings_data::save_date, text, sizeof settings_record.save_date);
  collect_ticks();
  make_data_dir();
  settings_data saved = settings_record;
  return record_io(record_settings, record_write, data_file_path(settings_file_name), &saved,
                   sizeof saved);
}

void finish_settings_load() {
  set_drill_target();
  if (settings_record.drill_letters[0] == 0) home_keys_into_drill_letters();
}
