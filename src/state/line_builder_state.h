// Where the cutting of a text into the exercise window's lines stands between two lines:
// the read position, the word read ahead that did not fit the previous line, and whether
// the text has ended.
#pragma once
#include <string>

struct line_builder_state {
  const char* read = nullptr;  // next character of the text to look at
  std::string pending;         // the word read ahead, with its space(s)
  std::string line;
  bool text_ended = false;
  bool paragraph = false;
  bool restart = true;
  // Compared whole by the tests of the reset.
  bool operator==(const line_builder_state&) const = default;
};
extern line_builder_state line_building;  // written by src/engine alone
