// Choosing texts without repeating one too soon.
#include "engine/text_picking.h"

#include <cstdio>

#include "datafiles/exercise_texts.h"
#include "services/random.h"
#include "state/exercise_window_state.h"

namespace {

int first_not_taken(int count) {
  for (int i = 0; i < count; ++i)
    if (!exercise_texts.text_table[i].taken) return i;
  return -1;
}

}  // namespace

const char* pick_text(int count) {
  int limit = count <= 1 ? 1 : (count / 5) * 3 + 2;
  int index;
  for (;;) {
    if (exercise_texts.texts_taken < limit) {
      do index = random_number() % count;
      while (exercise_texts.text_table[index].taken);
      break;
    }
    index = first_not_taken(count);
    if (exercise_texts.texts_taken + 1 < count) break;  // not the last pick of the cycle
    start_text_cycle();  // the cycle is over; the text just found waits for a random pick
  }
  take_text(index);
  const char* text = exercise_texts.text_table[index].text;
  if (text[0] != 0) return text;
  std::snprintf(exercise_window.no_text, sizeof exercise_window.no_text, "<no text [%d]>\n\n",
                index);
  return exercise_window.no_text;
}
