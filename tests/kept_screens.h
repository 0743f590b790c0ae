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
    std::u32string row = r < text.size() ? cells_of(text[r]) : U"";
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
