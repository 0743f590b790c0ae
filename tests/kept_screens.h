// The text screens kept in tests/golden/ read back: their characters and attributes row by
// row, to be put back on the machine and shown again.
#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "golden_files.h"
#include "platform/cp437.h"
#include "platform/hardware.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "read_text.h"

inline std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < s.size()) {
    size_t end = s.find('\n', at);
    if (end == std::string::npos) end = s.size();
    lines.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

inline std::u32string decode_utf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto b = uint8_t(s[i]);
    int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    char32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + size_t(k) < s.size(); ++k)
      cp = cp << 6 | (uint8_t(s[i + size_t(k)]) & 0x3F);
    out += cp;
    i += size_t(n);
  }
  return out;
}

// A kept screen: its characters (code page 437) and attributes, row by row; 0xFF where a
// graphics screen's text layer has nothing.
struct KeptScreen {
  std::vector<std::vector<uint8_t>> chars, attrs;
};

inline KeptScreen read_kept(const std::string& name) {
  KeptScreen k;
  std::vector<std::string> text = lines_of(read_text(golden_dir / (name + ".txt"))),
                           attr = lines_of(read_text(golden_dir / (name + ".attr")));
  for (size_t r = 0; r < attr.size(); ++r) {
    std::vector<uint8_t> chars(hw::text_cols, ' '), attrs(hw::text_cols, 0xFF);
    std::u32string row = r < text.size() ? decode_utf8(text[r]) : U"";
    for (size_t c = 0; c < row.size() && c < chars.size(); ++c)
      chars[c] = uint8_t(std::max(unicode_to_cp437(row[c]), 0));
    for (size_t c = 0; c < attrs.size() && 2 * c + 1 < attr[r].size(); ++c)
      if (attr[r][2 * c] != '.')
        attrs[c] = uint8_t(std::stoi(attr[r].substr(2 * c, 2), nullptr, 16));
    k.chars.push_back(chars);
    k.attrs.push_back(attrs);
  }
  return k;
}

inline std::vector<std::string> kept_names(bool graphics) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(golden_dir))
    if (e.path().extension() == ".attr") {
      std::string name = e.path().stem().string();
      bool picture = std::filesystem::exists(golden_dir / (name + ".png"));
      if (picture == graphics) names.push_back(name);
    }
  std::sort(names.begin(), names.end());
  return names;
}

// Puts a kept text screen on the machine (in text mode), cell for cell.
inline void put_kept_text(const KeptScreen& k) {
  set_video_mode(hw::mode_text);
  for (int r = 0; r < hw::text_rows; ++r)
    for (int c = 0; c < hw::text_cols; ++c)
      machine.text.cells[size_t(r) * hw::text_cols + size_t(c)] =
          uint16_t(k.attrs[size_t(r)][size_t(c)] << 8 | k.chars[size_t(r)][size_t(c)]);
}
