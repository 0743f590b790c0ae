// The line builder keeps its place in the text between calls, in line_building.
#include "engine/line_builder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "datafiles/exercise_texts.h"
#include "engine/typing_run.h"
#include "state/exercise_window_state.h"
#include "state/line_builder_state.h"
#include "state/run_state.h"
#include "state/settings_record.h"

namespace {

// Space, line feed, tab, Esc, vertical tab, backspace, carriage return, form feed, bell.
bool is_separator(char c) {
  return c && std::strchr(" \n\t\x1b\v\b\r\f\a", c) != nullptr;
}

// The separator that ends the word at `from`; a text that does not end with one reads as if
// one followed its last character (its terminator stands for it). Null when nothing is left.
const char* find_separator(const char* from) {
  const char* p = from;
  while (*p && !is_separator(*p)) ++p;
  return (*p || p > from) ? p : nullptr;
}

// Puts the line end in place of the line's last space (of the first of two at a sentence
// end), or at its end when it holds no space.
void finish_line() {
  std::string& line = line_building.line;
  size_t space = line.rfind(' ');
  if (space == std::string::npos) {
    line += line_end_char();
  } else {
    if (space > 0 && line[space - 1] == ' ') --space;
    line.resize(space);
    line += line_end_char();
  }
  if (line_building.text_ended) {
    line += char(text_end_mark);
    current_run.target_chars -= 1;
  }
  current_run.target_chars += int16_t(line.size());
}

}  // namespace

char line_end_char() {
  return settings_record.word_wrap ? '\n' : enter_arrow;
}

void restart_line_builder() {
  line_building.restart = true;
}

const char* build_line(const char* text, int width) {
  line_builder_state& b = line_building;
  if (b.restart) {
    b.restart = false;
    b.text_ended = false;
    b.pending.clear();
    b.line.clear();
    b.read = text;
  }
  if (b.text_ended) return nullptr;
  b.line.clear();
  b.paragraph = false;

  for (;;) {
    const char* separator = find_separator(b.read);
    if (!separator) b.text_ended = true;
    b.line += b.pending;
    b.pending.clear();
    if (size_t mark = b.line.find(paragraph_mark); mark != std::string::npos) {
      b.line[mark] = ' ';
      b.line.resize(mark + 1);
      b.paragraph = true;
    }
    if (b.text_ended) break;

    // The word, at most width - 1 characters: the rest of a longer word is dropped.
    size_t length = size_t(separator - b.read);
    std::string word(b.read, std::min(length, size_t(width > 1 ? width - 1 : 0)));
    b.read = *separator ? separator + 1 : separator;
    if (word.empty()) continue;  // two separators in a row
    word += ' ';
    b.pending = word;
    if (b.paragraph) break;
    if (word.find(". ") != std::string::npos || word.find("? ") != std::string::npos ||
        word.find("! ") != std::string::npos)
      b.pending += ' ';  // a sentence ends: two spaces
    if (b.line.size() + b.pending.size() - 1 >= size_t(width)) break;  // it starts the next line
  }
  finish_line();
  return b.line.c_str();
}
