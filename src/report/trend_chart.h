// Net speed and accuracy of every run over time, one series a kind of exercise with its
// moving average, drawn as SVG: a section of the progress page, and the file of --chart.
#pragma once
#include <string>
#include <vector>

#include "stats/history_file.h"

// The kinds the runs are drawn in: drills (selection codes 1-4), the exercises typed in a
// window (words to paragraphs and an own text) and the timed ones (Long Paragraphs, Open
// Typing).
inline constexpr int run_kinds = 3;
int run_kind(int selection_code);
extern const char* const run_kind_names[run_kinds];

// The section of the page; `skill_level` 1-3 draws that level's speed band behind the
// runs, 0 none.
std::string trends_section(const std::vector<history_data>& runs, int skill_level);

// A standalone SVG file of the same two charts (without a band), its first line the mark
// that tells the report its own files.
std::string chart_svg_file(const std::vector<history_data>& runs);
inline constexpr const char* chart_svg_mark = "<!-- keystrelle-report: chart -->";
bool is_svg_chart(const std::string& head);
