// What the timed exercises keep for the whole session, and their windows while one runs.
#pragma once
#include <cstdint>

struct Window;

struct timed_exercises_state {
  // Index + 1 of the time limit highlighted when the list was last closed: " 3 Minutes ".
  int16_t last_time_choice = 3;
  // Set after every drill and window exercise; Open Typing shows its first-time
  // instructions while it is set.
  int16_t open_typing_intro_due = -1;
  // The windows of the exercise on the screen, null when closed.
  Window* typing_win = nullptr;  // Open Typing's page
  Window* title_win = nullptr;   // the title line of either exercise
  Window* status_win = nullptr;
  Window* intro_box = nullptr;  // Long Paragraphs' instructions until the first key
  // Compared whole by the tests of the reset.
  bool operator==(const timed_exercises_state&) const = default;
};
extern timed_exercises_state timed_exercises;  // written by src/engine alone
