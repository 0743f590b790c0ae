// The help being read: the loaded help file cut into pages, and the window of the topic
// menu while it is open. The help folder changes it.
#pragma once
#include <vector>

struct Window;

inline constexpr int max_help_pages = 64;

struct help_state {
  std::vector<char> help_text;  // the loaded help file, translated, its pages cut in place
  // The pages of the loaded help file (at most 64) and a null after the last; their count.
  const char* help_pages[max_help_pages + 1] = {};
  int help_page_count = 0;
  Window* topic_window = nullptr;  // the handle does not fit the topic block's 4-byte field
  // Compared whole by the tests of the reset.
  bool operator==(const help_state&) const = default;
};
extern help_state help_reading;  // written by src/help alone
