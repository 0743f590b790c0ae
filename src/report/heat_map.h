// The keyboard of the progress page: the layout's keys coloured by how often each was
// missed and, in a second view, by the median time its right key took.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "report/key_table.h"
#include "report/layout_keys.h"

// The figures of one drawn key: those of every character it types, together.
struct key_summary {
  int asked = 0, right = 0;
  std::vector<std::pair<std::string, int>> instead;  // most often first
  int timed = 0, median_ms = 0, slow_ms = 0;         // slow_ms: the 90th percentile
};

struct keyboard_figures {
  std::vector<key_summary> keys;       // by the index of layout_keys::keys
  std::vector<std::string> elsewhere;  // keys of the record this keyboard does not have
};
keyboard_figures summarise_keys(const layout_keys& layout, const key_record_read& record);

// The colour class (0-5, higher: worse) of a miss rate and of a median time; -1 for a key
// without figures.
int miss_class(const key_summary& key);
int time_class(const key_summary& key);

// The section of the page: the two keyboards with their colour scales, and the figures as
// a table for screen readers.
std::string keyboard_section(const layout_keys& layout, const keyboard_figures& figures,
                             const std::string& layout_name);
