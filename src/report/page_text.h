// Small pieces the progress page and the SVG chart are written with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// `text` with &, <, > and " written as entities, for element text and attribute values.
std::string html_escape(const std::string& text);

// A number with at most one decimal, without trailing zeros ("12", "12.5"), as SVG
// coordinates are written.
std::string coord(double v);

// "#rrggbb".
std::string hex_colour(uint32_t rgb);

// The value at `fraction` (0.5 the median) of `values`, which it reorders; 0 when empty.
int percentile(std::vector<int>& values, double fraction);

// A date YYYYMMDD as its day number (days since 1970-01-01), and back; day_number gives
// -1 for a date that is no day of the calendar.
long day_number(int32_t date);
int32_t date_of_day(long day);
// "2026-03-05".
std::string date_text(int32_t date);
