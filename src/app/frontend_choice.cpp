#include "app/frontend_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/headless/headless_frontend.h"
#include "platform/sdl_module.h"
#include "platform/signals.h"
#ifdef KS_HAVE_TERMINAL
#include "platform/terminal/terminal_frontend.h"
#endif

namespace {

// An empty value counts as unset: DISPLAY="" causes no attempt at a window.
bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

FrontEnd* open_window(std::string& error) {
  const SdlModule* sdl = load_sdl_module(error);
  if (!sdl) {
    error = "cannot open the window: " + error;
    return nullptr;
  }
  return sdl->make_frontend(error);
}

FrontEnd* open_terminal(std::string& error) {
#ifdef KS_HAVE_TERMINAL
  quit_at_once(false);  // the terminal, once taken, is given back through the exit path
  return make_terminal_frontend(error);
#else
  error = "this build of Keystrelle has no terminal front end; use KEYSTRELLE_DISPLAY=window";
  return nullptr;
#endif
}

}  // namespace

std::string take_front_end_switches(int& argc, char** argv) {
  std::string switched;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--window") || !std::strcmp(argv[i], "--terminal"))
      switched = argv[i] + 2;
    else
      argv[kept++] = argv[i];
  }
  if (argc > 0) {
    argc = kept;
    argv[argc] = nullptr;
  }
  return switched;
}

FrontEnd* choose_front_end(const std::string& switched, std::string& error, int& status) {
  status = 3;
  const char* choice = std::getenv("KEYSTRELLE_DISPLAY");
  std::string kind = !switched.empty() ? switched : choice && *choice ? choice : "";
  if (kind.empty()) {
    // A display that does not open, or opens only where nothing shows, is no display.
    std::string window_error;
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) {
      if (FrontEnd* fe = open_window(window_error)) return fe;
    }
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return open_terminal(error);
    error = "no display to show Keystrelle on";
    if (!window_error.empty()) error += " (" + window_error + ")";
    error +=
        ", and standard input and output are not a terminal: run it on a desktop or in a "
        "terminal, or set KEYSTRELLE_DISPLAY=window|terminal|headless";
    return nullptr;
  }
  if (kind == "window") return open_window(error);
  if (kind == "headless") {
    FrontEnd* fe = make_headless_frontend(error);
    if (!fe) status = 2;
    return fe;
  }
  if (kind == "terminal") return open_terminal(error);
  error = "KEYSTRELLE_DISPLAY must be window, terminal or headless, not \"" + kind + "\"";
  return nullptr;
}
