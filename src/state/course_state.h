// Course mode's state: the lessons, the progress of this layout's course and of the others
// as read from the progress file, and where the course stands. The control folder changes
// it; the lessons are made by src/menus, the progress file is read and written by src/stats.
#pragma once
#include <string>
#include <vector>

enum class lesson_kind {
  home_keys,
  letters,
  capitals,
  numbers,
  symbols,
  exercise,
  long_paragraphs
};

struct course_lesson {
  lesson_kind kind;
  int amount;  // letters: the groups added; exercise: the file's number; long_paragraphs: minutes
  std::string name;
  bool operator==(const course_lesson&) const = default;
};

// The target of a lesson: whole percent of accuracy and net words a minute, both at least.
struct course_target {
  int accuracy = 0, net_wpm = 0;
  bool operator==(const course_target&) const = default;
};

// One lesson of one layout's course. A lesson never tried has tries 0 and no best run
// (best_accuracy and best_wpm -1); passed_on is the date of the first pass, YYYY-MM-DD,
// empty while not passed.
struct course_entry {
  std::string layout;  // the layout's file name without .fil: vgakybd, dvorak...
  int lesson = 0;      // from 1
  std::string name;
  course_target target;
  int tries = 0;
  int best_accuracy = -1, best_wpm = -1;
  std::string passed_on;
  bool operator==(const course_entry&) const = default;
};

struct course_state {
  std::vector<course_lesson> lessons;
  std::vector<course_entry> entries;  // this layout's, one a lesson
  std::vector<course_entry> others;   // other layouts', kept as they were read
  int current = 0;                    // the lesson last made the selection
  std::string fingerprint;            // that selection's
  bool window_due = true;             // the next menu step is the course window
  bool statistics_turned_on = false;  // said once, in the course window
  std::string practice_fingerprint;   // of the practice offered between lessons, while chosen
  int after_practice = 0;             // the lesson the practice came before
  // Compared whole by the tests of the reset.
  bool operator==(const course_state&) const = default;
};
extern course_state course_mode;  // written by src/control alone
