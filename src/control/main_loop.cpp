// The main loop and the exit path.
#include "control/main_loop.h"

#include <cstdlib>
#include <string>

#include "control/closing_text.h"
#include "control/exit_prompt.h"
#include "control/record_files.h"
#include "control/startup.h"
#include "editors/line_editor.h"
#include "engine/timed_exercises.h"
#include "engine/typing_dispatch.h"
#include "engine/typing_run.h"
#include "help/help.h"
#include "menus/menu_commands.h"
#include "menus/menu_driver.h"
#include "menus/submenus.h"
#include "platform/hardware.h"
#include "platform/keyboard.h"
#include "platform/shell_messages.h"
#include "platform/textwin.h"
#include "platform/video.h"
#include "services/clocks.h"
#include "services/colours.h"
#include "services/file_locations.h"
#include "services/key_codes.h"
#include "services/key_waits.h"
#include "services/session_navigation.h"
#include "state/error_report.h"
#include "state/main_loop_steps.h"
#include "state/navigation.h"
#include "state/settings_record.h"
#include "state/start_up_state.h"
#include "stats/performance_history.h"

namespace {

constexpr int kind_exit_prompt = -1, kind_open_typing = 3, kind_long_paragraphs = 4, kind_help = 9;
constexpr int help_topic_typing = 10;
constexpr int ask_leave = -1, ask_history = 93;

// The menus, from the one the last pass left in current_menu.
void show_current_menus() {
  show_menus(settings_record.current_menu);
}

// Kinds 0 drill, 1 and 2 window exercises, 3 Open Typing, 4 Long Paragraphs, 9 help pages;
// 5 to 8 do nothing.
constexpr loop_step own_runs[exercise_run_count] = {drill_dispatch,
                                                    window_exercise_dispatch,
                                                    window_exercise_dispatch,
                                                    open_typing_dispatch,
                                                    long_paragraphs_dispatch,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    help_dispatch};

}  // namespace

int main_loop_pass() {
  if (navigation.menu_key != scan::f10) {  // F10 repeats the same kind at once
    clear_screen(clear_all);
    set_video_mode(hw::mode_text);
    settings_record.screen_mode = 1;
    if (navigation.menu_key == scan::f1 &&
        navigation.typing_help_flag == 0) {  // F1 on a typing screen: help
      note_resume_kind(settings_record.exercise_kind);
      settings_record.exercise_kind = kind_help;
      note_help_topic(help_topic_typing);
    } else {
      (loop_steps.menu_step ? loop_steps.menu_step : show_current_menus)();
    }
  }

  note_menu_key(0);
  reset_key_state();
  take_clock_reading();
  clear_run_counts();

  int kind = settings_record.exercise_kind;
  if (kind >= 0 && kind <= kind_long_paragraphs) {
    // The timed exercises draw no keyboard screen, which would mark F1 as typed on a typing
    // screen: both mark it here, so that F1 while typing always opens help (Open Typing did
    // not, and showed the MAIN MENU in the first run of a session).
    if (kind == kind_long_paragraphs || kind == kind_open_typing) note_typing_screen(true);
    note_resume_kind(kind);
  }
  if (kind >= 0 && kind < exercise_run_count) {
    loop_step run =
        loop_steps.exercise_runs[kind] ? loop_steps.exercise_runs[kind] : own_runs[kind];
    if (run) run();
  }
  settings_record.exercise_kind = navigation.resume_kind;

  if (kind == kind_exit_prompt) {
    int r = ask_exit();
    if (r == ask_leave) return -1;
    if (r == ask_history)
      (loop_steps.performance_history ? loop_steps.performance_history
                                      : show_performance_history)();
  }
  return 0;
}

void main_loop() {
  while (main_loop_pass() != -1) {
  }
  leave_program();
}

namespace {

// A save that failed, for the shell: the file and the box's message without its last row,
// which names the file.
std::string not_saved(const std::string& path) {
  std::string why =
      shown_error.last_error_message.substr(0, shown_error.last_error_message.rfind('\n'));
  for (char& c : why)
    if (c == '\n') c = ' ';
  return "keystrelle: " + path + " was not saved: " + why + "\n";
}

}  // namespace

std::string save_records_at_exit() {
  if (!settings_loaded) return "";
  settings_loaded = false;  // saved once, whichever way out comes first
  // A quit may come while a screen is half done: what is saved is the user's selection.
  // Help and the exit prompt hold their kind only while they are up; a submenu or an
  // editor is left as Esc leaves it.
  settings_data& s = settings_record;
  if (s.exercise_kind == kind_help || s.exercise_kind == kind_exit_prompt)
    s.exercise_kind = navigation.resume_kind;
  leave_open_submenu();
  abandon_edited_field();
  leave_open_choice_editor();
  std::string failures;
  if (save_options_file() != 0) failures += not_saved(data_file_path(options_file_name));
  if (options_record.save_settings_flag && save_settings_file() != 0)
    failures += not_saved(data_file_path(settings_file_name));
  return failures;
}

void leave_on_quit() {
  if (start_up.fatal_step_running) abnormal_termination();
  // The error box of a failed save closes unseen while the program quits: the shell is told
  // once the front end has given the terminal back, and the status says it.
  std::string failures = save_records_at_exit();
  if (failures.empty()) std::exit(0);
  shell_message(failures.c_str());
  std::exit(3);
}

void leave_program() {
  save_records_at_exit();
  set_video_mode(hw::mode_startup);
  set_text_rows(25);
  display_cursor(true);
  clear_screen(clear_all);
  set_text_color(colour::light_grey);
  set_text_position(1, 1);
  show_closing_text();
  restore_text_screen();
  set_video_mode(hw::mode_startup);
  std::exit(0);
}
