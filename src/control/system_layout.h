// The keyboard layout that matches the keyboard the system is set up for, taken when the
// command line names none.
#pragma once
#include <string>

// Debian's keyboard settings, which the console and X both follow.
inline constexpr const char* system_keyboard_file = "/etc/default/keyboard";

// The X keyboard layout of the system: with `environment`, XKB_DEFAULT_LAYOUT (and
// XKB_DEFAULT_VARIANT) when set; else XKBLAYOUT and XKBVARIANT of `keyboard_file`. Only the
// first of a list of layouts counts; empty when none is named.
struct system_keyboard {
  std::string layout, variant;
};
system_keyboard read_system_keyboard(const std::string& keyboard_file, bool environment);

// Puts the layout that matches the system's keyboard into keyboard_name, when the program
// has one for it and it is installed in `folder`. A US keyboard, or one the program has no
// layout for, leaves the default. True when it chose one.
bool choose_system_layout(const std::string& keyboard_file, bool environment,
                          const std::string& folder);
