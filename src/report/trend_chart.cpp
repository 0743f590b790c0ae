// Drawing the trends.
#include "report/trend_chart.h"

#include <algorithm>
#include <cmath>

#include "report/page_text.h"
#include "report/report_files.h"

const char* const run_kind_names[run_kinds] = {"Drills", "Exercises", "Timed"};

namespace {

// Colours told apart with every kind of colour blindness (Okabe and Ito).
const char* const kind_colours[run_kinds] = {"#0072b2", "#d55e00", "#009e73"};
constexpr size_t moving_window = 10;
constexpr int chart_w = 800, chart_h = 260;
constexpr int pad_left = 48, pad_right = 16, pad_top = 30, pad_bottom = 30;

// The program's skill levels and the speeds their menu entries name.
struct band {
  int low, high;
  const char* name;
};
constexpr band skill_bands[] = {{0, 15, "Beginner"}, {15, 45, "Intermediate"}, {45, 0, "Advanced"}};

struct point {
  double t;  // days since 1970, with the time of day
  double value;
  int kind;
};

std::vector<point> points_of(const std::vector<history_data>& runs, bool accuracy) {
  std::vector<point> p;
  for (const history_data& r : runs) {
    long day = day_number(r.run_date);
    if (day < 0) continue;
    int tod = r.time_of_day;
    double t = double(day) + double(tod / 10000 * 3600 + tod / 100 % 100 * 60 + tod % 100) / 86400;
    p.push_back({t, accuracy ? std::min(100.0, double(r.accuracy)) : double(r.net_wpm),
                 run_kind(r.selection_code)});
  }
  return p;
}

// One chart at (0, y0) of the given height: axes, grid, band, the runs and their averages.
std::string panel(const std::vector<point>& pts, bool accuracy, int skill_level, int y0,
                  const std::string& heading) {
  int x1 = pad_left, x2 = chart_w - pad_right, y1 = y0 + pad_top, y2 = y0 + chart_h - pad_bottom;
  double lo = 0, hi = 0, step = 0;
  double most = 0, least = 100;
  for (const point& p : pts) most = std::max(most, p.value), least = std::min(least, p.value);
  if (accuracy) {
    lo = std::min(90.0, std::floor(least / 10) * 10), hi = 100, step = lo <= 50 ? 10 : 5;
  } else {
    double top = std::max(most, skill_level >= 1 && skill_level <= 2
                                    ? double(skill_bands[skill_level - 1].high)
                                : skill_level == 3 ? 60.0
                                                   : 0.0);
    step = top <= 40 ? 5 : top <= 80 ? 10 : top <= 160 ? 20 : 50;
    hi = std::max(step, std::ceil(top / step) * step);
  }
  double t_lo = pts.empty() ? 0 : pts.front().t, t_hi = t_lo;
  for (const point& p : pts) t_lo = std::min(t_lo, p.t), t_hi = std::max(t_hi, p.t);
  if (t_hi - t_lo < 1e-6) t_lo -= 0.5, t_hi += 0.5;
  auto X = [&](double t) { return x1 + (x2 - x1) * (t - t_lo) / (t_hi - t_lo); };
  auto Y = [&](double v) { return y2 - (y2 - y1) * (v - lo) / (hi - lo); };

  std::string out = "<text x=\"" + std::to_string(x1) + "\" y=\"" + std::to_string(y0 + 16) +
                    "\" font-size=\"13\" font-weight=\"bold\" fill=\"currentColor\">" + heading +
                    "</text>\n";
  if (!accuracy && skill_level >= 1 && skill_level <= 3) {
    const band& b = skill_bands[skill_level - 1];
    double top = b.high ? std::min(hi, double(b.high)) : hi;
    out += "<rect x=\"" + std::to_string(x1) + "\" y=\"" + coord(Y(top)) + "\" width=\"" +
           std::to_string(x2 - x1) + "\" height=\"" + coord(Y(b.low) - Y(top)) +
           "\" fill=\"#8c8c8c\" fill-opacity=\"0.16\"><title>The " + b.name +
           " skill level: " + std::to_string(b.low) +
           (b.high ? "&#8211;" + std::to_string(b.high) : " and more") +
           " WPM</title></rect>\n<text x=\"" + std::to_string(x2 - 4) + "\" y=\"" +
           coord(Y(top) + 12) +
           "\" font-size=\"11\" text-anchor=\"end\" fill=\"currentColor\" "
           "opacity=\"0.75\">" +
           b.name + " skill: " + std::to_string(b.low) +
           (b.high ? "&#8211;" + std::to_string(b.high) : "+") + " WPM</text>\n";
  }
  for (double v = lo; v <= hi + 1e-9; v += step) {
    out += "<path d=\"M" + std::to_string(x1) + " " + coord(Y(v)) + "H" + std::to_string(x2) +
           "\" stroke=\"currentColor\" stroke-opacity=\"0.18\"/><text x=\"" +
           std::to_string(x1 - 6) + "\" y=\"" + coord(Y(v) + 4) +
           "\" font-size=\"11\" text-anchor=\"end\" fill=\"currentColor\">" + coord(v) +
           "</text>\n";
  }
  // Dates under the axis: the first, the last and three between.
  for (int i = 0; i <= 4 && !pts.empty(); ++i) {
    double t = t_lo + (t_hi - t_lo) * i / 4;
    const char* anchor = i == 0 ? "start" : i == 4 ? "end" : "middle";
    out += "<text x=\"" + coord(X(t)) + "\" y=\"" + std::to_string(y2 + 18) +
           "\" font-size=\"11\" text-anchor=\"" + anchor + "\" fill=\"currentColor\">" +
           date_text(date_of_day(long(std::floor(t)))) + "</text>\n";
  }
  out += "<path d=\"M" + std::to_string(x1) + " " + std::to_string(y1) + "V" + std::to_string(y2) +
         "H" + std::to_string(x2) +
         "\" fill=\"none\" stroke=\"currentColor\" stroke-opacity=\"0.6\"/>\n";

  for (int kind = 0; kind < run_kinds; ++kind) {
    std::string dots, average;
    double sum = 0;
    std::vector<double> window;
    for (const point& p : pts) {
      if (p.kind != kind) continue;
      dots += "M" + coord(X(p.t)) + " " + coord(Y(p.value)) + "h0";
      window.push_back(p.value);
      sum += p.value;
      if (window.size() > moving_window) sum -= window[window.size() - moving_window - 1];
      double mean = sum / double(std::min(window.size(), moving_window));
      average += (average.empty() ? "M" : "L") + coord(X(p.t)) + " " + coord(Y(mean));
    }
    if (dots.empty()) continue;
    out += "<path class=\"runs\" d=\"" + dots + "\" stroke=\"" + kind_colours[kind] +
           "\" stroke-width=\"5\" stroke-linecap=\"round\" stroke-opacity=\"0.4\"/>\n";
    out += "<path class=\"average\" d=\"" + average + "\" fill=\"none\" stroke=\"" +
           kind_colours[kind] + "\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>\n";
  }
  return out;
}

std::string charts(const std::vector<history_data>& runs, int skill_level, const char* svg_open) {
  std::vector<point> pts = points_of(runs, false), acc = points_of(runs, true);
  auto by_time = [](const point& a, const point& b) { return a.t < b.t; };
  std::stable_sort(pts.begin(), pts.end(), by_time);
  std::stable_sort(acc.begin(), acc.end(), by_time);
  return std::string(svg_open) + panel(pts, false, skill_level, 0, "Net words per minute") +
         panel(acc, true, 0, chart_h, "Accuracy, percent") + "</svg>\n";
}

std::string kind_key(const std::vector<history_data>& runs) {
  int count[run_kinds] = {};
  for (const history_data& r : runs) ++count[run_kind(r.selection_code)];
  std::string out = "<ul class=\"kinds\">";
  for (int k = 0; k < run_kinds; ++k)
    if (count[k])
      out += "<li><span class=\"line\" style=\"background:" + std::string(kind_colours[k]) +
             "\"></span>" + run_kind_names[k] + " (" + std::to_string(count[k]) + " run" +
             (count[k] == 1 ? "" : "s") + ")</li>";
  return out + "<li>the line: the mean of the last " + std::to_string(moving_window) +
         " runs of its kind</li></ul>\n";
}

}  // namespace

int run_kind(int code) {
  if (code >= 1 && code <= 4) return 0;
  if (code == 13 || code == 14) return 2;
  return 1;
}

std::string trends_section(const std::vector<history_data>& runs, int skill_level) {
  std::string svg = "<svg class=\"trend\" viewBox=\"0 0 " + std::to_string(chart_w) + " " +
                    std::to_string(2 * chart_h) +
                    "\" role=\"img\" aria-label=\"Net words per minute and accuracy of every run "
                    "over time\">\n";
  return "<section id=\"trends\">\n<h2>Speed and accuracy over time</h2>\n" + kind_key(runs) +
         "<div class=\"scroll\">" + charts(runs, skill_level, svg.c_str()) + "</div>\n</section>\n";
}

bool is_svg_chart(const std::string& head) {
  return begins_with_line(head, chart_svg_mark);
}

std::string chart_svg_file(const std::vector<history_data>& runs) {
  std::string open = std::string(chart_svg_mark) +
                     "\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                     std::to_string(chart_w) + " " + std::to_string(2 * chart_h) + "\" width=\"" +
                     std::to_string(chart_w) + "\" height=\"" + std::to_string(2 * chart_h) +
                     "\" font-family=\"sans-serif\" color=\"#1d1d1f\">\n<rect width=\"100%\" "
                     "height=\"100%\" fill=\"#ffffff\"/>\n";
  std::string body = charts(runs, 0, open.c_str());
  // The key of the colours, in the top right corner.
  std::string key;
  int count[run_kinds] = {};
  for (const history_data& r : runs) ++count[run_kind(r.selection_code)];
  int x = chart_w - pad_right;
  for (int k = run_kinds - 1; k >= 0; --k) {
    if (!count[k]) continue;
    key += "<text x=\"" + std::to_string(x) +
           "\" y=\"10\" font-size=\"12\" text-anchor=\"end\" "
           "fill=\"" +
           kind_colours[k] + "\">" + run_kind_names[k] + "</text>\n";
    x -= 90;
  }
  return body.insert(body.size() - 7, key);
}
