// keystrelle-report: the typing history and the key record that Keystrelle keeps in its
// data folder, as CSV, as a per-key table and as a chart.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "datafiles/regular_file.h"
#include "platform/cp437.h"
#include "report/charts.h"
#include "report/course_section.h"
#include "report/exercise_names.h"
#include "report/history_table.h"
#include "report/key_table.h"
#include "report/layout_keys.h"
#include "report/page_text.h"
#include "report/practice.h"
#include "report/progress_page.h"
#include "report/report_files.h"
#include "report/trend_chart.h"
#include "services/program_paths.h"
#include "state/settings_record.h"
#include "stats/course_progress.h"
#include "stats/key_record_format.h"

namespace {

// Exit statuses.
constexpr int status_done = 0, status_usage = 1, status_missing = 2, status_damaged = 3,
              status_not_written = 4;
constexpr int text_chart_width = 64;
constexpr size_t file_name_editor_width = 50;  // what "Type YOUR Own Text..." takes
constexpr const char* practice_file_name = "PRACTICE.TXT";

const char* const help_text =
    "Usage: keystrelle-report [--csv] [--keys] [--chart [FILE]]\n"
    "                         [--practice [FILE] [--seed N]] [--course]\n"
    "                         [--html [FILE]] [--layout NAME]\n"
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
    "  --chart FILE   net WPM and accuracy over the runs, drawn into FILE: SVG when it\n"
    "                 ends in .svg, PNG when it ends in .png\n"
    "  --chart        the same as a text chart on standard output\n"
    "  --practice FILE\n"
    "                 an exercise file of real words that drills the keys most often\n"
    "                 missed or slowest in the key record, and what was typed for\n"
    "                 them; type it with \"Type YOUR Own Text...\" in Keystrelle\n"
    "  --practice     the same into PRACTICE.TXT in the data folder\n"
    "  --seed N       the practice drawn with N (0 to 4294967295): the same record\n"
    "                 and seed give the same file; without it the record gives one\n"
    "  --html FILE    a page of your progress to open in a browser: the keyboard\n"
    "                 coloured by the keys you miss and by their speed, speed and\n"
    "                 accuracy over time, the slowest letter pairs, what you type\n"
    "                 instead, and a calendar of the days you typed\n"
    "  --html         the same into REPORT.html in the data folder\n"
    "  --layout NAME  the keyboard the page draws and the practice is typed on:\n"
    "                 vgakybd (US, the default), uk, dvorak, colemak, de, fr, es, sv,\n"
    "                 as Keystrelle's -K takes them\n"
    "  --course       the course table from COURSE.TXT (keystrelle --course): each\n"
    "                 lesson's target, best run, the day it was passed and the tries\n"
    "  --help         this text\n"
    "\n"
    "Exit status: 0 done; 1 wrong usage; 2 a file is missing or cannot be read;\n"
    "3 a file is damaged (what can be read is still reported, the faults are named on\n"
    "standard error); 4 the chart file, the practice file, the page or the report\n"
    "cannot be written. A chart or a page replaces only a file the report wrote.\n"
    "\n"
    "The practice takes its words from /usr/share/dict/words (or the word list that\n"
    "$KEYSTRELLE_WORDS names), else from Keystrelle's own exercises. With --layout de,\n"
    "fr, es or sv it takes them in the keyboard's language from /usr/share/dict/ngerman,\n"
    "french, spanish or swedish (Debian's wngerman, wfrench, wspanish, wswedish), else\n"
    "from Keystrelle's exercises in that language, and drills the keyboard's own letters.\n";

struct request {
  bool csv = false, keys = false, chart = false, practice = false, seed_given = false;
  bool html = false, course = false;
  std::string chart_file;     // empty: the text chart
  std::string practice_file;  // empty: PRACTICE.TXT in the data folder
  std::string html_file;      // empty: REPORT.html in the data folder
  std::string layout;         // empty: the program's default keyboard
  uint32_t seed = 0;
};

// Ten digits always fit an unsigned long long, so std::stoull cannot throw; the comparison then
// refuses values such as 4294967296, which has ten digits but needs 33 bits. `seed` is changed
// only on success.
bool parse_seed(const std::string& text, uint32_t& seed) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  unsigned long long n = std::stoull(text);
  if (n > UINT32_MAX) return false;
  seed = uint32_t(n);
  return true;
}

// Returns the exit status so that main can report the error and leave in one statement.
int usage_error(const std::string& why) {
  std::fprintf(stderr, "keystrelle-report: %s\nTry 'keystrelle-report --help'.\n", why.c_str());
  return status_usage;
}

// Faults go to standard error, so CSV or a table redirected from standard output stays free of
// them.
void note_faults(const std::string& path, const std::vector<std::string>& faults) {
  for (const std::string& f : faults)
    std::fprintf(stderr, "keystrelle-report: %s is damaged: %s\n", path.c_str(), f.c_str());
}

// What a crash left unfinished at the end of a file is no damage: it is only noted.
void note_cut_off(const std::string& path, const std::vector<std::string>& notes) {
  for (const std::string& n : notes)
    std::fprintf(stderr, "keystrelle-report: %s: %s\n", path.c_str(), n.c_str());
}

// --- The chart file and the progress page -----------------------------------------------

// The kind of chart a file name asks for by its ending, without regard to case.
enum class chart_format { none, png, svg };
chart_format chart_format_of(const std::string& file) {
  std::string end = std::filesystem::path(file).extension().string();
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return end == ".png" ? chart_format::png : end == ".svg" ? chart_format::svg : chart_format::none;
}

std::string write_chart_file(const std::vector<history_data>& runs, const std::string& program,
                             const std::string& file) {
  if (chart_format_of(file) == chart_format::svg)
    return write_own_output(file, chart_svg_file(runs), is_svg_chart);
  return write_chart_png(runs, program + "font8x16.psf", file);
}

// The names the page gives the keyboards of Keystrelle's own layout files.
std::string layout_title(const std::string& name) {
  if (name == "vgakybd") return "US";
  if (name == "uk") return "UK";
  if (name == "dvorak") return "Dvorak";
  if (name == "colemak") return "Colemak";
  if (name == "de") return "German";
  if (name == "fr") return "French";
  if (name == "es") return "Spanish";
  if (name == "sv") return "Swedish/Finnish";
  return name;
}

// The skill level of the saved settings, 0 when there are none or they are not the
// program's.
int saved_skill_level(const std::string& data) {
  int fd = open_regular_file(data + "/SETTINGS.SAV", O_RDONLY);
  if (fd < 0) return 0;
  settings_data settings;
  int err = 0;
  long got = read_fully(fd, reinterpret_cast<char*>(&settings), sizeof settings, err);
  close(fd);
  if (got != long(sizeof settings) || settings.end_marker != -1 ||
      std::memcmp(settings.signature, record_signature, sizeof settings.signature) != 0)
    return 0;
  return settings.skill_level >= 1 && settings.skill_level <= 3 ? settings.skill_level : 0;
}

// Today as YYYYMMDD: the local date, or the date of KEYSTRELLE_CLOCK ("YYYY-MM-DD ...") as
// the headless front end takes it, so that a page can be made again for a fixed day.
int32_t today_date() {
  const char* clock = std::getenv("KEYSTRELLE_CLOCK");
  int y, m, d;
  if (clock && std::sscanf(clock, "%4d-%2d-%2d", &y, &m, &d) == 3 &&
      day_number(y * 10000 + m * 100 + d) >= 0)
    return y * 10000 + m * 100 + d;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int report_page(const request& req, const std::string& data, const std::string& program) {
  int status = status_done;
  page_sources page;
  std::string history_path = data + "/HISTORY.HST", keys_path = data + "/" + key_record_file_name;
  history_read history = read_history_file(history_path);
  key_record_read keys = read_key_record(keys_path);
  // A missing file only means nothing is saved yet; one that cannot be read is named.
  for (const auto& [path, error] :
       {std::pair{&history_path, &history.error}, std::pair{&keys_path, &keys.error}}) {
    std::error_code ec;
    if (error->empty() ||
        std::filesystem::symlink_status(*path, ec).type() == std::filesystem::file_type::not_found)
      continue;
    std::fprintf(stderr, "keystrelle-report: %s\n", error->c_str());
    page.faults.push_back(*error);
    status = status_missing;
  }
  note_faults(history_path, history.faults);
  note_faults(keys_path, keys.faults);
  note_cut_off(history_path, history.notes);
  note_cut_off(keys_path, keys.notes);
  for (const std::string& f : history.faults) page.faults.push_back("HISTORY.HST: " + f);
  for (const std::string& f : keys.faults)
    page.faults.push_back(std::string(key_record_file_name) + ": " + f);
  if (!history.faults.empty() || !keys.faults.empty()) status = status_damaged;

  std::string layout_name = req.layout.empty() ? "vgakybd" : req.layout;
  layout_keys layout = read_layout_keys(program + layout_name + ".fil");
  if (!layout.error.empty()) {
    std::fprintf(stderr, "keystrelle-report: %s\n", layout.error.c_str());
    status = std::max(status, status_missing);
  }
  std::string course_faults;
  page.course = course_section(data, course_faults);
  if (!course_faults.empty()) {
    page.faults.push_back(course_faults);
    status = std::max(status, status_damaged);
  }
  page.history = &history, page.keys = &keys, page.layout = &layout;
  page.layout_name = layout_title(layout_name);
  page.skill_level = saved_skill_level(data);
  page.today = today_date();

  std::string out = req.html_file.empty() ? data + "/REPORT.html" : req.html_file;
  if (req.html_file.empty()) make_data_dir_at(data);
  if (std::string e = write_own_output(out, progress_page(page), is_progress_page); !e.empty()) {
    std::fprintf(stderr, "keystrelle-report: %s\n", e.c_str());
    return std::max(status, status_not_written);
  }
  std::string name = std::filesystem::absolute(out).lexically_normal().string();
  std::printf(
      "Your progress page is in\n  %s\nOpen it in a browser, for instance with: xdg-open %s\n",
      name.c_str(), name.c_str());
  return status;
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
    } else if (std::string e = write_chart_file(h.records, program, req.chart_file); !e.empty()) {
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

// A `whole` of zero gives "0%" instead of dividing by zero; 1 of 3 gives "33%".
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
  // A keyboard with its own letters drills them, in words of its language.
  practice_alphabet alphabet;
  std::string language;
  if (!req.layout.empty()) {
    layout_keys layout = read_layout_keys(program + req.layout + ".fil");
    if (!layout.error.empty()) {
      std::fprintf(stderr, "keystrelle-report: %s\n", layout.error.c_str());
      return std::max(status, status_missing);
    }
    if (layout.high_keys) {
      std::string codes;
      for (const drawn_key& key : layout.keys)
        codes.append(key.characters.begin(), key.characters.end());
      alphabet = alphabet_of_keys(codes);
      language = layout.language;
    }
  }
  const char* list = std::getenv("KEYSTRELLE_WORDS");
  word_stock words = practice_words(list && *list ? list : system_word_list(language),
                                    exercise_dir(program, language), alphabet);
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
  std::printf("Practice for %s, from %d keystrokes in %d run%s:\n", practice_aim(plan).c_str(),
              k.keystrokes, k.runs, k.runs == 1 ? "" : "s");
  for (const weak_letter& w : plan.weakest) {
    std::string line = "  " + cp437_to_utf8(std::string(1, w.letter)) + "  missed " +
                       std::to_string(w.missed) + " of " + std::to_string(w.asked) + " (" +
                       percent(w.missed, w.asked) + ")";
    if (w.right_ms) line += ", right key in " + std::to_string(w.right_ms) + " ms";
    for (size_t i = 0; i < w.instead.size() && i < 3; ++i)
      line += (i ? ", " : "; typed instead: ") + cp437_to_utf8(std::string(1, w.instead[i].first)) +
              " " + std::to_string(w.instead[i].second);
    std::printf("%s\n", line.c_str());
  }
  if (!plan.pairs.empty()) {
    std::string pairs;
    for (const std::string& p : plan.pairs) pairs += (pairs.empty() ? "" : ", ") + cp437_to_utf8(p);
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

// The course table of --course.
int report_course(const std::string& data) {
  std::string path = data + "/" + course_file_name;
  course_read r = read_course_progress(path);
  if (!r.found) {
    if (r.error != 0)
      std::fprintf(stderr, "keystrelle-report: cannot read %s: %s\n", path.c_str(),
                   std::strerror(r.error));
    else
      std::fprintf(stderr,
                   "keystrelle-report: %s does not exist yet.\nStart the course with "
                   "'keystrelle --course' first.\n",
                   path.c_str());
    return status_missing;
  }
  if (!r.fault.empty()) {
    note_faults(path, {r.fault});
    return status_damaged;
  }
  std::fputs(course_table(r.entries).c_str(), stdout);
  return status_done;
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
    } else if (arg == "--html" || arg.rfind("--html=", 0) == 0) {
      req.html = true;
      if (arg != "--html")
        req.html_file = arg.substr(7);
      else if (i + 1 < argc && argv[i + 1][0] != '-')
        req.html_file = argv[++i];
      if (arg != "--html" && req.html_file.empty()) return usage_error("--html= needs a file name");
    } else if (arg == "--layout" || arg.rfind("--layout=", 0) == 0) {
      req.layout = arg == "--layout" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(9);
      if (req.layout.empty() || req.layout.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789_-") != std::string::npos)
        return usage_error("--layout needs the name of a keyboard layout, as in --layout uk");
    } else if (arg == "--course") {
      req.course = true;
    } else if (arg.rfind("--chart=", 0) == 0) {
      req.chart = true;
      req.chart_file = arg.substr(8);
      if (req.chart_file.empty()) return usage_error("--chart= needs a file name");
    } else {
      return usage_error("unknown argument '" + arg + "'");
    }
  }
  if (!req.csv && !req.keys && !req.chart && !req.practice && !req.html && !req.course)
    return usage_error(
        "say what to report: --csv, --keys, --chart, --practice, --html or --course");
  if (req.seed_given && !req.practice) return usage_error("--seed goes with --practice");
  if (!req.layout.empty() && !req.html && !req.practice)
    return usage_error("--layout goes with --html or --practice");
  if (req.chart && !req.chart_file.empty() && chart_format_of(req.chart_file) == chart_format::none)
    return usage_error("--chart draws into a file ending in .svg or .png, not '" + req.chart_file +
                       "'");

  std::string data = find_data_dir(), program = find_program_dir();
  int status = status_done;
  if (req.csv || req.chart) status = report_history(req, data, program);
  if (req.keys) status = std::max(status, report_keys(data));
  if (req.practice) status = std::max(status, report_practice(req, data, program));
  if (req.html) status = std::max(status, report_page(req, data, program));
  if (req.course) status = std::max(status, report_course(data));
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "keystrelle-report: cannot write the report: %s\n", std::strerror(errno));
    return std::max(status, status_not_written);
  }
  return status;
}
