// The course's progress file COURSE.TXT in the data folder: plain text, a version line, then
// one line a lesson of each keyboard layout the course was taken on. The program reads it
// when the course starts and writes it after every lesson run; keystrelle-report prints it
// as the course table. A file whose first line is not the version line, or with a line that
// does not read as a lesson, is not one the program wrote and is never replaced.
#pragma once
#include <string>
#include <vector>

#include "state/course_state.h"  // course_target, course_entry

inline constexpr const char* course_file_name = "COURSE.TXT";
inline constexpr const char* course_version_line = "Keystrelle course 1";

// The targets grow with the skill level (1 Beginner, 2 Intermediate, 3 Advanced; others
// count as the nearest).
course_target target_for_level(int skill_level);

// A run of a lesson: passed when it went to its end and reached both figures of the target.
struct lesson_run {
  bool finished = false;
  int accuracy = 0, net_wpm = 0;
};
bool run_passes(const lesson_run& run, const course_target& target);
// The run counted in `entry`: one more try; of a finished run, the best run kept (a pass
// over a miss, then the higher speed, then the higher accuracy) and the date of the first
// pass (`today`).
void count_run(course_entry& entry, const lesson_run& run, const std::string& today);

// The file's text, and back. parse_course_progress gives an empty string and the entries
// when `text` reads as a course file, else why not (the entries are then empty).
std::string course_progress_text(const std::vector<course_entry>& entries);
std::string parse_course_progress(const std::string& text, std::vector<course_entry>& entries);

struct course_read {
  bool found = false;  // false: no such file (error 0), or it cannot be read (error is errno)
  int error = 0;
  std::string fault;  // the file was read but is not a course file: why
  std::vector<course_entry> entries;
};
course_read read_course_progress(const std::string& path);
// Replaces the file crash-safely: 0, or the errno of the failure.
int write_course_progress(const std::string& path, const std::vector<course_entry>& entries);

// The entries of `layout`, by lesson number.
std::vector<course_entry> layout_entries(const std::vector<course_entry>& entries,
                                         const std::string& layout);
// The course table of keystrelle-report --course: a heading for each layout, then a row a
// lesson with its target, best run, date passed and tries.
std::string course_table(const std::vector<course_entry>& entries);
