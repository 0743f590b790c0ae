// The record of the history file HISTORY.HST: one a saved run, 28 bytes, oldest first, with
// no header; and the record of the next append.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct history_data {
  uint8_t record_tag;  // always history_tag
  uint8_t best_wpm;    // best net WPM since start-up, at the time of the run (low byte)
  uint8_t net_wpm;
  uint8_t gross_wpm;
  uint8_t accuracy;        // whole percent
  uint8_t selection_code;  // which drill or exercise, 1-15
  int16_t target_chars;
  int16_t chars_done;
  int16_t keystrokes;
  int16_t error_count;
  int16_t net_words;
  int16_t run_time;     // minutes * 100 + seconds
  int32_t run_date;     // start-up date as YYYYMMDD
  int32_t time_of_day;  // hh * 10000 + mm * 100 + ss when the record was made
  int16_t end_marker;   // always history_end
  // Compared whole by the tests of the reset.
  bool operator==(const history_data&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(history_data) == 28);
static_assert(offsetof(history_data, record_tag) == 0);
static_assert(offsetof(history_data, best_wpm) == 1);
static_assert(offsetof(history_data, net_wpm) == 2);
static_assert(offsetof(history_data, gross_wpm) == 3);
static_assert(offsetof(history_data, accuracy) == 4);
static_assert(offsetof(history_data, selection_code) == 5);
static_assert(offsetof(history_data, target_chars) == 6);
static_assert(offsetof(history_data, chars_done) == 8);
static_assert(offsetof(history_data, keystrokes) == 10);
static_assert(offsetof(history_data, error_count) == 12);
static_assert(offsetof(history_data, net_words) == 14);
static_assert(offsetof(history_data, run_time) == 16);
static_assert(offsetof(history_data, run_date) == 18);
static_assert(offsetof(history_data, time_of_day) == 22);
static_assert(offsetof(history_data, end_marker) == 26);

inline constexpr uint8_t history_tag = 0x56;  // "V"
inline constexpr int16_t history_end = -1;
inline constexpr int history_record_size = 28;
inline constexpr int history_max_records = 1000;  // the newest ones are read back

// A record with its tag and end marker and every field between them 0.
inline history_data fresh_history_record() {
  history_data r{};
  r.record_tag = history_tag;
  r.end_marker = history_end;
  return r;
}

// The record of the next append. Its tag and end marker keep their values for the whole
// run; the statistics screen fills the fields between them.
extern history_data history_record;  // written by src/stats alone

// The history file as the session knows it.
struct history_state {
  // Path of the history file, made by the first append or load and kept.
  std::string history_path;
  // The loaded records, oldest first, and their number (1 to 1000 while loaded); the
  // records are owned by this record.
  history_data* history_records = nullptr;
  int16_t history_count = 0;
  // Compared whole by the tests of the reset.
  bool operator==(const history_state&) const = default;
};
extern history_state saved_history;  // written by src/stats alone

// Gives back the loaded records.
void free_history_records();
