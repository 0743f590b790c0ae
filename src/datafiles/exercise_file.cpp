// The exercise file of the settings record.
#include "datafiles/exercise_file.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "services/settings_changes.h"
#include "state/program_paths.h"
#include "state/settings_record.h"

namespace {
// selection_code of the program's exercise files: WORDS - 3 Letter Groups to LONG Paragraphs.
constexpr int first_program_file = 5, last_program_file = 13;

bool program_file_chosen() {
  int code = settings_record.selection_code;
  return code >= first_program_file && code <= last_program_file;
}

std::string field_text() {
  const char* field = settings_record.exercise_file;
  // The field of a damaged settings file may lack its NUL.
  return std::string(field, strnlen(field, sizeof settings_record.exercise_file));
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// "ks<number>.typ", the name of one of the program's exercise files.
bool exercise_name(const std::string& name) {
  int number = 0, end = 0;
  return std::sscanf(name.c_str(), "ks%d.typ%n", &number, &end) == 1 &&
         size_t(end) == name.size() && name == "ks" + std::to_string(number) + ".typ";
}
}  // namespace

void set_exercise_file(int number) {
  choose_exercise_file(("ks" + std::to_string(number) + ".typ").c_str());
}

std::string exercise_file_path() {
  std::string name = field_text();
  if (program_file_chosen() && !name.empty() && name.find('/') == std::string::npos) {
    // The layout's own language, when its folder holds the file.
    if (!paths.text_language.empty() &&
        exists(paths.program_dir + paths.text_language + "/" + name))
      return paths.program_dir + paths.text_language + "/" + name;
    return paths.program_dir + name;
  }
  return name;
}

void settle_exercise_file() {
  // The name is the last part after "/" or "\\" (a file saved on a DOS PC), in any case.
  std::string path = field_text();
  size_t cut = path.find_last_of("/\\");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (!program_file_chosen() || name == path) return;
  if (path.find('/') != std::string::npos && exists(path)) return;  // kept where it is
  if (!exercise_name(name) || !exists(paths.program_dir + name)) return;
  set_setting_text(&settings_data::exercise_file, name.c_str(), name.size());
}
