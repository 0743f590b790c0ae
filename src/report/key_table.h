// The key record KEYSTATS.CSV as keystrelle-report reads it, and the per-key table made
// from it: how often each key was asked for, how often it was missed and what was typed
// instead, and how long the right key took.
#pragma once
#include <map>
#include <string>
#include <vector>

struct key_figures {
  int asked = 0;                       // keystrokes while this key was asked for
  int right = 0;                       // of them, the key itself
  int right_timed = 0;                 // of those, the ones with a time (not a run's first)
  long long right_ms = 0;              // sum of the milliseconds of the timed right ones
  std::vector<int> right_times;        // those milliseconds one by one, in the record's order
  std::map<std::string, int> instead;  // what was typed instead, and how often
};

// Two keys asked for one after the other in a run: how often, and how often the second
// was missed.
struct pair_figures {
  int asked = 0, missed = 0;
  std::vector<int> right_times;  // milliseconds of the second key where it was typed right
};

struct key_record_read {
  bool opened = false;      // false: `error` says why the file cannot be read
  bool not_a_file = false;  // not opened: a folder, a pipe or a device stands there
  std::string error;
  int keystrokes = 0;                       // sound lines
  int runs = 0;                             // runs among them (date, time and selection together)
  std::map<std::string, key_figures> keys;  // by the key's text in the record
  // By the two keys' texts, joined by a tab; only pairs of single characters.
  std::map<std::string, pair_figures> pairs;
  std::vector<std::string> faults;  // lines left out, and why
  std::vector<std::string> notes;   // a last line cut off by a crash, left out
};

key_record_read read_key_record(const std::string& path);

// The report of --keys: the table of every key asked for, then the keys most often missed
// with what was typed in their place.
std::string key_report(const key_record_read& record);
