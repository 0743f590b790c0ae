// The drill and window-exercise passes of the main loop.
#include "engine/typing_dispatch.h"

#include "datafiles/exercise_file.h"
#include "engine/drill_set.h"
#include "engine/exercise_window.h"
#include "engine/typing_run.h"
#include "keyboard/typing_screen.h"
#include "services/error_box.h"
#include "services/session_navigation.h"
#include "services/settings_changes.h"
#include "state/after_run_state.h"
#include "state/navigation.h"
#include "state/settings_record.h"
#include "stats/statistics.h"

void run_statistics() {
  if (navigation.menu_key != 0) return;
  if (after_run.statistics_screen)
    after_run.statistics_screen();
  else
    show_statistics();
}

void use_statistics_screen(void (*screen)()) {
  after_run.statistics_screen = screen;
}

void drill_dispatch() {
  // Composed before the screen is drawn, so that a drill that cannot start is refused on
  // the text screen, before the graphics screen comes up.
  compose_drill_set();
  if (!drill_set_can_start()) {
    error_box("This drill has no characters to\ntype. Choose some in the\nBEGINNER DRILLS menu.");
    return;
  }
  draw_keyboard_screen(1);
  note_resume_kind(0);
  choose_exercise_file("");
  draw_drill_screen();
  get_ready();
  drill_run();
  timed_exercises.open_typing_intro_due = -1;
  run_statistics();
}

void window_exercise_dispatch() {
  draw_keyboard_screen(1);
  note_resume_kind(settings_record.exercise_kind);
  // Program exercise files are kept by bare name and found in the program folder.
  if (prepare_exercise(settings_record.exercise_kind, exercise_file_path().c_str()) != 0) return;
  get_ready();
  exercise_run();
  timed_exercises.open_typing_intro_due = -1;
  free_exercise_window();
  run_statistics();
}
