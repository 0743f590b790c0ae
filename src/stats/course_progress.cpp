// The course's progress file and the course table.
#include "stats/course_progress.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "datafiles/regular_file.h"

namespace {

// What the second line says; lines starting with # are remarks.
constexpr const char* column_line =
    "# lesson\tlayout\tnumber\tname\ttarget %\ttarget WPM\ttries\tbest %\tbest WPM\tpassed on";
constexpr int field_count = 10;
// A course of every layout there is stays far below this; a bigger file is not ours.
constexpr long largest_file = 256 * 1024;
constexpr int largest_number = 99999;

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// A whole number 0 to largest_number, or -1 for "-" when `dash` allows it; false otherwise.
bool read_number(const std::string& text, int& value, bool dash) {
  if (dash && text == "-") {
    value = -1;
    return true;
  }
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(text);
  return value <= largest_number;
}

bool read_date(const std::string& text, std::string& date) {
  if (text == "-") {
    date.clear();
    return true;
  }
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  date = text;
  return true;
}

bool plain_field(const std::string& text) {
  return !text.empty() && std::none_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < ' '; });
}

std::string number_or_dash(int n) {
  return n < 0 ? "-" : std::to_string(n);
}

std::string figures(int accuracy, int wpm) {
  if (accuracy < 0) return "-";
  return std::to_string(accuracy) + "% " + std::to_string(wpm) + " WPM";
}

}  // namespace

course_target target_for_level(int skill_level) {
  static const course_target targets[3] = {{95, 10}, {95, 20}, {95, 35}};
  return targets[std::clamp(skill_level, 1, 3) - 1];
}

bool run_passes(const lesson_run& run, const course_target& target) {
  return run.finished && run.accuracy >= target.accuracy && run.net_wpm >= target.net_wpm;
}

void count_run(course_entry& entry, const lesson_run& run, const std::string& today) {
  ++entry.tries;
  if (!run.finished) return;  // a try, but no run to measure
  bool passes = run_passes(run, entry.target);
  bool best_passed = entry.best_accuracy >= 0 && !entry.passed_on.empty();
  bool better;
  if (entry.best_accuracy < 0)
    better = true;
  else if (passes != best_passed)
    better = passes;
  else
    better = run.net_wpm > entry.best_wpm ||
             (run.net_wpm == entry.best_wpm && run.accuracy > entry.best_accuracy);
  // A best run that did not pass is replaced by any pass: the best is the pass, if any.
  if (better) {
    entry.best_accuracy = run.accuracy;
    entry.best_wpm = run.net_wpm;
  }
  if (passes && entry.passed_on.empty()) entry.passed_on = today;
}

std::string course_progress_text(const std::vector<course_entry>& entries) {
  std::string text = std::string(course_version_line) + "\n" + column_line + "\n";
  for (const course_entry& e : entries)
    text += "lesson\t" + e.layout + "\t" + std::to_string(e.lesson) + "\t" + e.name + "\t" +
            std::to_string(e.target.accuracy) + "\t" + std::to_string(e.target.net_wpm) + "\t" +
            std::to_string(e.tries) + "\t" + number_or_dash(e.best_accuracy) + "\t" +
            number_or_dash(e.best_wpm) + "\t" + (e.passed_on.empty() ? "-" : e.passed_on) + "\n";
  return text;
}

std::string parse_course_progress(const std::string& text, std::vector<course_entry>& entries) {
  entries.clear();
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != course_version_line)
    return "its first line is not \"" + std::string(course_version_line) + "\"";
  if (text.back() != '\n') return "its last line is cut short";
  std::vector<course_entry> read;
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = split_tabs(line);
    course_entry e;
    bool ok = f.size() == field_count && f[0] == "lesson" && plain_field(f[1]) &&
              plain_field(f[3]) && read_number(f[2], e.lesson, false) && e.lesson > 0 &&
              read_number(f[4], e.target.accuracy, false) && e.target.accuracy <= 100 &&
              read_number(f[5], e.target.net_wpm, false) && read_number(f[6], e.tries, false) &&
              read_number(f[7], e.best_accuracy, true) && e.best_accuracy <= 100 &&
              read_number(f[8], e.best_wpm, true) && (e.best_accuracy < 0) == (e.best_wpm < 0) &&
              read_date(f[9], e.passed_on);
    if (!ok) return "line " + std::to_string(number) + " is not a lesson line";
    e.layout = f[1];
    e.name = f[3];
    read.push_back(e);
  }
  entries = std::move(read);
  return {};
}

course_read read_course_progress(const std::string& path) {
  course_read r;
  int fd = open_regular_file(path, O_RDONLY);
  if (fd < 0) {
    r.error = errno == ENOENT ? 0 : errno;
    return r;
  }
  std::string text(size_t(largest_file + 1), '\0');
  int err = 0;
  long n = read_fully(fd, text.data(), largest_file + 1, err);
  close(fd);
  if (err != 0) {
    r.error = err;
    return r;
  }
  r.found = true;
  text.resize(size_t(n));
  if (n > largest_file)
    r.fault = "it is far bigger than a course file";
  else
    r.fault = parse_course_progress(text, r.entries);
  return r;
}

int write_course_progress(const std::string& path, const std::vector<course_entry>& entries) {
  std::string text = course_progress_text(entries);
  return replace_file(path, text.data(), long(text.size()));
}

std::vector<course_entry> layout_entries(const std::vector<course_entry>& entries,
                                         const std::string& layout) {
  std::vector<course_entry> mine;
  for (const course_entry& e : entries)
    if (e.layout == layout) mine.push_back(e);
  std::stable_sort(mine.begin(), mine.end(), [](const course_entry& a, const course_entry& b) {
    return a.lesson < b.lesson;
  });
  return mine;
}

std::string course_table(const std::vector<course_entry>& entries) {
  std::vector<std::string> layouts;
  for (const course_entry& e : entries)
    if (std::find(layouts.begin(), layouts.end(), e.layout) == layouts.end())
      layouts.push_back(e.layout);
  std::string table;
  char row[160];
  for (const std::string& layout : layouts) {
    std::vector<course_entry> mine = layout_entries(entries, layout);
    int passed = int(std::count_if(mine.begin(), mine.end(),
                                   [](const course_entry& e) { return !e.passed_on.empty(); }));
    if (!table.empty()) table += "\n";
    std::snprintf(row, sizeof row, "Course on the %s keyboard: %d of %zu lessons passed\n",
                  layout.c_str(), passed, mine.size());
    table += row;
    std::snprintf(row, sizeof row, "%3s  %-28s  %-11s  %-12s  %-10s  %5s\n", "#", "Lesson",
                  "Target", "Best run", "Passed on", "Tries");
    table += row;
    for (const course_entry& e : mine) {
      std::snprintf(row, sizeof row, "%3d  %-28s  %-11s  %-12s  %-10s  %5d\n", e.lesson,
                    e.name.c_str(), figures(e.target.accuracy, e.target.net_wpm).c_str(),
                    figures(e.best_accuracy, e.best_wpm).c_str(),
                    e.passed_on.empty() ? "-" : e.passed_on.c_str(), e.tries);
      table += row;
    }
  }
  return table;
}
