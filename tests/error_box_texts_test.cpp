// Every text the program puts in the error box fits its rows: the box shows 35 characters
// of a row and goes on with the 40th, so a longer row loses characters. The test walks the
// program's sources for the texts handed to the box (error_box, the record and text file
// messages, the layout checks' reasons) and lays each out with its widest arguments. The
// message-table texts of the box are checked by their builder (width=35); the layout
// checks are also walked with real damaged files in the layout tests.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/error_box.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t box_row_chars = 35;

// The text of a C++ string literal sequence ("a" "b"), its escapes resolved.
std::string literal_text(const std::string& literals) {
  std::string out;
  bool inside = false;
  for (size_t i = 0; i < literals.size(); ++i) {
    char c = literals[i];
    if (!inside) {
      if (c == '"') inside = true;
      continue;
    }
    if (c == '"') {
      inside = false;
    } else if (c == '\\' && i + 1 < literals.size()) {
      char e = literals[++i];
      if (e == 'n') {
        out += '\n';
      } else if (e == 'x') {
        out += char(std::stoi(literals.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += e;
      }
    } else {
      out += c;
    }
  }
  return out;
}

// A row as the user sees it at its widest: a number takes the most characters its type
// can, a text inside a row the longest name the program puts there ("TempCapsLockKey").
// A row that is one argument alone (a path, a layout check's reason, a system message) is
// the caller's to lay out: empty here.
std::string widest(const std::string& row) {
  size_t first = row.find_first_not_of(' '), last = row.find_last_not_of(' ');
  if (first != std::string::npos && row.substr(first, last - first + 1) == "%s") return "";
  std::string out;
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i] != '%') {
      out += row[i];
      continue;
    }
    size_t j = i + 1;
    while (j < row.size() && std::string("-+ #0123456789.").find(row[j]) != std::string::npos) ++j;
    std::string length;
    while (j < row.size() && (row[j] == 'l' || row[j] == 'h')) length += row[j++];
    char type = j < row.size() ? row[j] : '%';
    if (type == '%') {
      out += '%';
    } else if (type == 's') {
      out += "TempCapsLockKey";
    } else if (type == 'c') {
      out += 'X';
    } else {  // a number: 16-bit, long (32-bit values) or long long
      out += length == "ll" ? "9223372036854775807" : length == "l" ? "-2147483648" : "-32768";
    }
    i = j;
  }
  return out;
}

struct box_text {
  std::string where, text;
};

// The string literals (one or more in a row, as "a" "b") that follow `at` in `source`, or
// an empty text when no literal follows.
std::string literals_at(const std::string& source, size_t at) {
  size_t i = source.find_first_not_of(" \t\n", at), start = i;
  while (i < source.size() && source[i] == '"') {
    for (++i; i < source.size() && source[i] != '"'; ++i)
      if (source[i] == '\\') ++i;
    i = source.find_first_not_of(" \t\n", i + 1);
  }
  return start < source.size() && i > start ? source.substr(start, i - start) : "";
}

// The texts the sources hand to the error box: the literal that opens the arguments of
// error_box and of the helpers that pass their text on to it, and the literal a failure
// message is set to.
std::vector<box_text> box_texts() {
  const char* const handed[] = {"error_box(", "show(", "damaged(", "describe(", "failure = "};
  std::vector<box_text> texts;
  for (const auto& entry : fs::recursive_directory_iterator(KS_SOURCE_DIR "/src")) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string source{std::istreambuf_iterator<char>(in), {}};
    for (const char* h : handed)
      for (size_t at = source.find(h); at != std::string::npos; at = source.find(h, at + 1)) {
        char before = at > 0 ? source[at - 1] : ' ';
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') continue;
        std::string literals = literals_at(source, at + std::strlen(h));
        if (!literals.empty())
          texts.push_back({entry.path().filename().string(), literal_text(literals)});
      }
  }
  return texts;
}

TEST(ErrorBoxTexts, EveryRowFitsTheBox) {
  std::vector<box_text> texts = box_texts();
  ASSERT_GT(texts.size(), 40u) << "the walk found too few texts: has the code moved?";
  for (const box_text& t : texts) {
    std::istringstream rows(t.text);
    for (std::string row; std::getline(rows, row);)
      EXPECT_LE(widest(row).size(), box_row_chars) << t.where << ": \"" << row << "\"";
  }
}

TEST(ErrorBoxTexts, DeviceErrorsFitTheBox) {
  for (const char* text : device_error_texts)
    EXPECT_LE(std::string("DEVICE ERROR; ").size() + std::strlen(text), box_row_chars) << text;
}

}  // namespace
