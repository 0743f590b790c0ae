// The course on the progress page: the table of its lessons when the data folder holds a
// course progress file.
#pragma once
#include <string>

// The page's section for the course in `data_dir`, or an empty text when there is none
// (the page then has no course section). Faults of a damaged file go to `faults`.
std::string course_section(const std::string& data_dir, std::string& faults);
