// Drawing the practice calendar.
#include "report/practice_calendar.h"

#include <algorithm>
#include <map>
#include <set>

#include "report/page_text.h"

namespace {

constexpr int weeks = 53, cell = 11, pitch = 13, left = 28, top = 16;
// The minutes of a day: the upper bounds of the classes below the last.
constexpr int minute_bounds[] = {5, 15, 30};
const char* const month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct day_total {
  int seconds = 0, runs = 0;
};

std::map<long, day_total> days_typed(const std::vector<history_data>& runs) {
  std::map<long, day_total> days;
  for (const history_data& r : runs) {
    long day = day_number(r.run_date);
    if (day < 0) continue;
    day_total& d = days[day];
    d.seconds += r.run_time / 100 * 60 + r.run_time % 100;
    ++d.runs;
  }
  return days;
}

std::string duration(int seconds) {
  int minutes = (seconds + 30) / 60;
  if (minutes < 60) return std::to_string(minutes) + " min";
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

}  // namespace

streaks practice_streaks(const std::vector<history_data>& runs, int32_t today) {
  std::map<long, day_total> days = days_typed(runs);
  streaks s;
  long previous = -2;
  int run = 0;
  for (const auto& [day, total] : days) {
    run = day == previous + 1 ? run + 1 : 1;
    s.longest = std::max(s.longest, run);
    previous = day;
  }
  long d = day_number(today);
  if (!days.count(d)) --d;
  while (days.count(d)) ++s.current, --d;
  return s;
}

std::string calendar_section(const std::vector<history_data>& runs, int32_t today) {
  std::map<long, day_total> days = days_typed(runs);
  long last = day_number(today);
  // Day 0 was a Thursday: weeks here start on Monday.
  long monday = last - (last + 3) % 7;
  long first = monday - 7 * (weeks - 1);
  int total_seconds = 0, days_in_year = 0;
  for (const auto& [day, t] : days)
    if (day >= first && day <= last) total_seconds += t.seconds, ++days_in_year;

  int width = left + weeks * pitch, height = top + 7 * pitch;
  std::string svg = "<svg class=\"cal\" viewBox=\"0 0 " + std::to_string(width) + " " +
                    std::to_string(height) +
                    "\" role=\"img\" aria-label=\"Minutes typed on each day of the last year\">\n";
  const char* weekdays[] = {"Mon", "", "Wed", "", "Fri", "", ""};
  for (int w = 0; w < 7; ++w)
    if (*weekdays[w])
      svg += "<text x=\"0\" y=\"" + std::to_string(top + w * pitch + 9) +
             "\" font-size=\"9\" fill=\"currentColor\">" + weekdays[w] + "</text>\n";
  int shown_month = -1;
  for (long day = first; day <= last; ++day) {
    int week = int((day - first) / 7), weekday = int((day - first) % 7);
    int32_t date = date_of_day(day);
    int month = date / 100 % 100;
    if (weekday == 0 && month != shown_month && week < weeks - 1) {
      svg += "<text x=\"" + std::to_string(left + week * pitch) +
             "\" y=\"10\" font-size=\"9\" fill=\"currentColor\">" + month_names[month - 1] +
             "</text>\n";
      shown_month = month;
    }
    auto it = days.find(day);
    std::string x = std::to_string(left + week * pitch), y = std::to_string(top + weekday * pitch);
    if (it == days.end()) {
      svg += "<rect class=\"c0\" x=\"" + x + "\" y=\"" + y + "\" width=\"" + std::to_string(cell) +
             "\" height=\"" + std::to_string(cell) + "\" rx=\"2\"/>\n";
      continue;
    }
    int minutes = it->second.seconds / 60;
    int c = 1 + int(std::upper_bound(std::begin(minute_bounds), std::end(minute_bounds), minutes) -
                    std::begin(minute_bounds));
    svg += "<rect class=\"c" + std::to_string(c) + "\" x=\"" + x + "\" y=\"" + y + "\" width=\"" +
           std::to_string(cell) + "\" height=\"" + std::to_string(cell) + "\" rx=\"2\"><title>" +
           date_text(date) + ": " + duration(it->second.seconds) + " in " +
           std::to_string(it->second.runs) + " run" + (it->second.runs == 1 ? "" : "s") +
           "</title></rect>\n";
  }
  svg += "</svg>\n";

  streaks s = practice_streaks(runs, today);
  auto days_text = [](int n) { return std::to_string(n) + (n == 1 ? " day" : " days"); };
  std::string out = "<section id=\"calendar\">\n<h2>Practice calendar</h2>\n";
  out += "<p class=\"streaks\"><span class=\"big\">" + days_text(s.current) +
         "</span> in a row now &#183; longest: " + days_text(s.longest) + " &#183; " +
         duration(total_seconds) + " on " + days_text(days_in_year) + " in the last year</p>\n";
  out += "<div class=\"calwrap\">" + svg + "</div>\n";
  out +=
      "<ul class=\"scale\" aria-label=\"Minutes typed in a day\"><li><span class=\"sw c0\">"
      "</span>none</li><li><span class=\"sw c1\"></span>under 5 min</li><li><span class=\"sw "
      "c2\"></span>5&#8211;15</li><li><span class=\"sw c3\"></span>15&#8211;30</li><li><span "
      "class=\"sw c4\"></span>30 min or more</li></ul>\n";
  return out + "</section>\n";
}
