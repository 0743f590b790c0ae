// The course section of the page: each layout's lessons from COURSE.TXT, with their target,
// best run, the day passed and the tries, as keystrelle-report --course prints them.
#include "report/course_section.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "report/page_text.h"
#include "stats/course_progress.h"

namespace {

std::string figures(int accuracy, int wpm) {
  return std::to_string(accuracy) + "% at " + std::to_string(wpm) + " WPM";
}

std::string layout_table(const std::vector<course_entry>& lessons) {
  int passed = 0;
  for (const course_entry& e : lessons) passed += e.passed_on.empty() ? 0 : 1;
  std::string out = "<h3>" + html_escape(lessons.front().layout) + ": " + std::to_string(passed) +
                    " of " + std::to_string(lessons.size()) +
                    " lessons passed</h3>\n"
                    "<table>\n<thead><tr><th>Lesson</th><th>Target</th><th>Best run</th>"
                    "<th>Passed on</th><th>Tries</th></tr></thead>\n<tbody>\n";
  for (const course_entry& e : lessons) {
    out += "<tr><td>" + std::to_string(e.lesson) + ". " + html_escape(e.name) + "</td><td>" +
           figures(e.target.accuracy, e.target.net_wpm) + "</td><td>" +
           (e.best_wpm < 0 ? std::string("&#8212;") : figures(e.best_accuracy, e.best_wpm)) +
           "</td><td>" + (e.passed_on.empty() ? "&#8212;" : html_escape(e.passed_on)) +
           "</td><td>" + std::to_string(e.tries) + "</td></tr>\n";
  }
  return out + "</tbody>\n</table>\n";
}

}  // namespace

std::string course_section(const std::string& data_dir, std::string& faults) {
  course_read read = read_course_progress(data_dir + "/" + course_file_name);
  if (!read.found) {
    if (read.error != 0) faults = std::string(course_file_name) + ": " + std::strerror(read.error);
    return "";
  }
  if (!read.fault.empty()) {
    faults = std::string(course_file_name) + ": " + read.fault;
    return "";
  }
  if (read.entries.empty()) return "";
  std::string out =
      "<section id=\"course\">\n<h2>Your course</h2>\n"
      "<p class=\"note\">The lessons of <kbd>keystrelle --course</kbd>: a lesson is passed by a "
      "run typed to its end at its target's accuracy and net speed.</p>\n";
  std::vector<std::string> layouts;
  for (const course_entry& e : read.entries)
    if (std::find(layouts.begin(), layouts.end(), e.layout) == layouts.end())
      layouts.push_back(e.layout);
  for (const std::string& layout : layouts)
    out += layout_table(layout_entries(read.entries, layout));
  return out + "</section>\n";
}
