// The lessons of the course: the program's own drills and exercises in the order a learner
// meets them, each chosen as the menus choose it.
#pragma once
#include <string>
#include <vector>

#include "state/course_state.h"  // course_lesson

// The home keys, each ADD MORE LETTERS group in turn (the loaded layout's), capitals,
// numbers and symbols over every letter, then words, phrases, sentences and short
// paragraphs, then Long Paragraphs timed to 1, 3 and 5 minutes.
std::vector<course_lesson> course_lessons();

// The lesson made the selection, with the menu ticks, drill lists and exercise file that
// choosing it in the menus would leave.
void choose_course_lesson(const course_lesson& lesson);

// What the selection is, as one string: two selections that give the same string run the
// same lesson.
std::string selection_fingerprint();
