// keystrelle-report: the typing history and the key record that Keystrelle keeps in its
// data folder, as CSV, as a per-key table and as a chart.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "control/startup.h"
#include "report/charts.h"
#include "report/exercise_names.h"
#include "report/history_table.h"
#include "report/key_table.h"
#include "stats/key_record_format.h"

namespace {

// Exit statuses.
constexpr int status_done = 0, status_usage = 1, status_missing = 2, status_damaged = 3,
              status_not_written = 4;
constexpr int text_chart_width = 64;

const char* const help_text =
    "Usage: keystrelle-report [--csv] [--keys] [--chart [FILE]]\n"
    "\n"
    "Reports on the typing runs that Keystrelle saved while \"Save Typing Statistics\"\n"
    "was on. The files are read from Keystrelle's data folder: $KSSPEC when it is set,\n"
    "else $XDG_DATA_HOME/keystrelle, else ~/.local/share/keystrelle.\n"
    "\n"
    "  --csv          the history (HISTORY.HST) as CSV on standard output: a header\n"
    "                 line, then one line a run, oldest first\n"
    "  --keys         from the key record (KEYSTATS.CSV): each key's accuracy and the\n"
    "                 time the right key took, then the keys most often missed and\n"
    "                 what was typed instead\n"
    "  --chart FILE   net WPM and accuracy over the runs, drawn into the PNG file FILE\n"
    "  --chart        the same as a text chart on standard output\n"
    "  --help         this text\n"
    "\n"
    "Exit status: 0 done; 1 wrong usage; 2 a file is missing or cannot be read;\n"
    "3 a file is damaged (what can be read is still reported, the faults are named on\n"
    "standard error); 4 the chart file or the report cannot be written.\n";

struct request {
  bool csv = false, keys = false, chart = false;
  std::string chart_file;  // empty: the text chart
};

int usage_error(const std::string& why) {
  std::fprintf(stderr, "keystrelle-report: %s\nTry 'keystrelle-report --help'.\n", why.c_str());
  return status_usage;
}

void note_faults(const std::string& path, const std::vector<std::string>& faults) {
  for (const std::string& f : faults)
    std::fprintf(stderr, "keystrelle-report: %s is damaged: %s\n", path.c_str(), f.c_str());
}

int report_history(const request& req, const std::string& data, const std::string& program) {
  std::string path = data + "/HISTORY.HST";
  history_read h = read_history_file(path);
  if (!h.opened) {
    std::fprintf(stderr, "keystrelle-report: %s\n", h.error.c_str());
    return status_missing;
  }
  note_faults(path, h.faults);
  int status = h.faults.empty() ? status_done : status_damaged;
  if (req.csv) {
    exercise_names names = load_exercise_names(program);
    if (!names.error.empty())
      std::fprintf(stderr, "keystrelle-report: %s; the exercises are given by number\n",
                   names.error.c_str());
    std::printf("%s\n", history_csv_header);
    for (const history_data& r : h.records) std::printf("%s\n", history_csv_line(r, names).c_str());
  }
  if (req.chart) {
    if (h.records.empty()) {
      std::fprintf(stderr, "keystrelle-report: %s holds no run to draw\n", path.c_str());
      return std::max(status, status_missing);
    }
    if (req.chart_file.empty()) {
      std::fputs(text_chart(h.records, text_chart_width).c_str(), stdout);
    } else if (std::string e = write_chart_png(h.records, program + "font8x16.psf", req.chart_file);
               !e.empty()) {
      std::fprintf(stderr, "keystrelle-report: %s\n", e.c_str());
      return std::max(status, status_not_written);
    }
  }
  return status;
}

int report_keys(const std::string& data) {
  std::string path = data + "/" + key_record_file_name;
  key_record_read k = read_key_record(path);
  if (!k.opened) {
    std::fprintf(stderr, "keystrelle-report: %s\n", k.error.c_str());
    return status_missing;
  }
  note_faults(path, k.faults);
  std::fputs(key_report(k).c_str(), stdout);
  return k.faults.empty() ? status_done : status_damaged;
}

}  // namespace

int main(int argc, char** argv) {
  request req;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(help_text, stdout);
      return status_done;
    } else if (arg == "--csv") {
      req.csv = true;
    } else if (arg == "--keys") {
      req.keys = true;
    } else if (arg == "--chart") {
      req.chart = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') req.chart_file = argv[++i];
    } else if (arg.rfind("--chart=", 0) == 0) {
      req.chart = true;
      req.chart_file = arg.substr(8);
      if (req.chart_file.empty()) return usage_error("--chart= needs a file name");
    } else {
      return usage_error("unknown argument '" + arg + "'");
    }
  }
  if (!req.csv && !req.keys && !req.chart)
    return usage_error("say what to report: --csv, --keys or --chart");

  std::string data = find_data_dir(), program = find_program_dir();
  int status = status_done;
  if (req.csv || req.chart) status = report_history(req, data, program);
  if (req.keys) status = std::max(status, report_keys(data));
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "keystrelle-report: cannot write the report: %s\n", std::strerror(errno));
    return std::max(status, status_not_written);
  }
  return status;
}
