// The layout loader reports its failure; the error box shows it here.
#include "control/layout_loading.h"

#include <string>

#include "keyboard/layout.h"
#include "keyboard/layout_names.h"
#include "platform/keyboard.h"
#include "platform/shell_messages.h"
#include "services/error_box.h"
#include "state/program_paths.h"

namespace {
constexpr const char* open_failed = "Open for READ of KEYBOARD failed";
}  // namespace

int load_keyboard_layout() {
  std::string failure = read_keyboard_layout();
  if (failure.empty()) {
    set_altgr_key(layout_has_altgr());
    return 0;
  }
  // A name given with -K that has no file: the shell is told which file was looked for and
  // which layouts there are, once the program has ended.
  if (paths.keyboard_named && failure.rfind(open_failed, 0) == 0) {
    std::string text = "keystrelle: there is no keyboard layout " + keyboard_layout_path() +
                       "\nThe layouts are: " + layouts_in(paths.program_dir) +
                       " (keystrelle --list-layouts names their keyboards)\n";
    shell_message(text.c_str());
  }
  error_box("%s", failure.c_str());
  return 3;
}
