// Matching the system's keyboard.
#include "control/system_layout.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "keyboard/layout_names.h"
#include "services/file_locations.h"
#include "state/program_paths.h"

namespace {

// The first of a comma-separated list, without blanks and quotes.
std::string first_of(std::string value) {
  while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\''))
    value = value.substr(1, value.size() - 2);
  return value.substr(0, value.find(','));
}

bool regular_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

system_keyboard read_system_keyboard(const std::string& keyboard_file, bool environment) {
  system_keyboard k;
  if (const char* layout = environment ? std::getenv("XKB_DEFAULT_LAYOUT") : nullptr;
      layout && *layout) {
    k.layout = first_of(layout);
    if (const char* variant = std::getenv("XKB_DEFAULT_VARIANT")) k.variant = first_of(variant);
    return k;
  }
  // A shell-style file of NAME="value" lines; a setting it lacks is empty.
  if (!regular_file(keyboard_file)) return k;
  std::ifstream in(keyboard_file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("XKBLAYOUT=", 0) == 0) k.layout = first_of(line.substr(10));
    if (line.rfind("XKBVARIANT=", 0) == 0) k.variant = first_of(line.substr(11));
  }
  return k;
}

bool choose_system_layout(const std::string& keyboard_file, bool environment,
                          const std::string& folder) {
  system_keyboard k = read_system_keyboard(keyboard_file, environment);
  std::string name = layout_for_xkb(k.layout, k.variant);
  if (name.empty() || name.size() >= keyboard_name_size || !regular_file(folder + name + ".fil"))
    return false;
  name_keyboard_layout(name.c_str(), false);
  return true;
}
