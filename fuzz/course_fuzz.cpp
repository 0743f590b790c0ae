// The course's progress file on any contents: what reads as a course file is written back
// as the same entries, and its table can be made.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "stats/course_progress.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<course_entry> entries, again;
  if (!parse_course_progress(text, entries).empty()) return 0;
  std::string written = course_progress_text(entries);
  if (!parse_course_progress(written, again).empty() || course_progress_text(again) != written)
    std::abort();
  fuzz_sink = fuzz_sink + course_table(entries).size();
  return 0;
}
