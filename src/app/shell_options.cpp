#include "app/shell_options.h"

#include <cstdio>
#include <cstring>

#include "control/startup.h"
#include "keyboard/layout_names.h"
#include "services/file_locations.h"

namespace {

const char* const help_text = R"(
  -Kname            the keyboard layout name.fil: vgakybd (US, the default),
                    uk, dvorak, colemak, de, fr, es or sv; without -K the
                    layout that matches the system's keyboard
  --list-layouts    the layouts installed, with their keyboards
  -MPAINT, -MFLASH  accepted; they change nothing
  --course          the course: lessons from the home keys to timed typing,
                    with targets, progress kept in COURSE.TXT
  --practice        a practice of the keys you miss most, from the key record,
                    chosen as your own text: F10 types it
  --help            this text
  --version         the version
  --window, --terminal
                    the front end, over KEYSTRELLE_DISPLAY

Front ends (KEYSTRELLE_DISPLAY=window|terminal|headless):
  window    a window, when DISPLAY or WAYLAND_DISPLAY is set and one opens
  terminal  a terminal of 80x24 or more, when standard input and output are one;
            Alt+1 ... Alt+0 stand in for F1 ... F10 where the terminal takes those
  headless  no output device: keys from a script, screens saved as files
With neither a window nor a terminal, Keystrelle ends with exit status 3.

Environment:
  KEYSTRELLE_DISPLAY  the front end, as above
  KSSPEC              the folder of your own files (by default
                      $XDG_DATA_HOME/keystrelle, or ~/.local/share/keystrelle)
  ESCDELAY            in a terminal: milliseconds before Esc counts (25)
  KEYSTRELLE_SCRIPT, KEYSTRELLE_OUT, KEYSTRELLE_CLOCK
                      headless: the script of keys, the folder for snapshots,
                      the date and time to start at ("YYYY-MM-DD hh:mm:ss")

Exit status: 0 at a normal end, 3 when start-up fails, 91 after the usage.
)";

// KS_VERSION must be a string literal, as it is joined to its neighbours at compile time.
const char* const version_text =
    "Keystrelle " KS_VERSION
    "\n"
    "Copyright (C) 2024-2026 the Keystrelle authors.\n"
    "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

bool answer_shell_options(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      print_usage_text();
      std::fputs(help_text, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs(version_text, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--list-layouts") == 0) {
      std::fputs(layout_list(find_program_dir()).c_str(), stdout);
      return true;
    }
  }
  return false;
}
