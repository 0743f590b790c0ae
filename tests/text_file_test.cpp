// The text-file reader: text-mode reading, the damage checks, the cleaning of characters
// that have no key, and the splitting into texts.
#include "datafiles/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "datafiles/exercise_texts.h"
#include "engine/drill_set.h"
#include "fake_frontend.h"
#include "services/error_box.h"

namespace fs = std::filesystem;

namespace {

// Every key of a small keyboard as the typable characters hold them: letters, the space, the
// Enter key as a line feed, digits, a few symbols and the capitals.
constexpr char keys[] =
    "abcdefghijklmnopqrstuvwxyz \n"
    "0123456789"
    ".,;:'\"!?-"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The single %s of the format takes the path. snprintf stops at 199 characters plus the
// terminator, so a very long path would give a cut message.
std::string message(const char* format, const std::string& path) {
  char buf[200];
  std::snprintf(buf, sizeof buf, format, path.c_str());
  return buf;
}

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ks_text_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    start_machine(nullptr);  // no front end: the error box takes Esc and returns
    std::strcpy(drill_chars.typable_chars, keys);
    shown_error.last_error_message.clear();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The text the reader leaves for a file of these bytes.
  std::string read_back(const std::string& bytes) {
    const char* text = read_text_file(write("text.typ", bytes));
    EXPECT_NE(text, nullptr) << shown_error.last_error_message;
    return text ? text : "";
  }
  std::string dir;
};

TEST_F(TextFileTest, DamagedFilesAreRefused) {
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "File has been clobbered.\n%s\nCannot use it."},
      {"abcd", "File has been clobbered.\n%s\nCannot use it."},
      {"\x1a"
       "abcdef",
       "Attempt to read past EOF\nFile: %s\nFile corrupted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    std::string path = write("damaged.typ", c.bytes);
    shown_error.last_error_message.clear();
    EXPECT_EQ(read_text_file(path), nullptr);
    EXPECT_EQ(shown_error.last_error_message, message(c.message, path));
  }
}

TEST_F(TextFileTest, FilesThatDoNotOpen) {
  std::string missing = dir + "/missing.typ";
  EXPECT_EQ(read_text_file(missing), nullptr);
  EXPECT_EQ(shown_error.last_error_message,
            message("Unable to OPEN file\n%s\nFile not found.", missing));
  EXPECT_EQ(read_text_file(dir), nullptr);  // a directory
  EXPECT_EQ(shown_error.last_error_message, message("PATH/SHARE error during READ for\n %s", dir));
}

TEST_F(TextFileTest, HugeFilesAreRefusedBeforeReading) {
  std::string path = write("huge.typ", "");
  fs::resize_file(path, uintmax_t(max_text_file_size) + 1);
  EXPECT_EQ(read_text_file(path), nullptr);
  EXPECT_EQ(shown_error.last_error_message,
            message("File is too large to type.\n%s\nCannot use it.", path));
}

// Code page translation comes before cleaning: é is two bytes, becomes the one byte 0x82, and
// having no key ends as a single '^'.
TEST_F(TextFileTest, TextModeAndCleaning) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"line ends", "one\r\ntwo\r\n", "one\ntwo\n"},
      {"lone CR has no key", "one\rtwo", "one^two"},
      {"tab and friends become spaces", "a\tb\vc\bd\fe\af", "a b c d e f"},
      {"Ctrl-Z ends the data", "typed\x1a not typed", "typed"},
      {"no key", "50% off {now}", "50^ off ^now^"},
      {"paragraph mark stays", "end.\x14next", "end.\x14next"},
      {"typographic quotes", "\xE2\x80\x9CHi,\xE2\x80\x9D \xE2\x80\x98you\xE2\x80\x99",
       "\"Hi,\" 'you'"},
      {"dashes and ellipsis", "a \xE2\x80\x93 b \xE2\x80\x94 c\xE2\x80\xA6", "a - b - c..."},
      {"no-break space", "one\xC2\xA0two", "one two"},
      {"byte-order mark", "\xEF\xBB\xBFstart", "start"},
      {"letters without a key",
       "caf\xC3\xA9 \xE2\x82\xAC"
       "5",
       "caf^ ^5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_back(c.bytes), c.text);
  }
}

TEST_F(TextFileTest, UtfEightBecomesCodePage437) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"caf\xC3\xA9", "caf\x82"},  // é
      {"\xE2\x94\x80", "\xC4"},    // ─
      {"\xC2\xB6", "\x14"},        // ¶, the paragraph mark
      {"\xE2\x82\xAC", "^"},       // € is not in code page 437
      {"\x82\xC4", "\x82\xC4"},    // code page 437 bytes that are not UTF-8
      {"\xE2\x80", "\xE2\x80"},    // a cut sequence
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    s.resize(text_mode_translate(s.data(), s.size()));
    EXPECT_EQ(s, c.out);
  }
  // An empty file read into an empty buffer has no data address at all.
  EXPECT_EQ(text_mode_translate(nullptr, 0), 0u);
}

TEST_F(TextFileTest, LineFeedsAreKeptAndTheTypableCharactersLeftAsTheyAre) {
  EXPECT_EQ(read_back("one\ntwo\n"), "one\ntwo\n");
  EXPECT_STREQ(drill_chars.typable_chars, keys);
}

// The keyboard here has no "@": the separators still divide the file, and the texts are
// cleaned.
TEST_F(TextFileTest, SplitsIntoCleanedTexts) {
  EXPECT_EQ(read_back("heading {x}\n@TEXT@\none {two}\n@TEXT@\nthree\n"), "heading {x}\n");
  ASSERT_EQ(exercise_texts.text_count, 2);
  EXPECT_STREQ(exercise_texts.text_table[0].text, "one ^two^\n");
  EXPECT_STREQ(exercise_texts.text_table[1].text, "three\n");
}

TEST_F(TextFileTest, FailedReadKeepsTheTextsBefore) {
  ASSERT_NE(read_back("heading\n@TEXT@\nfirst\n@TEXT@\nsecond\n"), "");
  ASSERT_EQ(exercise_texts.text_count, 2);
  EXPECT_EQ(read_text_file(write("bad.typ", "abc")), nullptr);
  EXPECT_EQ(exercise_texts.text_count, 2);
  EXPECT_STREQ(exercise_texts.text_table[0].text, "first\n");
  EXPECT_STREQ(exercise_texts.text_table[1].text, "second\n");
}

TEST(SplitTexts, HeadingAndTwoTexts) {
  char buffer[] = "A heading\n@TEXT@\none two.\n@TEXT@\nthree\n";
  exercise_texts.texts_taken = 5;
  EXPECT_EQ(split_texts(buffer), 2);
  EXPECT_EQ(exercise_texts.text_count, 2);
  EXPECT_EQ(exercise_texts.texts_taken, 0);
  EXPECT_STREQ(exercise_texts.text_table[0].text, "one two.\n");
  EXPECT_STREQ(exercise_texts.text_table[1].text, "three\n");
  EXPECT_EQ(exercise_texts.text_table[0].taken, 0);
}

TEST(SplitTexts, WithoutSeparatorTheWholeBufferIsOneText) {
  char buffer[] = "just one text\n";
  EXPECT_EQ(split_texts(buffer), 1);
  EXPECT_EQ(exercise_texts.text_table[0].text, buffer);
}

TEST(SplitTexts, SixtyFifthSeparatorEndsTheLast) {
  std::string file;
  for (int i = 0; i < 70; ++i) file += "@TEXT@" + std::to_string(i) + "\n";
  EXPECT_EQ(split_texts(file.data()), 64);
  EXPECT_STREQ(exercise_texts.text_table[0].text, "0\n");
  EXPECT_STREQ(exercise_texts.text_table[63].text, "63\n");
}

TEST(CleanText, OnlyTheAllowedAndTheParagraphMarkStay) {
  char text[] = "ab\tc\x14z\n";
  // The list has neither space nor line feed. The tab still becomes a space, while 'z' and the
  // line feed become '^'.
  clean_text(text, "abc");
  EXPECT_STREQ(text, "ab c\x14^^");
}

}  // namespace
