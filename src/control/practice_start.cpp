// The practice made at start-up for keystrelle --practice.
#include "control/practice_start.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "datafiles/regular_file.h"
#include "keyboard/layout.h"
#include "menus/menu_commands.h"
#include "report/key_table.h"
#include "report/practice.h"
#include "report/report_files.h"
#include "services/error_box.h"
#include "services/file_locations.h"
#include "state/program_paths.h"
#include "state/settings_record.h"
#include "stats/key_record_format.h"

namespace {

constexpr const char* practice_file_name = "PRACTICE.TXT";

}  // namespace

practice_alphabet layout_alphabet() {
  if (!layout_has_high_keys(keyboard_layout)) return {};
  std::string codes;
  for (int c = ' '; c < 256; ++c)
    if (layout_key(uint8_t(c)).character == c) codes += char(c);
  return alphabet_of_keys(codes);
}

std::string own_text_name_for(const std::string& path, size_t field_size) {
  if (path.size() < field_size) return path;
  std::error_code ec;
  std::string relative = std::filesystem::relative(path, ec).string();
  if (!ec && !relative.empty() && relative.size() < field_size) return relative;
  return {};
}

bool start_practice() {
  key_record_read record = read_key_record(data_file_path(key_record_file_name));
  if (!record.opened) {
    error_box(
        "There is no key record yet:\ntype with Save Typing Statistics\n"
        "on, then keystrelle --practice.");
    return false;
  }
  const char* list = std::getenv("KEYSTRELLE_WORDS");
  word_stock words =
      practice_words(list && *list ? list : system_word_list(paths.text_language),
                     exercise_dir(paths.program_dir, paths.text_language), layout_alphabet());
  uint32_t seed = record_seed(record);
  practice_plan plan = plan_practice(record, words, seed);
  if (plan.weakest.empty() || plan.texts.empty()) {
    error_box(
        "The key record holds no letter\ntyped yet: type some runs with\n"
        "Save Typing Statistics on first.");
    return false;
  }
  std::string path = data_file_path(practice_file_name);
  std::string name = own_text_name_for(path, sizeof settings_record.own_text_name);
  if (name.empty()) {
    error_box(
        "The data folder's name is too long\nfor Type YOUR Own Text: set KSSPEC\n"
        "to a shorter folder.");
    return false;
  }
  std::string text = practice_file_text(plan, seed, "keystrelle --practice");
  make_data_dir();
  // A PRACTICE.TXT of the user's own is kept, as keystrelle-report keeps it.
  int err = own_output_check(path, is_practice_file);
  if (err == 0) err = replace_file(path, text.data(), long(text.size()));
  if (err == EEXIST) {
    error_box(
        "PRACTICE.TXT in the data folder is\nnot a practice Keystrelle wrote: it\nis kept. Move it "
        "away first.");
    return false;
  }
  if (err != 0) {
    error_box("The practice could not be written\nto PRACTICE.TXT:\n%s", std::strerror(err));
    return false;
  }
  return choose_own_text_file(name);
}
