// The exercise file of the settings record.
#include "menus/exercise_file.h"

#include <cstdio>
#include <cstring>

#include "control/settings_record.h"
#include "control/startup.h"

namespace {
// selection_code of the program's exercise files: WORDS - 3 Letter Groups to LONG Paragraphs.
constexpr int first_program_file = 5, last_program_file = 13;
}  // namespace

void set_exercise_file(int number) {
  char* field = settings_record.exercise_file;
  constexpr size_t size = sizeof settings_record.exercise_file;
  int n = std::snprintf(field, size, "%sks%d.typ", program_dir.c_str(), number);
  if (n < 0 || size_t(n) >= size) std::snprintf(field, size, "ks%d.typ", number);
}

std::string exercise_file_path() {
  const char* field = settings_record.exercise_file;
  // The field of a damaged settings file may lack its NUL.
  std::string name(field, strnlen(field, sizeof settings_record.exercise_file));
  int code = settings_record.selection_code;
  bool program_file = code >= first_program_file && code <= last_program_file;
  if (program_file && !name.empty() && name.find('/') == std::string::npos)
    return program_dir + name;
  return name;
}
