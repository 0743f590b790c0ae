// A whole file as bytes, for tests that look at what the program wrote ("" when it is
// missing), a file written from bytes, and a snapshot's text as lines and a line as cells.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file made of exactly `bytes`, and a record's bytes as they are written.
inline void write_text(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
template <typename T>
std::string bytes_of(const T& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line of well-formed UTF-8 (a snapshot's) as one code point a cell.
inline std::u32string cells_of(const std::string& line) {
  std::u32string cells;
  for (size_t i = 0; i < line.size();) {
    uint8_t b = uint8_t(line[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + size_t(k) < line.size(); ++k)
      cp = cp << 6 | (uint8_t(line[i + size_t(k)]) & 0x3F);
    cells.push_back(cp);
    i += size_t(extra) + 1;
  }
  return cells;
}
