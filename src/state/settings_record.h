// The two records that carry the user's choices from one run to the next: the settings
// (every selection and option, the drill lists, the ticked menu entries) and the options
// (user name and the two save switches). Each is the byte image of its file.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the records are written byte for byte as little-endian files");

inline constexpr int checked_items_count = 40;
inline constexpr char record_signature[8] = "KSTRVGA";

// SETTINGS.SAV. Texts are code page 437, NUL-terminated inside their field unless noted;
// in every character list the Enter key is stored as 0x11.
struct settings_data {
  char signature[8];
  uint8_t reserved1[4];
  char save_date[10];  // MM-DD-YYYY, without NUL
  uint8_t reserved2;
  char save_time[8];  // hh:mm:ss, without NUL
  uint8_t reserved3;
  char drill_letters[32];
  char drill_symbols[40];
  char drill_numbers[12];
  char drill_capitals[30];
  char own_chars[51];
  char own_letters[32];
  char own_symbols[40];
  char own_numbers[12];
  char own_capitals[30];
  char own_text_name[51];
  char exercise_file[66];
  char time_limit_text[6];  // MM:SS
  uint8_t selection_code;
  uint8_t reserved4;
  int16_t exercise_kind;
  int16_t own_choice;
  int16_t punctuation;
  int16_t caps_for_kids;
  int16_t open_typing;
  int16_t long_paragraphs;
  int16_t timed;
  int16_t current_menu;
  int16_t hidden_keys;
  int16_t skill_level;
  int16_t screen_mode;  // 1 text screen with the menus, 2 graphics typing screen
  int16_t outline_home_keys;
  int16_t finger_lines;
  int16_t quiet_mode;
  int16_t beep_errors;
  int16_t word_wrap;
  int16_t capitals_only;
  uint8_t reserved5[4];
  int16_t pace_level;
  uint16_t checked_items[checked_items_count];  // menu * 256 + entry; ends at a high byte 0
  int16_t drill_count;
  int16_t time_limit;  // seconds, -1 when none
  int16_t end_marker;  // -1
  // Compared whole by the tests of the reset.
  bool operator==(const settings_data&) const = default;
};
static_assert(sizeof(settings_data) == 562);
static_assert(offsetof(settings_data, signature) == 0);
static_assert(offsetof(settings_data, reserved1) == 8);
static_assert(offsetof(settings_data, save_date) == 12);
static_assert(offsetof(settings_data, reserved2) == 22);
static_assert(offsetof(settings_data, save_time) == 23);
static_assert(offsetof(settings_data, reserved3) == 31);
static_assert(offsetof(settings_data, drill_letters) == 32);
static_assert(offsetof(settings_data, drill_symbols) == 64);
static_assert(offsetof(settings_data, drill_numbers) == 104);
static_assert(offsetof(settings_data, drill_capitals) == 116);
static_assert(offsetof(settings_data, own_chars) == 146);
static_assert(offsetof(settings_data, own_letters) == 197);
static_assert(offsetof(settings_data, own_symbols) == 229);
static_assert(offsetof(settings_data, own_numbers) == 269);
static_assert(offsetof(settings_data, own_capitals) == 281);
static_assert(offsetof(settings_data, own_text_name) == 311);
static_assert(offsetof(settings_data, exercise_file) == 362);
static_assert(offsetof(settings_data, time_limit_text) == 428);
static_assert(offsetof(settings_data, selection_code) == 434);
static_assert(offsetof(settings_data, reserved4) == 435);
static_assert(offsetof(settings_data, exercise_kind) == 436);
static_assert(offsetof(settings_data, own_choice) == 438);
static_assert(offsetof(settings_data, punctuation) == 440);
static_assert(offsetof(settings_data, caps_for_kids) == 442);
static_assert(offsetof(settings_data, open_typing) == 444);
static_assert(offsetof(settings_data, long_paragraphs) == 446);
static_assert(offsetof(settings_data, timed) == 448);
static_assert(offsetof(settings_data, current_menu) == 450);
static_assert(offsetof(settings_data, hidden_keys) == 452);
static_assert(offsetof(settings_data, skill_level) == 454);
static_assert(offsetof(settings_data, screen_mode) == 456);
static_assert(offsetof(settings_data, outline_home_keys) == 458);
static_assert(offsetof(settings_data, finger_lines) == 460);
static_assert(offsetof(settings_data, quiet_mode) == 462);
static_assert(offsetof(settings_data, beep_errors) == 464);
static_assert(offsetof(settings_data, word_wrap) == 466);
static_assert(offsetof(settings_data, capitals_only) == 468);
static_assert(offsetof(settings_data, reserved5) == 470);
static_assert(offsetof(settings_data, pace_level) == 474);
static_assert(offsetof(settings_data, checked_items) == 476);
static_assert(offsetof(settings_data, drill_count) == 556);
static_assert(offsetof(settings_data, time_limit) == 558);
static_assert(offsetof(settings_data, end_marker) == 560);

// KEYSTREL.INI.
struct options_data {
  char signature[8];
  uint8_t reserved[4];
  char user_name[26];
  int16_t save_settings_flag;    // 1: write the settings file at exit
  int16_t save_statistics_flag;  // 1: append each run's statistics to the history file
  int16_t end_marker;            // -1
  // Compared whole by the tests of the reset.
  bool operator==(const options_data&) const = default;
};
static_assert(sizeof(options_data) == 44);
static_assert(offsetof(options_data, signature) == 0);
static_assert(offsetof(options_data, reserved) == 8);
static_assert(offsetof(options_data, user_name) == 12);
static_assert(offsetof(options_data, save_settings_flag) == 38);
static_assert(offsetof(options_data, save_statistics_flag) == 40);
static_assert(offsetof(options_data, end_marker) == 42);

settings_data default_settings();
options_data default_options();

// The records of this run, starting with their defaults, and the options as loaded.
extern settings_data settings_record;  // written by src/services alone
extern options_data options_record;  // written by src/services alone
extern options_data options_image;  // written by src/control alone

// True once the settings file has given a usable record, until the exit has saved the
// records: only then may the exit write them.
extern bool settings_loaded;  // written by src/control alone
