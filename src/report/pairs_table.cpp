// The tables of pairs and confusions.
#include "report/pairs_table.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "report/page_text.h"

namespace {

constexpr size_t pairs_shown = 15, confusions_shown = 20;

std::string percent(int part, int whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", whole ? 100.0 * part / whole : 0.0);
  return text;
}

// A key as the tables show it, in a key box.
std::string shown(const std::string& key) {
  return "<kbd>" + html_escape(key) + "</kbd>";
}

}  // namespace

std::string pairs_section(const key_record_read& k) {
  struct ranked_pair {
    std::string first, second;
    int times, median, missed, asked;
  };
  std::vector<ranked_pair> pairs;
  for (const auto& [joined, f] : k.pairs) {
    if (int(f.right_times.size()) < pair_samples) continue;
    std::vector<int> times = f.right_times;
    size_t tab = joined.find('\t');
    pairs.push_back({joined.substr(0, tab), joined.substr(tab + 1), int(times.size()),
                     percentile(times, 0.5), f.missed, f.asked});
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const ranked_pair& a, const ranked_pair& b) {
    return std::tie(b.median, b.times) < std::tie(a.median, a.times);
  });

  struct confusion {
    std::string asked, typed;
    int times, of;
  };
  std::vector<confusion> confusions;
  for (const auto& [key, f] : k.keys)
    for (const auto& [typed, n] : f.instead) confusions.push_back({key, typed, n, f.asked});
  std::stable_sort(confusions.begin(), confusions.end(),
                   [](const confusion& a, const confusion& b) { return a.times > b.times; });

  std::string out = "<section id=\"pairs\">\n<h2>Pairs and confusions</h2>\n<div class=\"two\">\n";
  out += "<div class=\"wide\"><h3>Slowest letter pairs</h3>\n";
  if (pairs.empty()) {
    out += "<p class=\"note\">No pair has been typed " + std::to_string(pair_samples) +
           " times yet.</p>\n";
  } else {
    out +=
        "<p class=\"note\">The median time from the first key to the second where the second "
        "was right, of the pairs typed right at least " +
        std::to_string(pair_samples) +
        " times; how often each was asked, and how often its second key was missed.</p>\n";
    out +=
        "<table>\n<thead><tr><th>Pair</th><th>Median ms</th><th>Typed</th>"
        "<th>Missed</th></tr></thead>\n<tbody>\n";
    for (size_t i = 0; i < pairs.size() && i < pairs_shown; ++i) {
      const ranked_pair& p = pairs[i];
      out += "<tr><td>" + shown(p.first) + " " + shown(p.second) + "</td><td>" +
             std::to_string(p.median) + "</td><td>" + std::to_string(p.asked) + "</td><td>" +
             percent(p.missed, p.asked) + "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  out += "</div>\n<div class=\"wide\"><h3>Typed instead</h3>\n";
  if (confusions.empty()) {
    out += "<p class=\"note\">No key has been missed yet.</p>\n";
  } else {
    out +=
        "<p class=\"note\">The key asked for, the key typed in its place, how often, and the "
        "share of the times the key was asked.</p>\n";
    out +=
        "<table>\n<thead><tr><th>Asked</th><th>Typed</th><th>Times</th>"
        "<th>Share</th></tr></thead>\n<tbody>\n";
    for (size_t i = 0; i < confusions.size() && i < confusions_shown; ++i) {
      const confusion& c = confusions[i];
      out += "<tr><td>" + shown(c.asked) + "</td><td>" + shown(c.typed) + "</td><td>" +
             std::to_string(c.times) + "</td><td>" + percent(c.times, c.of) + "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  return out + "</div>\n</div>\n</section>\n";
}
