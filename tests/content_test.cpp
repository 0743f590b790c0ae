// Checks the shipped texts: the exercise files, the help pages and the user guide, as the build
// copies them into the share folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/exercise_texts.h"
#include "engine/line_builder.h"
#include "state/reset.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string shared(const std::string& name) {
  return std::string(KS_SHARE_DIR) + "/" + name;
}

// The pieces that follow each marker, without the one line feed after it; what stands before
// the first marker is a remark and is dropped.
std::vector<std::string> split_after(const std::string& text, std::string_view marker) {
  std::vector<std::string> pieces;
  size_t at = text.find(marker);
  while (at != std::string::npos) {
    size_t start = at + marker.size();
    if (start < text.size() && text[start] == '\n') ++start;
    at = text.find(marker, start);
    pieces.push_back(text.substr(start, at == std::string::npos ? at : at - start));
  }
  return pieces;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Characters a text may hold: those with a key on the US keyboard, the line feed and the
// paragraph mark. "^" is left out because the text reader puts it in place of characters
// that have no key, so a text holding it could not be told from a damaged one.
bool typable(char c) {
  if (c == '\n' || c == paragraph_mark) return true;
  return c >= ' ' && c < 0x7F && c != '^';
}

// How many window lines a text fills when the exercise window refills it to `width` columns.
int window_lines(const std::string& text, int width) {
  restart_line_builder();
  int lines = 0;
  while (build_line(text.c_str(), width)) ++lines;
  reset_state();  // the builder counted the characters into the run's record
  return lines;
}

struct ExerciseFile {
  const char* name;
  size_t window_cols;  // the width the texts are refilled to
  int min_lines;       // lines each text must fill at least
};

// Words, phrases: four lines of 60 columns; sentences and paragraphs: 80 columns; Long
// Paragraphs: ten lines of 70 columns, which each text must overflow so that it scrolls.
constexpr ExerciseFile exercise_files[] = {
    {"ks32.typ", 60, 1}, {"ks33.typ", 60, 1}, {"ks34.typ", 60, 1},
    {"ks35.typ", 60, 1}, {"ks36.typ", 60, 1}, {"ks42.typ", 80, 1},
    {"ks43.typ", 80, 1}, {"ks44.typ", 80, 1}, {"ks45.typ", 70, 11},
};

void PrintTo(const ExerciseFile& file, std::ostream* out) {
  *out << file.name;
}

class ExerciseFileTest : public testing::TestWithParam<ExerciseFile> {};

TEST_P(ExerciseFileTest, HoldsTypableTextsThatFitTheWindow) {
  const ExerciseFile& file = GetParam();
  std::string text = read_file(shared(file.name));
  ASSERT_FALSE(text.empty()) << file.name;
  EXPECT_LT(text.size(), 65532u) << "the text buffer is sized in 16 bits";
  EXPECT_EQ(text.find('\r'), std::string::npos) << "line ends are line feeds";
  size_t bad = std::find_if_not(text.begin(), text.end(), typable) - text.begin();
  EXPECT_EQ(bad, text.size()) << "character " << int(text[bad]) << " at offset " << bad;

  std::vector<std::string> texts = split_after(text, "@TEXT@");
  EXPECT_GE(texts.size(), 2u);
  EXPECT_LE(texts.size(), 64u) << "a 65th separator would drop the rest of the file";
  for (size_t i = 0; i < texts.size(); ++i) {
    std::istringstream words(texts[i]);
    int count = 0;
    for (std::string word; words >> word; ++count)
      EXPECT_LT(word.size(), file.window_cols - 1) << "text " << i << " cuts " << word;
    EXPECT_GT(count, 0) << "text " << i << " is empty";
    EXPECT_GE(window_lines(texts[i], int(file.window_cols)), file.min_lines) << "text " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExerciseFileTest, testing::ValuesIn(exercise_files),
                         [](const auto& info) { return std::string(info.param.name, 4); });

struct Topic {
  int number;
  std::string title;
};

std::vector<Topic> listed_topics() {
  std::vector<Topic> topics;
  for (const std::string& line :
       split_lines(read_file(std::string(KS_SOURCE_DIR) + "/data/help/topics.txt"))) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    topics.push_back({std::stoi(line.substr(0, tab)), line.substr(tab + 1)});
  }
  return topics;
}

TEST(ContentTest, TopicListFitsTheHelpMenu) {
  std::vector<Topic> topics = listed_topics();
  ASSERT_FALSE(topics.empty());
  // Entry k of the menu carries topic k - 1 after a heading entry, and the table has room for
  // 15 entries: numbers run without gaps up to 13 at most.
  EXPECT_LE(topics.front().number, 1);
  EXPECT_LE(topics.back().number, 13);
  for (size_t i = 1; i < topics.size(); ++i) EXPECT_EQ(topics[i].number, topics[i - 1].number + 1);
  for (const Topic& t : topics) EXPECT_LE(t.title.size(), 27u) << t.title;

  // The menus, the submenus and F1 on a typing screen open these topics.
  for (int opened : {1, 3, 4, 5, 6, 7, 8, 9, 10})
    EXPECT_TRUE(std::any_of(topics.begin(), topics.end(),
                            [&](const Topic& t) { return t.number == opened; }))
        << "topic " << opened;
}

TEST(ContentTest, HelpPagesFitThePageWindow) {
  // Every topic's file, and the pages a layout brings for a topic (h07-dvorak.hlp).
  std::vector<std::string> names;
  for (const Topic& topic : listed_topics()) {
    char name[16];
    std::snprintf(name, sizeof name, "h%02d", topic.number);
    names.push_back(std::string(name) + ".hlp");
    for (const auto& entry : std::filesystem::directory_iterator(KS_SHARE_DIR))
      if (std::string file = entry.path().filename().string();
          file.rfind(std::string(name) + "-", 0) == 0 && file.ends_with(".hlp"))
        names.push_back(file);
  }
  for (const std::string& file : names) {
    const char* name = file.c_str();
    std::string text = read_file(shared(name));
    ASSERT_FALSE(text.empty()) << name;
    std::vector<std::string> pages = split_after(text, "@PAGE@");
    EXPECT_GE(pages.size(), 1u) << name << " would show only ERROR";
    EXPECT_LE(pages.size(), 64u) << name;
    for (size_t p = 0; p < pages.size(); ++p) {
      std::vector<std::string> lines = split_lines(pages[p]);
      EXPECT_LE(lines.size(), 22u) << name << " page " << p + 1;
      for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 76u) << name << ": " << line;
        for (char c : line) EXPECT_TRUE(c >= ' ' && c < 0x7F) << name << ": " << line;
      }
    }
  }
}

TEST(ContentTest, GuidePrintsOnEightyColumns) {
  std::string text = read_file(shared("guide.txt"));
  ASSERT_FALSE(text.empty());
  // The last line is printed only when a line feed ends it.
  EXPECT_EQ(text.back(), '\n');
  for (std::string line : split_lines(text)) {
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);  // a new printed page
    EXPECT_LE(line.size(), 78u) << line;
    for (char c : line) EXPECT_TRUE(c >= ' ' && c < 0x7F) << line;
  }
}

}  // namespace
