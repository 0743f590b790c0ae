// keystrelle-report: the typing history and the key record that Keystrelle keeps in its
// data folder, as CSV, as a per-key table and as a chart.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "report/charts.h"
#include "report/exercise_names.h"
#include "report/history_table.h"
#include "report/key_table.h"
#include "report/practice.h"
#include "services/program_paths.h"
#include "stats/key_record_format.h"

namespace {

// Exit statuses.
constexpr int status_done = 0, status_usage = 1, status_missing = 2, status_damaged = 3,
              status_not_written = 4;
constexpr int text_chart_width = 64;
constexpr size_t file_name_editor_width = 50;  // what "Type YOUR Own Text..." takes
constexpr const char* practice_file_name = "PRACTICE.TXT";
constexpr const char* system_word_list = "/usr/share/dict/words";

const char* const help_text =
    "Usage: keystrelle-report [--csv] [--keys] [--chart [FILE]]\n"
    "                         [--practice [FILE] [--seed N]]\n"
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
    "  --practice FILE\n"
    "                 an exercise file of real words that drills the keys most often\n"
    "                 missed or slowest in the key record, and what was typed for\n"
    "                 them; type it with \"Type YOUR Own Text...\" in Keystrelle\n"
    "  --practice     the same into PRACTICE.TXT in the data folder\n"
    "  --seed N       the practice drawn with N (0 to 4294967295): the same record\n"
    "                 and seed give the same file; without it the record gives one\n"
    "  --help         this text\n"
    "\n"
    "Exit status: 0 done; 1 wrong usage; 2 a file is missing or cannot be read;\n"
    "3 a file is damaged (what can be read is still reported, the faults are named on\n"
    "standard error); 4 the chart file, the practice file or the report cannot be\n"
    "written.\n"
    "\n"
    "The practice takes its words from /usr/share/dict/words (or the word list that\n"
    "$KEYSTRELLE_WORDS names), else from Keystrelle's own exercises.\n";

struct request {
  bool csv = false, keys = false, chart = false, practice = false, seed_given = false;
  std::string chart_file;     // empty: the text chart
  std::string practice_file;  // empty: PRACTICE.TXT in the data folder
  uint32_t seed = 0;
};

bool parse_seed(const std::string& text, uint32_t& seed) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  unsigned long long n = std::stoull(text);
  if (n > UINT32_MAX) return false;
  seed = uint32_t(n);
  return true;
}

// A seed that follows the record: the same record gives the same practice.
uint32_t record_seed(const key_record_read& k) {
  uint32_t h = 2166136261u;
  for (long long v : {(long long)k.keystrokes, (long long)k.runs})
    for (int i = 0; i < 8; ++i) h = (h ^ uint32_t((v >> (8 * i)) & 0xFF)) * 16777619u;
  for (const auto& [key, f] : k.keys)
    for (long long v : {(long long)f.asked, (long long)f.right, f.right_ms})
      for (int i = 0; i < 8; ++i) h = (h ^ uint32_t((v >> (8 * i)) & 0xFF)) * 16777619u;
  return h;
}

int usage_error(const std::string& why) {
  std::fprintf(stderr, "keystrelle-report: %s\nTry 'keystrelle-report --help'.\n", why.c_str());
  return status_usage;
}

void note_faults(const std::string& path, const std::vector<std::string>& faults) {
  for (const std::string& f : faults)
    std::fprintf(stderr, "keystrelle-report: %s is damaged: %s\n", path.c_str(), f.c_str());
}

// What a crash left unfinished at the end of a file is no damage: it is only noted.
void note_cut_off(const std::string& path, const std::vector<std::string>& notes) {
  for (const std::string& n : notes)
    std::fprintf(stderr, "keystrelle-report: %s: %s\n", path.c_str(), n.c_str());
}

int report_history(const request& req, const std::string& data, const std::string& program) {
  std::string path = data + "/HISTORY.HST";
  history_read h = read_history_file(path);
  if (!h.opened) {
    std::fprintf(stderr, "keystrelle-report: %s\n", h.error.c_str());
    return h.not_a_file ? status_damaged : status_missing;
  }
  note_faults(path, h.faults);
  note_cut_off(path, h.notes);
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
    return k.not_a_file ? status_damaged : status_missing;
  }
  note_faults(path, k.faults);
  note_cut_off(path, k.notes);
  std::fputs(key_report(k).c_str(), stdout);
  return k.faults.empty() ? status_done : status_damaged;
}

std::string percent(int part, int whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", whole ? 100.0 * part / whole : 0.0);
  return text;
}

int report_practice(const request& req, const std::string& data, const std::string& program) {
  std::string path = data + "/" + key_record_file_name;
  key_record_read k = read_key_record(path);
  if (!k.opened) {
    std::fprintf(stderr,
                 "keystrelle-report: %s.\nType with \"Save Typing Statistics\" on in Keystrelle's "
                 "MAIN MENU first: the practice is made from the keys you typed.\n",
                 k.error.c_str());
    return k.not_a_file ? status_damaged : status_missing;
  }
  note_faults(path, k.faults);
  note_cut_off(path, k.notes);
  int status = k.faults.empty() ? status_done : status_damaged;
  const char* list = std::getenv("KEYSTRELLE_WORDS");
  word_stock words = practice_words(list && *list ? list : system_word_list, program);
  uint32_t seed = req.seed_given ? req.seed : record_seed(k);
  practice_plan plan = plan_practice(k, words, seed);
  if (plan.weakest.empty() || plan.texts.empty()) {
    std::fprintf(stderr, "keystrelle-report: %s\n",
                 words.words.empty()
                     ? "no word list and no exercise files to take words from"
                     : ("the key record " + path + " holds no letter typed yet").c_str());
    return std::max(status, status_missing);
  }
  std::string out = req.practice_file.empty() ? data + "/" + practice_file_name : req.practice_file;
  if (std::string e = write_file_whole(out, practice_file_text(plan, seed)); !e.empty()) {
    std::fprintf(stderr, "keystrelle-report: %s\n", e.c_str());
    return std::max(status, status_not_written);
  }

  std::string name = std::filesystem::absolute(out).lexically_normal().string();
  std::printf("Practice for the keys you miss most, from %d keystrokes in %d run%s:\n",
              k.keystrokes, k.runs, k.runs == 1 ? "" : "s");
  for (const weak_letter& w : plan.weakest) {
    std::string line = std::string("  ") + w.letter + "  missed " + std::to_string(w.missed) +
                       " of " + std::to_string(w.asked) + " (" + percent(w.missed, w.asked) + ")";
    if (w.right_ms) line += ", right key in " + std::to_string(w.right_ms) + " ms";
    for (size_t i = 0; i < w.instead.size() && i < 3; ++i)
      line += (i ? ", " : "; typed instead: ") + std::string(1, w.instead[i].first) + " " +
              std::to_string(w.instead[i].second);
    std::printf("%s\n", line.c_str());
  }
  if (!plan.pairs.empty()) {
    std::string pairs;
    for (const std::string& p : plan.pairs) pairs += (pairs.empty() ? "" : ", ") + p;
    std::printf("  hard pairs: %s\n", pairs.c_str());
  }
  std::printf("%zu texts written (%d of them keep the other keys warm) to\n  %s\n",
              plan.texts.size(), plan.warm_texts, name.c_str());
  std::printf(
      "In Keystrelle choose ADVANCED Exercises, \"Type YOUR Own Text...\" (F6), and type\n"
      "this name:\n  %s\n",
      name.c_str());
  if (name.size() > file_name_editor_width)
    std::printf(
        "That name has %zu characters, more than the %zu the file-name editor takes:\n"
        "give a shorter FILE, as in  keystrelle-report --practice ~/practice.txt\n",
        name.size(), file_name_editor_width);
  return status;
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
    } else if (arg == "--practice") {
      req.practice = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') req.practice_file = argv[++i];
    } else if (arg.rfind("--practice=", 0) == 0) {
      req.practice = true;
      req.practice_file = arg.substr(11);
      if (req.practice_file.empty()) return usage_error("--practice= needs a file name");
    } else if (arg == "--seed" || arg.rfind("--seed=", 0) == 0) {
      std::string value = arg == "--seed" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(7);
      if (!parse_seed(value, req.seed)) return usage_error("--seed needs a number 0 to 4294967295");
      req.seed_given = true;
    } else if (arg.rfind("--chart=", 0) == 0) {
      req.chart = true;
      req.chart_file = arg.substr(8);
      if (req.chart_file.empty()) return usage_error("--chart= needs a file name");
    } else {
      return usage_error("unknown argument '" + arg + "'");
    }
  }
  if (!req.csv && !req.keys && !req.chart && !req.practice)
    return usage_error("say what to report: --csv, --keys, --chart or --practice");
  if (req.seed_given && !req.practice) return usage_error("--seed goes with --practice");

  std::string data = find_data_dir(), program = find_program_dir();
  int status = status_done;
  if (req.csv || req.chart) status = report_history(req, data, program);
  if (req.keys) status = std::max(status, report_keys(data));
  if (req.practice) status = std::max(status, report_practice(req, data, program));
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "keystrelle-report: cannot write the report: %s\n", std::strerror(errno));
    return std::max(status, status_not_written);
  }
  return status;
}
