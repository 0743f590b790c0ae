// Course mode over the main loop: its menu step and its statistics screen.
#include "control/course.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "control/menu_ticks.h"
#include "control/practice_start.h"
#include "engine/typing_dispatch.h"
#include "menus/course_lessons.h"
#include "menus/menu_driver.h"
#include "menus/menu_table.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/textwin.h"
#include "report/key_table.h"
#include "report/practice.h"
#include "services/colours.h"
#include "services/error_box.h"
#include "services/file_locations.h"
#include "services/key_codes.h"
#include "services/key_direction.h"
#include "services/session_navigation.h"
#include "services/settings_changes.h"
#include "state/course_state.h"
#include "state/navigation.h"
#include "state/program_paths.h"
#include "state/run_state.h"
#include "state/settings_record.h"
#include "stats/course_progress.h"
#include "stats/key_record_format.h"
#include "stats/statistics.h"

namespace {

constexpr int kind_long_paragraphs = 4, kind_help = 9;
constexpr int help_topic_course = 0;  // Getting Started, whose last page tells of the course

// The course window, in the colours of the MAIN MENU.
constexpr int window_row = 0, window_col = 7, window_width = 64, window_height = 23;
constexpr int first_lesson_row = 1, status_row = 21, key_help_row = 22;
constexpr uint8_t window_attr = attr(colour::black, colour::cyan),
                  title_attr = attr(colour::blue, colour::cyan),
                  highlight_attr = attr(colour::white, colour::black),
                  status_attr = attr(colour::yellow, colour::cyan),
                  help_attr = attr(colour::blue, colour::cyan);
// The course box after a lesson's statistics.
constexpr int box_row = 8, box_col = 16, box_width = 48, box_height = 6;
constexpr uint8_t box_attr = attr(colour::black, colour::light_grey),
                  box_frame_attr = attr(colour::blue, colour::light_grey),
                  box_passed_attr = attr(colour::green, colour::light_grey),
                  box_missed_attr = attr(colour::red, colour::light_grey);

const char* const window_keys =
    "Enter: start the lesson  \x18\x19: choose  F1: HELP  Esc: MAIN MENU";

std::string layout_name() {
  return std::string(paths.keyboard_name, strnlen(paths.keyboard_name, keyboard_name_size));
}

std::string today() {
  std::time_t now = std::time_t(calendar_time());
  std::tm tm{};
  gmtime_r(&now, &tm);  // the calendar time is local time counted as if it were UTC
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return text;
}

void refresh_targets() {
  course_target t = target_for_level(settings_record.skill_level);
  for (size_t i = 0; i < course_mode.entries.size(); ++i) {
    course_mode.entries[i].name = course_mode.lessons[i].name;
    course_mode.entries[i].target = t;
  }
}

// The first lesson not passed, or -1 when every one is.
int next_lesson() {
  for (size_t i = 0; i < course_mode.entries.size(); ++i)
    if (course_mode.entries[i].passed_on.empty()) return int(i);
  return -1;
}

// The lesson made the selection. The main loop puts resume_kind back into exercise_kind
// after a run, so a lesson chosen after a run sets both.
void choose_lesson(int i) {
  choose_course_lesson(course_mode.lessons[size_t(i)]);
  note_resume_kind(settings_record.exercise_kind);
  course_mode.current = i;
  course_mode.fingerprint = selection_fingerprint();
}

void save_progress() {
  std::vector<course_entry> all = course_mode.others;
  all.insert(all.end(), course_mode.entries.begin(), course_mode.entries.end());
  make_data_dir();
  if (int err = write_course_progress(data_file_path(course_file_name), all); err != 0)
    error_box("The course progress could not be\nsaved in COURSE.TXT:\n%s", std::strerror(err));
}

std::string target_text(const course_target& t) {
  return std::to_string(t.accuracy) + "% " + std::to_string(t.net_wpm) + " WPM";
}

void draw_lesson(Window* w, int i, bool highlighted) {
  const course_entry& e = course_mode.entries[size_t(i)];
  std::string best = e.best_accuracy < 0 ? "" : target_text({e.best_accuracy, e.best_wpm});
  char row[80];
  std::snprintf(row, sizeof row, " %c %2d  %-27.27s %-11s %-*s", e.passed_on.empty() ? ' ' : '\xFB',
                e.lesson, e.name.c_str(), target_text(e.target).c_str(), window_width - 45,
                best.c_str());
  wn_putsa(w, first_lesson_row + i, 0, row, highlighted ? highlight_attr : window_attr);
}

void draw_status(Window* w) {
  std::string text;
  int next = next_lesson();
  if (course_mode.statistics_turned_on) {
    text = "Save Typing Statistics is now on: the course reads your runs.";
    course_mode.statistics_turned_on = false;
  } else if (next < 0) {
    text = "Every lesson passed! Repeat any of them to keep your speed.";
  } else {
    const course_entry& e = course_mode.entries[size_t(next)];
    text = "Next: lesson " + std::to_string(e.lesson) + ", to pass at " +
           std::to_string(e.target.accuracy) + "% accuracy and " +
           std::to_string(e.target.net_wpm) + " WPM net.";
  }
  text.resize(window_width - 2, ' ');
  wn_putsa(w, status_row, 1, text.c_str(), status_attr);
}

// The course window: Enter starts the highlighted lesson; Esc leaves to the MAIN MENU with
// that lesson as the selection, so that F10 there starts it; F1 opens help.
void course_window() {
  refresh_targets();
  int highlighted = next_lesson();
  if (highlighted < 0) highlighted = int(course_mode.entries.size()) - 1;
  Window* w = open_window(wn_shadow, window_row, window_col, window_width, window_height,
                          window_attr, window_attr);
  if (!w) {
    error_box("No memory for the course window.");
    course_mode.window_due = false;
    show_menus(settings_record.current_menu);
    return;
  }
  wn_sync(w, 0);
  wn_titlea(w, " KEYSTRELLE COURSE ", title_attr);
  char heading[80];
  std::snprintf(heading, sizeof heading, "    #  %-27s %-11s %s", "Lesson", "Target", "Best run");
  wn_putsa(w, 0, 0, heading, title_attr);
  for (int i = 0; i < int(course_mode.entries.size()); ++i) draw_lesson(w, i, i == highlighted);
  draw_status(w);
  wn_putsa(w, key_help_row, 1, window_keys, help_attr);

  const int count = int(course_mode.entries.size());
  for (;;) {
    uint16_t key = read_key();
    uint16_t scan = key >> 8;
    if (scan == scan::enter || scan == scan::f10) {
      choose_lesson(highlighted);
      break;
    }
    if (scan == scan::esc) {
      choose_lesson(highlighted);
      course_mode.window_due = false;
      break;
    }
    if (scan == scan::f1) {
      note_resume_kind(settings_record.exercise_kind);
      choose_exercise_kind(kind_help);
      note_help_topic(help_topic_course);
      break;
    }
    int direction = key_direction(scan);
    if (direction == 0) continue;
    draw_lesson(w, highlighted, false);
    highlighted = (highlighted + (direction == 'D' ? 1 : count - 1)) % count;
    draw_lesson(w, highlighted, true);
  }
  wn_close(w);
  if (!course_mode.window_due) {
    choose_menu(main_menu);
    show_menus(main_menu);
  }
}

void course_menu_step() {
  if (course_mode.window_due)
    course_window();
  else
    show_menus(settings_record.current_menu);
}

lesson_run judge_run() {
  run_figures f = figures_of_run(current_run.keystrokes, current_run.chars_done,
                                 current_run.error_count, run_clock.elapsed_seconds);
  const settings_data& s = settings_record;
  lesson_run run;
  run.accuracy = f.accuracy;
  run.net_wpm = f.net_wpm;
  run.finished =
      s.exercise_kind == kind_long_paragraphs
          ? s.timed && run_clock.elapsed_seconds >= s.time_limit
          : current_run.target_chars > 0 && current_run.chars_done >= current_run.target_chars;
  return run;
}

// What fell short of the target, or the figures of a pass.
std::string verdict(const lesson_run& run, const course_target& t) {
  if (run_passes(run, t))
    return std::to_string(run.accuracy) + "% at " + std::to_string(run.net_wpm) +
           " WPM net, for a target of " + std::to_string(t.accuracy) + "% at " +
           std::to_string(t.net_wpm) + ".";
  if (!run.finished) return "The run ended before the lesson did.";
  if (run.accuracy < t.accuracy)
    return "Accuracy " + std::to_string(run.accuracy) + "%, below the target of " +
           std::to_string(t.accuracy) + "%.";
  return "Speed " + std::to_string(run.net_wpm) + " WPM net, below the target of " +
         std::to_string(t.net_wpm) + " WPM.";
}

// The keys the key record shows missed well above the rest, as the box names them.
std::string keys_to_practise() {
  std::string keys;
  for (const weak_letter& w :
       keys_missed_most(read_key_record(data_file_path(key_record_file_name)), layout_alphabet()))
    if (keys.size() < 12) keys += std::string(keys.empty() ? "" : " ") + w.letter;
  return keys;
}

// The course box: passed or not, and what Enter does next. Enter goes on (menu_key F10,
// the lesson chosen), Esc goes to the course window; when keys are missed well above the
// rest, P first types a practice of them.
void course_box(const lesson_run& run) {
  const course_entry& e = course_mode.entries[size_t(course_mode.current)];
  bool passed = run_passes(run, e.target);
  int next = passed ? course_mode.current + 1 : course_mode.current;
  if (next >= int(course_mode.entries.size())) next = -1;
  std::string practise = next < 0 ? "" : keys_to_practise();
  Window* w = open_window(wn_shadow, box_row, box_col, box_width,
                          box_height + (practise.empty() ? 0 : 1), box_attr, box_frame_attr);
  if (w) {
    wn_sync(w, 0);
    wn_titlea(w, " COURSE ", box_frame_attr);
    wn_puts(w, 0, 1, ("Lesson " + std::to_string(e.lesson) + ", " + e.name).c_str());
    wn_putsa(w, 1, 1, passed ? "Passed!" : "Not passed yet.",
             passed ? box_passed_attr : box_missed_attr);
    wn_puts(w, 2, 1, verdict(run, e.target).c_str());
    std::string enter = next < 0 ? "Enter: the course window"
                        : next == course_mode.current
                            ? "Enter: this lesson again"
                            : "Enter: lesson " + std::to_string(next + 1) + ", " +
                                  course_mode.entries[size_t(next)].name;
    wn_puts(w, 4, 1, enter.c_str());
    int row = 5;
    if (!practise.empty())
      wn_puts(w, row++, 1, ("P: first practise the keys you miss: " + practise).c_str());
    wn_puts(w, row, 1, "Esc: the course window");
  }
  for (;;) {
    uint16_t key = read_key();
    uint16_t scan = key >> 8;
    if (scan == scan::enter || scan == scan::f10) {
      if (next < 0) {
        note_menu_key(0);
        course_mode.window_due = true;
      } else {
        choose_lesson(next);
        note_menu_key(scan::f10);
      }
      break;
    }
    if (scan == scan::esc) {
      note_menu_key(0);
      course_mode.window_due = true;
      break;
    }
    char c = char(key & 0xFF);
    if (!practise.empty() && (c == 'p' || c == 'P')) {
      wn_close(w);
      w = nullptr;
      if (start_practice()) {
        note_resume_kind(settings_record.exercise_kind);
        course_mode.practice_fingerprint = selection_fingerprint();
        course_mode.after_practice = next;
        note_menu_key(scan::f10);
      } else {
        choose_lesson(next);  // the box said why; the lesson comes instead
        note_menu_key(scan::f10);
      }
      break;
    }
  }
  if (w) wn_close(w);
}

// The statistics screen, then for a run of the course's lesson its count, the progress
// file and the course box.
void course_statistics() {
  show_statistics();
  std::string fingerprint = selection_fingerprint();
  if (!course_mode.practice_fingerprint.empty() &&
      fingerprint == course_mode.practice_fingerprint) {
    // After the practice the course goes on where it left off.
    course_mode.practice_fingerprint.clear();
    if (navigation.menu_key == scan::f10 || navigation.menu_key == key_char::esc) {
      choose_lesson(course_mode.after_practice);
      note_menu_key(0);
      course_mode.window_due = true;
    }
    return;
  }
  if (fingerprint != course_mode.fingerprint) return;
  lesson_run run = judge_run();
  course_entry e = course_mode.entries[size_t(course_mode.current)];
  e.target = target_for_level(settings_record.skill_level);
  count_run(e, run, today());
  course_mode.entries[size_t(course_mode.current)] = e;
  save_progress();
  if (navigation.menu_key == scan::f10 || navigation.menu_key == key_char::esc)
    course_box(run);
  else if (navigation.menu_key >= scan::f1 && navigation.menu_key <= scan::f5)
    course_mode.window_due = false;  // the learner asked for that menu
}

}  // namespace

void start_course() {
  course_mode = course_state{};
  std::string path = data_file_path(course_file_name);
  course_read r = read_course_progress(path);
  if (r.error != 0 || !r.fault.empty()) {
    if (r.error != 0)
      error_box("COURSE.TXT cannot be read, so\nthe course cannot start:\n%s.",
                std::strerror(r.error));
    else
      error_box(
          "COURSE.TXT in the data folder is\nnot one Keystrelle wrote: it is\n"
          "kept. Move it away to start.");
    return;
  }
  std::string layout = layout_name();
  course_mode.lessons = course_lessons();
  std::vector<course_entry> mine = layout_entries(r.entries, layout);
  for (const course_entry& e : r.entries)
    if (e.layout != layout) course_mode.others.push_back(e);
  for (size_t i = 0; i < course_mode.lessons.size(); ++i) {
    course_entry e;
    e.layout = layout;
    e.lesson = int(i) + 1;
    for (const course_entry& m : mine)
      if (m.lesson == e.lesson) e = m;
    course_mode.entries.push_back(e);
  }
  refresh_targets();

  // The history and the key record are the course's evidence; the switches are kept
  // together, as the options file keeps them.
  if (!options_record.save_statistics_flag) {
    set_option(&options_data::save_statistics_flag, 1);
    set_option(&options_data::save_settings_flag, 1);
    show_switch_ticks();
    course_mode.statistics_turned_on = true;
  }
  loop_steps.menu_step = course_menu_step;
  use_statistics_screen(course_statistics);
}
