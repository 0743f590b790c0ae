// Drawing the keyboard heat map as inline SVG.
#include "report/heat_map.h"

#include <algorithm>
#include <map>

#include "report/page_text.h"

namespace {

// The upper bounds of the classes below the last, in percent missed and in milliseconds.
constexpr double miss_bounds[] = {1, 3, 6, 10, 20};
constexpr int time_bounds[] = {200, 300, 400, 550, 750};
constexpr size_t instead_in_title = 3, instead_in_line = 2;
constexpr int figures_line = 30;  // pixels under the keyboard for a key's figures

const char* const miss_labels[] = {"under 1%",    "1&#8211;3%",   "3&#8211;6%",
                                   "6&#8211;10%", "10&#8211;20%", "20% or more"};
const char* const time_labels[] = {"under 200 ms",  "200&#8211;300", "300&#8211;400",
                                   "400&#8211;550", "550&#8211;750", "750 ms or more"};

std::string key_title(const std::string& label, const key_summary& k) {
  if (k.asked == 0) return label + ": not typed yet";
  int missed = k.asked - k.right;
  char rate[16];
  std::snprintf(rate, sizeof rate, "%.1f%%", 100.0 * missed / k.asked);
  std::string t = label + ": asked " + std::to_string(k.asked) + ", right " +
                  std::to_string(k.right) + ", missed " + std::to_string(missed) + " (" + rate +
                  ")";
  for (size_t i = 0; i < k.instead.size() && i < instead_in_title; ++i)
    t += (i ? ", " : "; typed instead: ") + k.instead[i].first + " " +
         std::to_string(k.instead[i].second);
  if (k.timed)
    t += "; right key in " + std::to_string(k.median_ms) + " ms (median), " +
         std::to_string(k.slow_ms) + " ms (90th percentile)";
  return t;
}

// The legends, once for both keyboards: a path of ink runs a key.
std::string legend_defs(const layout_keys& layout) {
  std::string out = "<svg class=\"defs\" width=\"0\" height=\"0\" aria-hidden=\"true\"><defs>";
  for (size_t i = 0; i < layout.keys.size(); ++i) {
    out += "<path id=\"lg" + std::to_string(i) + "\" d=\"";
    for (const ink_run& r : layout.keys[i].legend)
      out += "M" + std::to_string(r.x) + " " + std::to_string(r.y) + "h" +
             std::to_string(r.length) + "v1h-" + std::to_string(r.length) + "z";
    out += "\"/>";
  }
  return out + "</defs></svg>\n";
}

// The figures of a key in the line under the keyboard, short enough for its width.
std::string key_line(const std::string& label, const key_summary& k) {
  if (k.asked == 0) return label + ": not typed yet";
  char rate[16];
  std::snprintf(rate, sizeof rate, "%.1f%%", 100.0 * (k.asked - k.right) / k.asked);
  std::string t = label + ": missed " + std::to_string(k.asked - k.right) + " of " +
                  std::to_string(k.asked) + " (" + rate + ")";
  for (size_t i = 0; i < k.instead.size() && i < instead_in_line; ++i)
    t += (i ? ", " : ": ") + k.instead[i].first + " " + std::to_string(k.instead[i].second);
  if (k.timed)
    t += " \u00b7 right key " + std::to_string(k.median_ms) + " ms, 90th pct " +
         std::to_string(k.slow_ms) + " ms";
  return t;
}

// A keyboard, and under it the line where a key pointed at or focused shows its figures.
std::string keyboard_svg(const layout_keys& layout, const keyboard_figures& f, bool by_time,
                         const std::string& caption) {
  std::string w = std::to_string(layout.width), h = std::to_string(layout.height);
  std::string line_y = std::to_string(layout.height + figures_line - 8);
  std::string out = "<svg class=\"kb\" viewBox=\"0 0 " + w + " " +
                    std::to_string(layout.height + figures_line) +
                    "\" role=\"group\" aria-label=\"" + caption + "\"><rect width=\"" + w +
                    "\" height=\"" + h + "\" rx=\"8\" fill=\"" + hex_colour(layout.case_colour) +
                    "\"/>\n<text class=\"hint\" x=\"4\" y=\"" + line_y +
                    "\">Point at a key, or Tab to it, for its figures</text>\n";
  for (size_t i = 0; i < layout.keys.size(); ++i) {
    const drawn_key& k = layout.keys[i];
    const key_summary& s = f.keys[i];
    int c = by_time ? time_class(s) : miss_class(s);
    std::string cls = c < 0 ? "hn" : "h" + std::to_string(c);
    std::string label = key_label(k);
    out += "<g class=\"key\" tabindex=\"0\" role=\"img\"><title>" +
           html_escape(key_title(label, s)) + "</title><rect class=\"" + cls + "\" x=\"" +
           std::to_string(k.x1 + 1) + "\" y=\"" + std::to_string(k.y1 + 1) + "\" width=\"" +
           std::to_string(k.x2 - k.x1 - 1) + "\" height=\"" + std::to_string(k.y2 - k.y1 - 1) +
           "\" rx=\"4\"/><use href=\"#lg" + std::to_string(i) + "\" class=\"" +
           (c >= 4 ? "ink light" : "ink") + "\"/><g class=\"tip\" aria-hidden=\"true\"><rect y=\"" +
           std::to_string(layout.height + 2) + "\" width=\"" + w + "\" height=\"" +
           std::to_string(figures_line - 2) + "\"/><text x=\"4\" y=\"" + line_y + "\">" +
           html_escape(key_line(label, s)) + "</text></g></g>\n";
  }
  return out + "</svg>\n";
}

std::string scale_legend(const char* const labels[], const char* what) {
  std::string out = "<ul class=\"scale\" aria-label=\"" + std::string(what) + "\">";
  for (int c = 0; c < 6; ++c)
    out += "<li><span class=\"sw h" + std::to_string(c) + "\"></span>" + labels[c] + "</li>";
  return out + "<li><span class=\"sw hn\"></span>not typed yet</li></ul>\n";
}

}  // namespace

keyboard_figures summarise_keys(const layout_keys& layout, const key_record_read& record) {
  keyboard_figures f;
  f.keys.resize(layout.keys.size());
  std::map<int, size_t> key_of;
  for (size_t i = 0; i < layout.keys.size(); ++i)
    for (uint8_t c : layout.keys[i].characters) key_of[c] = i;
  std::vector<std::map<std::string, int>> instead(layout.keys.size());
  std::vector<std::vector<int>> times(layout.keys.size());
  for (const auto& [field, figures] : record.keys) {
    auto at = key_of.find(key_record_code(field));
    if (at == key_of.end()) {
      f.elsewhere.push_back(field);
      continue;
    }
    key_summary& s = f.keys[at->second];
    s.asked += figures.asked;
    s.right += figures.right;
    for (const auto& [typed, n] : figures.instead) instead[at->second][typed] += n;
    std::vector<int>& t = times[at->second];
    t.insert(t.end(), figures.right_times.begin(), figures.right_times.end());
  }
  for (size_t i = 0; i < f.keys.size(); ++i) {
    key_summary& s = f.keys[i];
    s.instead.assign(instead[i].begin(), instead[i].end());
    std::stable_sort(s.instead.begin(), s.instead.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    s.timed = int(times[i].size());
    s.median_ms = percentile(times[i], 0.5);
    s.slow_ms = percentile(times[i], 0.9);
  }
  return f;
}

int miss_class(const key_summary& k) {
  if (k.asked == 0) return -1;
  double rate = 100.0 * (k.asked - k.right) / k.asked;
  return int(std::upper_bound(std::begin(miss_bounds), std::end(miss_bounds), rate) -
             std::begin(miss_bounds));
}

int time_class(const key_summary& k) {
  if (k.timed == 0) return -1;
  return int(std::upper_bound(std::begin(time_bounds), std::end(time_bounds), k.median_ms) -
             std::begin(time_bounds));
}

std::string keyboard_section(const layout_keys& layout, const keyboard_figures& f,
                             const std::string& layout_name) {
  std::string out = "<section id=\"keyboard\">\n<h2>Your keyboard</h2>\n";
  out += "<p class=\"note\">The " + html_escape(layout_name) +
         " keyboard, each key in the colour of how often you missed it, and of how long the "
         "right key took. Point at a key (or move to it with Tab) for its figures.</p>\n";
  out += legend_defs(layout);
  out += "<div class=\"maps\">\n<figure>\n<figcaption>Keys missed</figcaption>\n";
  out += keyboard_svg(layout, f, false, "The keyboard coloured by how often each key was missed");
  out += scale_legend(miss_labels, "Share of the keystrokes missed");
  out += "</figure>\n<figure>\n<figcaption>Time the right key took (median)</figcaption>\n";
  out += keyboard_svg(layout, f, true, "The keyboard coloured by the median time of each key");
  out += scale_legend(time_labels, "Median time of the right key");
  out += "</figure>\n</div>\n";

  out +=
      "<div class=\"sr\"><table>\n<caption>Every key's figures</caption>\n<thead><tr><th>Key</th>"
      "<th>Asked</th><th>Right</th><th>Missed</th><th>Typed instead</th><th>Median ms</th>"
      "<th>90th percentile ms</th></tr></thead>\n<tbody>\n";
  for (size_t i = 0; i < layout.keys.size(); ++i) {
    const key_summary& s = f.keys[i];
    if (s.asked == 0) continue;
    std::string instead;
    for (size_t j = 0; j < s.instead.size() && j < instead_in_title; ++j)
      instead += (j ? ", " : "") + s.instead[j].first + " " + std::to_string(s.instead[j].second);
    out += "<tr><th>" + html_escape(key_label(layout.keys[i])) + "</th><td>" +
           std::to_string(s.asked) + "</td><td>" + std::to_string(s.right) + "</td><td>" +
           std::to_string(s.asked - s.right) + "</td><td>" + html_escape(instead) + "</td><td>" +
           (s.timed ? std::to_string(s.median_ms) : "") + "</td><td>" +
           (s.timed ? std::to_string(s.slow_ms) : "") + "</td></tr>\n";
  }
  out += "</tbody>\n</table></div>\n";
  if (!f.elsewhere.empty()) {
    std::string list;
    for (const std::string& e : f.elsewhere) list += (list.empty() ? "" : ", ") + e;
    out += "<p class=\"note\">Typed but not on this keyboard: " + html_escape(list) + ".</p>\n";
  }
  return out + "</section>\n";
}
