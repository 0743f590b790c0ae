// The texts of an exercise file.
#include "datafiles/exercise_texts.h"

#include <cstring>

namespace {
constexpr char separator[] = "@TEXT@";
constexpr size_t separator_length = sizeof separator - 1;
}  // namespace

int split_texts(char* buffer) {
  int count = 0;
  for (char* p = buffer; (p = std::strstr(p, separator)) != nullptr;) {
    *p = '\0';  // ends the text before the separator
    if (++count > max_texts) {
      count = max_texts;
      break;
    }
    p += separator_length;
    if (*p == '\n') ++p;
    exercise_texts.text_table[count - 1] = {p, 0};
  }
  if (count == 0) {
    exercise_texts.text_table[0] = {buffer, 0};
    count = 1;
  }
  exercise_texts.text_count = count;
  exercise_texts.texts_taken = 0;
  return count;
}

void take_text(int index) {
  ++exercise_texts.texts_taken;
  exercise_texts.text_table[index].taken = 1;
}

void start_text_cycle() {
  for (text_entry& t : exercise_texts.text_table) t.taken = 0;
  exercise_texts.texts_taken = 0;
}
