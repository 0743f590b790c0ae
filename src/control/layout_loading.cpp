// The layout loader reports its failure; the error box shows it here.
#include "control/layout_loading.h"

#include <string>

#include "keyboard/layout.h"
#include "platform/keyboard.h"
#include "services/error_box.h"

int load_keyboard_layout() {
  std::string failure = read_keyboard_layout();
  if (failure.empty()) {
    set_altgr_key(layout_has_altgr());
    return 0;
  }
  error_box("%s", failure.c_str());
  return 3;
}
