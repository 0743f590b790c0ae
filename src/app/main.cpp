// Entry point: the command line, the front end and the machine, then the program.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/frontend_choice.h"
#include "app/shell_options.h"
#include "control/main_loop.h"
#include "control/startup.h"
#include "control/system_layout.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/shell_messages.h"
#include "platform/signals.h"
#include "services/file_locations.h"
#include "services/sound_cues.h"
#include "state/program_paths.h"
#include "state/reset.h"

namespace {

// At every end: the front end gives the terminal back, then the shell is told what was kept
// for it.
void stop_machine_at_exit() {
  machine_stop();
  release_shell_messages();
}

// Without -K the layout follows the system's keyboard. A headless run does so only when
// KEYSTRELLE_SYSTEM_KEYBOARD names a keyboard file to read instead of the system's, so that
// its screens never depend on the machine it runs on.
void choose_layout_of_system(const FrontEnd& front) {
  if (paths.keyboard_named) return;
  const char* file = std::getenv("KEYSTRELLE_SYSTEM_KEYBOARD");
  if (file && *file)
    choose_system_layout(file, false, find_program_dir());
  else if (std::strcmp(front.name(), "headless") != 0)
    choose_system_layout(system_keyboard_file, true, find_program_dir());
}

}  // namespace

int main(int argc, char** argv) {
  install_signal_handlers();
  // The command line is decided before any front end touches the screen, so that what it
  // prints stays in the shell.
  if (answer_shell_options(argc, argv)) return 0;
  std::string switched = take_front_end_switches(argc, argv);
  reset_state();  // the state the command line and start-up fill in
  if (parse_command_line(argc, argv) == -1) {
    print_usage_text();
    if (isatty(STDERR_FILENO)) std::fputs("\a", stderr);  // the beep, on the shell's terminal
    return usage_status;
  }
  std::string error;
  int status = 0;
  FrontEnd* front = choose_front_end(switched, error, status);
  quit_at_once(false);  // from here the machine's exit path acts on a quit signal
  if (!front) {
    std::fprintf(stderr, "keystrelle: %s\n", error.c_str());
    return status;
  }
  choose_layout_of_system(*front);
  hold_shell_messages();
  if (!machine_start(front, share_dir() + "font8x16.psf", error)) {
    front->shutdown();  // the machine never took it over
    delete front;
    release_shell_messages();
    std::fprintf(stderr, "keystrelle: %s\n", error.c_str());
    return 3;
  }
  std::atexit(stop_machine_at_exit);
  set_quit_handler(leave_on_quit);      // the records are saved without waiting for any key
  set_full_buffer_handler(error_beep);  // keys typed or pasted past the full buffer beep
  keystrelle_main();
}
