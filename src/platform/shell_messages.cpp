/*
 * Messages go straight to standard error, or gather in one string between hold and release.
 */
#include "platform/shell_messages.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
bool held = false;
std::string kept;
}  // namespace

void shell_message(const char* text) {
  if (held) {
    kept += text;
    return;
  }
  std::fputs(text, stderr);
  std::fflush(stderr);
}

void hold_shell_messages() {
  held = true;
}

void release_shell_messages() {
  // Cleared before shell_message is called below, which would otherwise keep the text again.
  held = false;
  if (kept.empty()) return;
  std::string text;
  text.swap(kept);
  shell_message(text.c_str());
}

void abnormal_termination() {
  shell_message("abnormal program termination\n");
  std::exit(3);
}
