// Reading the key record and making the per-key report.
#include "report/key_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/regular_open.h"
#include "report/report_files.h"
#include "stats/key_record_format.h"

namespace {

// Tallies the key record line by line into figures per key and per pair of keys, then lays the key
// figures out as text. Reading carries two things from line to line: the stamp of the last run, so
// that a run is looked up once, and the last key asked for, so that pairs form only within a run.
// The report sorts the tallied keys twice, first for the full table and then for the misses.
constexpr size_t missed_shown = 10, instead_shown = 3;
constexpr size_t faults_listed = 5;

// At most nine digits are accepted, so std::stoll cannot overflow or throw. Signs, spaces and
// empty text are refused, and `ms` is then left as it was.
bool parse_ms(const std::string& text, long long& ms) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  ms = std::stoll(text);
  return true;
}

// The width in columns of a key's text: each UTF-8 character takes one.
size_t columns(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the two bytes C3
  // A9 make one column.
  return size_t(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Pads by columns because a printf width counts bytes and would shift the rows of non-ASCII keys.
// Longer text is not cut.
std::string padded(const std::string& text, size_t width) {
  size_t w = columns(text);
  return text + std::string(w < width ? width - w : 0, ' ');
}

}  // namespace

key_record_read read_key_record(const std::string& path) {
  key_record_read k;
  std::string bytes;
  if (int err = read_regular_file(path, bytes, longest_report_file); err != 0) {
    k.not_a_file = err == not_a_regular_file || err == EISDIR;
    k.error = err == ENOENT ? "there is no key record yet (" + path + " does not exist)"
                            : "cannot read " + path + ": " + report_file_error(err);
    return k;
  }
  std::istringstream in(bytes);
  k.opened = true;
  std::set<std::tuple<std::string, std::string, std::string>> runs;
  std::string line, previous_stamp, previous_key;
  std::vector<std::string> f;
  int number = 0, left_out = 0;
  auto fault = [&](const std::string& why) {
    if (++left_out <= int(faults_listed))
      k.faults.push_back("line " + std::to_string(number) + " " + why + "; it is left out");
  };
  while (std::getline(in, line)) {
    ++number;
    // Every line is written with its end: one without it is the last, cut off by a crash
    // while it was written, and the next append cuts it away.
    if (in.eof() && !line.empty()) {
      k.notes.push_back("line " + std::to_string(number) +
                        " was cut off while it was written; it is left out");
      break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line != key_record_header) {
        k.faults.push_back("the first line is not the header \"" + std::string(key_record_header) +
                           "\": this is no key record");
        return k;
      }
      continue;
    }
    if (line.empty()) continue;
    long long ms = 0;
    if (!csv_split(line, f) || int(f.size()) != key_record_columns) {
      fault("does not have the " + std::to_string(key_record_columns) + " fields");
      continue;
    }
    if (f[3].empty() || f[4].empty() || !parse_ms(f[5], ms)) {
      fault("has no key or no time");
      continue;
    }
    ++k.keystrokes;
    // The lines of a run stand together: its stamp is looked up once.
    std::string stamp = f[0] + ',' + f[1] + ',' + f[2];
    if (stamp != previous_stamp) {
      runs.insert({f[0], f[1], f[2]});
      previous_stamp = stamp;
      previous_key.clear();
    }
    key_figures& key = k.keys[f[3]];
    ++key.asked;
    bool right = f[4] == f[3];
    if (right) {
      ++key.right;
      // A run's first key has no time (0): it starts the run's clock.
      if (ms > 0) {
        ++key.right_timed, key.right_ms += ms;
        key.right_times.push_back(int(ms));  // at most nine digits
      }
    } else {
      ++key.instead[f[4]];
    }
    if (columns(f[3]) == 1 && columns(previous_key) == 1) {
      pair_figures& pair = k.pairs[previous_key + '\t' + f[3]];
      ++pair.asked;
      pair.missed += !right;
      if (right && ms > 0) pair.right_times.push_back(int(ms));
    }
    previous_key = f[3];
  }
  if (left_out > int(faults_listed))
    k.faults.push_back(std::to_string(left_out - int(faults_listed)) +
                       " more damaged lines are left out");
  k.runs = int(runs.size());
  return k;
}

std::string key_report(const key_record_read& k) {
  char row[160];
  std::string out;
  std::snprintf(row, sizeof row, "%d keystrokes in %d run%s\n\n", k.keystrokes, k.runs,
                k.runs == 1 ? "" : "s");
  out += row;
  out += "Key        Asked  Right  Missed  Accuracy  Right key, ms\n";
  // Characters first, then the keys written by name (Space, Enter, ...).
  std::vector<std::pair<std::string, key_figures>> table(k.keys.begin(), k.keys.end());
  // The sort must be stable: it keeps the map's key order within each of the two groups.
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
    return (columns(a.first) > 1) < (columns(b.first) > 1);
  });
  for (const auto& [name, f] : table) {
    double accuracy = f.asked ? 100.0 * f.right / f.asked : 0;
    // Adding half the divisor rounds to the nearest millisecond: 500 ms over 3 keys gives 501 / 3
    // = 167. A key with no timed press shows a dash.
    std::string ms =
        f.right_timed ? std::to_string((f.right_ms + f.right_timed / 2) / f.right_timed) : "-";
    std::snprintf(row, sizeof row, " %6d %6d %7d %8.1f%%  %13s\n", f.asked, f.right,
                  f.asked - f.right, accuracy, ms.c_str());
    out += padded(name, 9) + row;
  }

  // The pointers lead into `table`, which must not be changed or sorted again while `missed` is in
  // use.
  std::vector<std::pair<std::string, const key_figures*>> missed;
  for (const auto& [name, f] : table)
    if (f.asked > f.right) missed.push_back({name, &f});
  std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) {
    return a.second->asked - a.second->right > b.second->asked - b.second->right;
  });
  if (missed.empty()) return out + "\nNo key was missed.\n";
  out += "\nKeys most often missed, and what was typed instead\n";
  for (size_t i = 0; i < missed.size() && i < missed_shown; ++i) {
    const key_figures& f = *missed[i].second;
    std::vector<std::pair<std::string, int>> instead(f.instead.begin(), f.instead.end());
    std::stable_sort(instead.begin(), instead.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    int n = f.asked - f.right;
    std::snprintf(row, sizeof row, "%5d time%s:", n, n == 1 ? " " : "s");
    std::string line = padded(missed[i].first, 9) + row;
    for (size_t j = 0; j < instead.size() && j < instead_shown; ++j)
      line += (j ? ", " : " ") + instead[j].first + " " + std::to_string(instead[j].second);
    if (instead.size() > instead_shown) line += ", ...";
    out += line + "\n";
  }
  return out;
}
