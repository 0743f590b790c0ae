// Writes the settings file that the benchmarks start from: the defaults, with a drill of
// COUNT characters all of which are f, so that a script knows every key to type.
// Usage: bench_settings DIR COUNT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "state/settings_record.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_settings DIR COUNT\n");
    return 2;
  }
  settings_data s = default_settings();
  std::strcpy(s.drill_letters, "ff");
  s.drill_count = int16_t(std::atoi(argv[2]));
  std::string path = std::string(argv[1]) + "/SETTINGS.SAV";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(&s, sizeof s, 1, f) != 1 || std::fclose(f) != 0) {
    std::perror(path.c_str());
    return 1;
  }
  return 0;
}
