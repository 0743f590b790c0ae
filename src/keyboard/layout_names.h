// The keyboard layouts the program ships, by file name, with the keyboards they are, and
// the X keyboard layouts (as setxkbmap and the console's keyboard file name them) each one
// matches.
#pragma once
#include <string>
#include <string_view>

// "vgakybd, uk, dvorak, ...": the layout files in `folder`, in the order the program ships
// them, then any others by name.
std::string layouts_in(const std::string& folder);
// One line for each layout file in `folder`: its name, then the keyboard it is.
std::string layout_list(const std::string& folder);

// The layout that matches an X keyboard layout and variant ("de", "fr", "gb", "us" with
// "dvorak"...); empty for one the program has none for, and for the US keyboard itself.
std::string layout_for_xkb(std::string_view layout, std::string_view variant);
