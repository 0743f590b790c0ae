// The course section of the page. The program keeps no course progress yet, so there is no
// section to show: this is where its table of lessons goes once the file exists.
#include "report/course_section.h"

std::string course_section(const std::string&, std::string&) {
  return "";
}
