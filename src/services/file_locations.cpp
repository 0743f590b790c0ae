// Finding the program's two folders and the start date.
#include "services/file_locations.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/clock.h"
#include "platform/paths.h"
#include "state/program_paths.h"

namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string home_dir() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  const passwd* pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : ".";
}

// A folder named without its final "/" (the root stays "/").
std::string without_final_slash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

void take_start_date() {
  DosDate d = dos_date();
  std::snprintf(paths.start_date_text, sizeof paths.start_date_text, "%02u/%02u/%04u",
                unsigned(d.month) % 100, unsigned(d.day) % 100, unsigned(d.year) % 10000);
  std::memcpy(paths.start_date_compact, paths.start_date_text, 2);
  std::memcpy(paths.start_date_compact + 2, paths.start_date_text + 3, 2);
  std::memcpy(paths.start_date_compact + 4, paths.start_date_text + 6, 4);
  paths.start_date_compact[8] = 0;
  // YYYYMMDD, the digits of the year, the month and the day of the date text.
  char digits[9];
  std::memcpy(digits, paths.start_date_text + 6, 4);
  std::memcpy(digits + 4, paths.start_date_text, 2);
  std::memcpy(digits + 6, paths.start_date_text + 3, 2);
  digits[8] = 0;
  paths.date_number = int32_t(std::strtol(digits, nullptr, 10));
}

void take_program_folders() {
  paths.program_dir = find_program_dir();
  paths.data_dir = find_data_dir();
}

void name_keyboard_layout(const char* name, bool named) {
  std::snprintf(paths.keyboard_name, keyboard_name_size, "%s", name);
  paths.keyboard_named = named;
}

void choose_text_language(const std::string& language) {
  paths.text_language = language;
}

std::string find_program_dir() {
  return fs::path(share_dir()).lexically_normal().string();
}

std::string find_data_dir() {
  std::string ksspec = env("KSSPEC");
  if (!ksspec.empty()) return without_final_slash(ksspec);
  std::string xdg = env("XDG_DATA_HOME");
  if (xdg.empty() || xdg[0] != '/') xdg = home_dir() + "/.local/share";
  return without_final_slash(xdg) + "/keystrelle";
}

std::string data_file_path(const char* name) {
  return paths.data_dir + "/" + name;
}

std::string data_dir_base() {
  std::string ksspec = env("KSSPEC");
  std::string xdg = env("XDG_DATA_HOME");
  std::string below = !ksspec.empty()                 ? without_final_slash(ksspec)
                      : !xdg.empty() && xdg[0] == '/' ? without_final_slash(xdg)
                                                      : "";
  if (below.empty()) return without_final_slash(home_dir());
  std::string parent = fs::path(below).parent_path().string();
  return parent.empty() ? "." : parent;
}

bool data_dir_can_be_made() {
  std::error_code ec;
  return fs::is_directory(paths.data_dir, ec) || fs::is_directory(data_dir_base(), ec);
}

void make_data_dir_at(const std::string& dir) {
  // Only the folders below the base are made: a home folder that is not there is never made
  // (as root, that would be a folder at the root of the file system).
  std::error_code ec;  // a folder that cannot be made shows when the file is written
  if (fs::is_directory(dir, ec) || !fs::is_directory(data_dir_base(), ec)) return;
  fs::create_directories(dir, ec);
}

void make_data_dir() {
  make_data_dir_at(paths.data_dir);
}
