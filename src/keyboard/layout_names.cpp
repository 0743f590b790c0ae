// The shipped keyboard layouts by name.
#include "keyboard/layout_names.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

struct shipped_layout {
  const char* file;
  const char* keyboard;
  const char* xkb_layout;   // "" for none
  const char* xkb_variant;  // "" for the layout's plain variant
};

const shipped_layout shipped[] = {
    {"vgakybd", "US, the default", "", ""},
    {"uk", "United Kingdom", "gb", ""},
    {"dvorak", "Dvorak", "us", "dvorak"},
    {"colemak", "Colemak", "us", "colemak"},
    {"de", "German QWERTZ", "de", ""},
    {"fr", "French AZERTY", "fr", ""},
    {"es", "Spanish", "es", ""},
    {"sv", "Swedish and Finnish", "se", ""},
};

// The layout files of `folder`, without ".fil": the shipped ones first, in their order.
std::vector<std::string> layout_files(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.ends_with(".fil") && entry.is_regular_file(ec))
      names.push_back(name.substr(0, name.size() - 4));
  }
  auto rank = [](const std::string& name) {
    for (size_t i = 0; i < std::size(shipped); ++i)
      if (name == shipped[i].file) return i;
    return std::size(shipped);
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
  });
  return names;
}

const char* keyboard_of(const std::string& name) {
  for (const shipped_layout& s : shipped)
    if (name == s.file) return s.keyboard;
  return nullptr;
}

}  // namespace

std::string layouts_in(const std::string& folder) {
  std::string text;
  for (const std::string& name : layout_files(folder)) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::string layout_list(const std::string& folder) {
  std::string text;
  for (const std::string& name : layout_files(folder)) {
    std::string line = "  " + name;
    if (const char* keyboard = keyboard_of(name)) line.resize(12, ' '), line += keyboard;
    text += line + "\n";
  }
  return text;
}

std::string layout_for_xkb(std::string_view layout, std::string_view variant) {
  for (const shipped_layout& s : shipped)
    if (*s.xkb_layout && layout == s.xkb_layout && variant == s.xkb_variant) return s.file;
  // A variant of its own (de nodeadkeys, fr oss...) types the same letters in the same places.
  for (const shipped_layout& s : shipped)
    if (*s.xkb_layout && !*s.xkb_variant && layout == s.xkb_layout) return s.file;
  if (layout == "fi") return "sv";  // the Finnish keyboard is the Swedish one
  return {};
}
