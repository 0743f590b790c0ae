// Putting the progress page together.
#include "report/progress_page.h"

#include <algorithm>
#include <cstdio>

#include "report/heat_map.h"
#include "report/page_text.h"
#include "report/pairs_table.h"
#include "report/practice_calendar.h"
#include "report/report_files.h"
#include "report/trend_chart.h"

namespace {

constexpr size_t recent_runs = 10;

// The page's style. The heat colours are a sequential scale from pale yellow to dark brown
// (told apart by lightness, so with every kind of colour blindness); the calendar's a scale
// of blues.
const char* const page_style = R"(
:root{color-scheme:light dark;--bg:#ffffff;--fg:#1d1d1f;--muted:#5b6068;--card:#f5f5f2;
--line:#d6d6d0;--none:#dcdcd8;--c0:#e9e9e5}
@media (prefers-color-scheme:dark){:root{--bg:#16181b;--fg:#e6e6e3;--muted:#a3a8ae;
--card:#202327;--line:#3a3e44;--none:#50545a;--c0:#2a2d31}}
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%}
body{margin:0;background:var(--bg);color:var(--fg);
font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif}
main{max-width:1180px;margin:0 auto;padding:16px}
h1{font-size:1.7em;margin:.2em 0 .1em}
h2{font-size:1.25em;margin:0 0 .5em}
h3{font-size:1.05em;margin:.2em 0 .4em}
section{background:var(--card);border:1px solid var(--line);border-radius:10px;padding:14px 16px;
margin:14px 0;break-inside:avoid}
.note{color:var(--muted);margin:.2em 0 .6em}
.cards{display:flex;flex-wrap:wrap;gap:10px;margin:10px 0;padding:0;list-style:none}
.cards li{flex:1 1 140px;background:var(--card);border:1px solid var(--line);border-radius:10px;
padding:8px 12px}
.cards b{display:block;font-size:1.6em;line-height:1.2}
.maps{display:grid;grid-template-columns:repeat(auto-fit,minmax(min(100%,460px),1fr));gap:16px}
figure{margin:0;min-width:0}
figcaption{font-weight:600;margin-bottom:4px}
svg{display:block;width:100%;height:auto;max-width:100%}
svg.defs{position:absolute;width:0;height:0;overflow:hidden}
svg text{font-family:inherit}
.key>rect{stroke:#000;stroke-opacity:.55;stroke-width:1}
.key:focus{outline:none}.key:focus>rect{stroke:#1a73e8;stroke-opacity:1;stroke-width:3}
.ink{fill:#000;shape-rendering:crispEdges}.ink.light{fill:#fff}
.kb text{font-size:15px;fill:var(--fg)}.kb .hint{fill:var(--muted)}
.tip{display:none}.key:hover .tip,.key:focus .tip{display:inline}.tip rect{fill:var(--card)}
.h0{fill:#ffffd4;background:#ffffd4}.h1{fill:#fee391;background:#fee391}
.h2{fill:#fec44f;background:#fec44f}.h3{fill:#fe9929;background:#fe9929}
.h4{fill:#d95f0e;background:#d95f0e}.h5{fill:#993404;background:#993404}
.hn{fill:#c8c8c4;background:#c8c8c4}
.c0{fill:var(--c0);background:var(--c0)}.c1{fill:#c6dbef;background:#c6dbef}
.c2{fill:#6baed6;background:#6baed6}.c3{fill:#2171b5;background:#2171b5}
.c4{fill:#08306b;background:#08306b}
.scale,.kinds{display:flex;flex-wrap:wrap;gap:4px 14px;list-style:none;padding:0;margin:8px 0 0;
font-size:.88em;color:var(--muted)}
.sw{display:inline-block;width:14px;height:14px;border:1px solid #0005;border-radius:3px;
vertical-align:-2px;margin-right:5px}
.line{display:inline-block;width:20px;height:4px;border-radius:2px;vertical-align:3px;
margin-right:6px}
.two{display:grid;grid-template-columns:repeat(auto-fit,minmax(min(100%,380px),1fr));gap:16px}
.wide{overflow-x:auto;min-width:0}
table{border-collapse:collapse;width:100%;font-size:.92em}
th,td{text-align:left;padding:4px 8px;border-bottom:1px solid var(--line)}
td:nth-child(n+2),th:nth-child(n+2){text-align:right}
td:first-child{white-space:nowrap}
div.sr{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);
white-space:nowrap}
kbd{font:inherit;border:1px solid var(--line);border-radius:4px;padding:0 5px;
background:var(--bg)}
.streaks .big{font-size:1.35em;font-weight:700}
.scroll{overflow-x:auto}
.trend{min-width:560px}
/* The calendar starts scrolled to its newest weeks. */
.calwrap{overflow-x:auto;direction:rtl}
.cal{min-width:560px;direction:ltr}
.faults{border-color:#d95f0e}
ol.start li{margin:.3em 0}
footer{color:var(--muted);font-size:.85em;margin:10px 0 20px}
@media (max-width:600px){main{padding:8px}section{padding:10px}.cards b{font-size:1.25em}}
@media print{body{background:#fff;color:#000}section,.cards li{border-color:#bbb;
background:#fff}*{-webkit-print-color-adjust:exact;print-color-adjust:exact}}
)";

std::string plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string summary(const std::vector<history_data>& runs) {
  int best = 0;
  long seconds = 0;
  for (const history_data& r : runs) {
    best = std::max(best, int(r.net_wpm));
    seconds += r.run_time / 100 * 60 + r.run_time % 100;
  }
  size_t from = runs.size() > recent_runs ? runs.size() - recent_runs : 0;
  double wpm = 0, accuracy = 0;
  for (size_t i = from; i < runs.size(); ++i)
    wpm += runs[i].net_wpm, accuracy += std::min(100, int(runs[i].accuracy));
  size_t n = runs.size() - from;
  char recent[64], time[48];
  std::snprintf(recent, sizeof recent, "%.0f WPM at %.0f%%", wpm / double(n), accuracy / double(n));
  long minutes = (seconds + 30) / 60;
  std::snprintf(time, sizeof time, "%ld h %ld min", minutes / 60, minutes % 60);
  return "<ul class=\"cards\"><li>Runs saved<b>" + std::to_string(runs.size()) +
         "</b></li><li>Best net speed<b>" + std::to_string(best) + " WPM</b></li><li>Your last " +
         plural(n, "run", "runs") + "<b>" + recent + "</b></li><li>Time typed<b>" + time +
         "</b></li></ul>\n";
}

std::string first_steps() {
  return "<section id=\"start\">\n<h2>Nothing saved yet</h2>\n"
         "<p>This page shows your progress once Keystrelle has saved some runs:</p>\n"
         "<ol class=\"start\"><li>Start Keystrelle and tick <b>Save Typing Statistics</b> in "
         "its MAIN MENU.</li><li>Type a drill or an exercise to its end.</li><li>Run "
         "<kbd>keystrelle-report --html</kbd> again and open the page.</li></ol>\n"
         "</section>\n";
}

}  // namespace

bool is_progress_page(const std::string& head) {
  return begins_with_line(head, page_mark);
}

std::string progress_page(const page_sources& s) {
  bool have_runs = s.history && s.history->opened && !s.history->records.empty();
  bool have_keys = s.keys && s.keys->opened && s.keys->keystrokes > 0;
  std::string out = std::string(page_mark) +
                    "\n<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
                    "<meta name=\"color-scheme\" content=\"light dark\"/>\n"
                    "<title>Keystrelle: your typing progress</title>\n<style>" +
                    page_style + "</style>\n</head>\n<body>\n<main>\n";
  out += "<h1>Your typing progress</h1>\n<p class=\"note\">Keystrelle, as of " + date_text(s.today);
  if (have_runs)
    out += " &#183; runs from " + date_text(s.history->records.front().run_date) + " to " +
           date_text(s.history->records.back().run_date);
  out += "</p>\n";

  if (!s.faults.empty()) {
    out +=
        "<section class=\"faults\" id=\"faults\">\n<h2>Some of your files are damaged</h2>\n"
        "<p>The page shows what could be read. Left out:</p>\n<ul>\n";
    for (const std::string& f : s.faults) out += "<li>" + html_escape(f) + "</li>\n";
    out += "</ul>\n</section>\n";
  }
  if (!have_runs && !have_keys) out += first_steps();
  if (have_runs) out += summary(s.history->records);

  if (have_keys) {
    if (s.layout && s.layout->error.empty())
      out += keyboard_section(*s.layout, summarise_keys(*s.layout, *s.keys), s.layout_name);
    else if (s.layout)
      out += "<section id=\"keyboard\">\n<h2>Your keyboard</h2>\n<p class=\"note\">" +
             html_escape(s.layout->error) + "</p>\n</section>\n";
  }
  if (have_runs) out += trends_section(s.history->records, s.skill_level);
  if (have_keys) out += pairs_section(*s.keys);
  if (have_runs) out += calendar_section(s.history->records, s.today);
  out += s.course;

  out += "<footer>Made by keystrelle-report from the files in Keystrelle's data folder. ";
  if (have_keys)
    out += "Key figures from " + plural(size_t(s.keys->keystrokes), "keystroke", "keystrokes") +
           " in " + plural(size_t(s.keys->runs), "run", "runs") + ". ";
  return out + "</footer>\n</main>\n</body>\n</html>\n";
}
