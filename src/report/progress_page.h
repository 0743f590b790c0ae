// keystrelle-report --html: one self-contained page of the learner's progress, with inline
// SVG and CSS and no script, readable in a light and a dark colour scheme, on a laptop and a
// phone, and on paper.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "report/history_table.h"
#include "report/key_table.h"
#include "report/layout_keys.h"

// The first line of every page, by which the report knows a file as its own.
inline constexpr const char* page_mark = "<!-- keystrelle-report: progress page -->";
bool is_progress_page(const std::string& head);

struct page_sources {
  const history_read* history = nullptr;  // not opened: nothing saved yet
  const key_record_read* keys = nullptr;  // not opened: nothing saved yet
  const layout_keys* layout = nullptr;    // with an error: the keyboard cannot be drawn
  std::string layout_name;                // as the page names the keyboard
  int skill_level = 0;                    // 1-3 from the settings, 0 when unknown
  int32_t today = 0;                      // YYYYMMDD
  std::string course;                     // the course section, empty without a course
  std::vector<std::string> faults;        // what was left out of the files, and why
};

std::string progress_page(const page_sources& sources);
