#include "app/frontend_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/headless/headless_frontend.h"
#include "platform/sdl_module.h"
#ifdef KS_HAVE_TERMINAL
#include "platform/terminal/terminal_frontend.h"
#endif

namespace {
bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

FrontEnd* choose_front_end(std::string& error, int& status) {
  status = 3;
  const char* choice = std::getenv("KEYSTRELLE_DISPLAY");
  std::string kind = choice && *choice ? choice : "";
  if (kind.empty()) {
    if (set("DISPLAY") || set("WAYLAND_DISPLAY"))
      kind = "window";
    else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
      kind = "terminal";
    else {
      error =
          "no display to show Keystrelle on: set DISPLAY, run it in a terminal, or set "
          "KEYSTRELLE_DISPLAY=window|terminal|headless";
      return nullptr;
    }
  }
  if (kind == "window") {
    const SdlModule* sdl = load_sdl_module(error);
    if (!sdl) {
      error = "cannot open the window: " + error;
      return nullptr;
    }
    return sdl->make_frontend(error);
  }
  if (kind == "headless") {
    FrontEnd* fe = make_headless_frontend(error);
    if (!fe) status = 2;
    return fe;
  }
  if (kind == "terminal") {
#ifdef KS_HAVE_TERMINAL
    return make_terminal_frontend(error);
#else
    error = "this build of Keystrelle has no terminal front end; use KEYSTRELLE_DISPLAY=window";
    return nullptr;
#endif
  }
  error = "KEYSTRELLE_DISPLAY must be window, terminal or headless, not \"" + kind + "\"";
  return nullptr;
}
