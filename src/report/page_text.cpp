// The small pieces of the page.
#include "report/page_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string html_escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string coord(double v) {
  long tenths = std::lround(v * 10);
  std::string out = std::to_string(tenths / 10);
  if (tenths < 0 && tenths > -10) out = "-0";
  if (tenths % 10) out += "." + std::to_string(std::labs(tenths % 10));
  return out;
}

std::string hex_colour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", unsigned(rgb & 0xFFFFFF));
  return text;
}

int percentile(std::vector<int>& values, double fraction) {
  if (values.empty()) return 0;
  size_t at = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
  std::nth_element(values.begin(), values.begin() + long(at), values.end());
  return values[at];
}

// Howard Hinnant's days_from_civil and civil_from_days.
long day_number(int32_t date) {
  int y = date / 10000, m = date / 100 % 100, d = date % 100;
  static const int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (date <= 0 || m < 1 || m > 12 || d < 1 || d > month_days[m - 1] ||
      (m == 2 && d == 29 && !leap))
    return -1;
  y -= m <= 2;
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int32_t date_of_day(long z) {
  z += 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400, doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153, d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
  return int32_t((y + (m <= 2)) * 10000 + m * 100 + d);
}

std::string date_text(int32_t date) {
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
  return text;
}
