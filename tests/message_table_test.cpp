// The message table: its scrambling, the file name hidden in the keyboard layout, loading,
// and the builder's refusal of a faulty source.
#include "datafiles/message_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "keyboard/layout.h"
#include "message_offsets.h"
#include "services/error_box.h"
#include "services/shown_path.h"
#include "state/program_paths.h"
#include "state/reset.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the table's bytes exactly as stored. A file that cannot be opened gives an
// empty string, so its absence shows in the caller's checks and not here.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Hides `name` in the layout's field as the layout builder does: at positions 3, 6, 9, ...
// with non-zero filler between and a zero after it.
void hide_table_name(const std::string& name) {
  char* field = keyboard_layout.table_name_field;
  // Zeroing the whole field first removes a longer name left by an earlier call and supplies the
  // zero that ends this one.
  std::memset(field, 0, table_name_size);
  for (size_t i = 0; i < name.size(); ++i) {
    // Character i goes to 3 * (i + 1): for "ks.msg" the 'k' lands at 3, the 's' at 6 and the
    // closing 'g' at 18.
    field[3 * (i + 1)] = name[i];
    field[3 * (i + 1) - 2] = char(0xB1);  // filler
    field[3 * (i + 1) - 1] = char(0xB2);
  }
}

TEST(Scramble, UnscrambleExchangesCombinesAndReverses) {
  constexpr uint8_t k = message_scramble_key;
  // The odd length shows where each step stops: the last byte has no partner to exchange with and
  // takes no part in the other steps, so 5 comes through unchanged, while the 3 that moves to
  // index 3 is combined with the key but not reversed.
  uint8_t t[5] = {1, 2, 3, 4, 5};
  unscramble_table(t, 5);
  // Pairs exchanged (2 1 4 3 5), bytes 0 to 3 combined, bytes 0 to 2 reversed.
  const uint8_t expected[5] = {uint8_t(4 ^ k), uint8_t(1 ^ k), uint8_t(2 ^ k), uint8_t(3 ^ k), 5};
  EXPECT_EQ(std::vector<uint8_t>(t, t + 5), std::vector<uint8_t>(expected, expected + 5));
}

TEST(Scramble, RoundTrip) {
  // The fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(8), size_t(11), size_t(12014)}) {
    std::vector<uint8_t> table(n);
    for (auto& b : table) b = uint8_t(random());
    std::vector<uint8_t> stored = table;
    scramble_table(stored.data(), n);
    // A visible change is asked for only from three bytes up; for one and two bytes just the round
    // trip is checked.
    if (n > 2) {
      EXPECT_NE(stored, table);
    }
    unscramble_table(stored.data(), n);
    EXPECT_EQ(stored, table) << n << " bytes";
  }
}

TEST(MessageTablePath, EveryThirdCharacterOfTheField) {
  paths.program_dir = "/opt/ks/";
  hide_table_name("ks.msg");
  EXPECT_EQ(message_table_path(keyboard_layout), "/opt/ks/ks.msg");
  keyboard_layout.table_name_field[5] = '\0';  // a zero in the filler ends the name
  EXPECT_EQ(message_table_path(keyboard_layout), "/opt/ks/k");
  hide_table_name("abcdefghijk");  // eleven characters fill the field
  EXPECT_EQ(message_table_path(keyboard_layout), "/opt/ks/abcdefghijk");
}

class LoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    char pattern[] = "/tmp/ks_table_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    saved_dir = paths.program_dir;
    paths.program_dir = dir + "/";
    shown_error.last_error_message.clear();
  }
  void TearDown() override {
    paths.program_dir = saved_dir;
    fs::remove_all(dir);
  }
  std::string dir, saved_dir;
};

TEST_F(LoadTest, LoadsTheBuiltTableAndWipesTheName) {
  std::string name = slurp(KS_SOURCE_DIR "/data/messages/table_name.txt");
  name = name.substr(0, name.find_first_of("\r\n"));
  fs::copy_file(KS_SHARE_DIR "/" + name, dir + "/" + name);
  hide_table_name(name);
  ASSERT_EQ(load_layout_message_table(), 0) << shown_error.last_error_message;
  EXPECT_STREQ(msg(9717), "guide.txt");      // the document printed at the closing text
  EXPECT_EQ(messages::document_name, 9717);  // the names of the built header
  EXPECT_STREQ(msg(messages::exit_question), "Do you really want to leave Keystrelle?");
  for (int i = 0; i < table_name_size; ++i) EXPECT_EQ(keyboard_layout.table_name_field[i], 0);
}

TEST_F(LoadTest, MissingOrShortFilesAreReportedAndChangeNothing) {
  message_table[100] = 'Q';
  hide_table_name("ks.msg");
  EXPECT_EQ(load_layout_message_table(), 3);
  EXPECT_EQ(shown_error.last_error_message,
            "Path not found for READ,\nUnable to open\n  " + dir + "/ks.msg");
  std::ofstream(dir + "/ks.msg", std::ios::binary) << std::string(6000, 'x');
  EXPECT_EQ(load_layout_message_table(), 3);
  EXPECT_EQ(shown_error.last_error_message, "File is too short to use.\n " + dir + "/ks.msg");
  EXPECT_EQ(message_table[100], 'Q');
  EXPECT_EQ(keyboard_layout.table_name_field[3], 'k');  // wiped only after a load
}

// The texts are printf formats: a table whose conversions take other arguments than the
// program passes is refused, and nothing of it is used.
TEST_F(LoadTest, ATextWhoseConversionsDifferIsRefused) {
  std::string name = slurp(KS_SOURCE_DIR "/data/messages/table_name.txt");
  name = name.substr(0, name.find_first_of("\r\n"));
  std::string shipped = slurp(KS_SHARE_DIR "/" + name);
  std::vector<uint8_t> plain(shipped.begin(), shipped.end());
  unscramble_table(plain.data(), plain.size());
  // The first text that takes a number, the first that takes a text, the first plain one.
  auto first = [](char kind) {
    for (const messages::text_conversions& t : messages::text_formats)
      if (kind ? std::strchr(t.kinds, kind) != nullptr : !*t.kinds) return t.offset;
    return -1;
  };
  struct Case {
    int offset;
    const char *from, *to;
  } cases[] = {{first('i'), "%d", "%s"}, {first('s'), "%s", "%d"}, {first(0), "", "%s"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    ASSERT_GE(c.offset, 0);
    std::vector<uint8_t> t = plain;
    char* text = reinterpret_cast<char*>(t.data()) + c.offset;
    if (*c.from) {
      char* at = std::strstr(text, c.from);
      ASSERT_NE(at, nullptr) << text;
      at[1] = c.to[1];
    } else {
      ASSERT_GE(std::strlen(text), 2u);
      std::memcpy(text, c.to, 2);
    }
    scramble_table(t.data(), t.size());
    std::ofstream(dir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(t.data()), std::streamsize(t.size()));
    hide_table_name(name);
    message_table[100] = 'Q';
    EXPECT_EQ(load_layout_message_table(), 3);
    EXPECT_EQ(shown_error.last_error_message, "Message table is damaged\nat its text " +
                                                  std::to_string(c.offset) + ":\n  " +
                                                  shown_path(dir + "/" + name));
    EXPECT_EQ(message_table[100], 'Q');
  }
}

// Runs the builder on a source (and a topic list, when given) in a fresh folder.
class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ks_build_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  // `mode` "--offsets " writes the header of named offsets to out.msg in place of the table.
  int build(const std::string& source, const std::string& topics = "",
            const std::string& mode = "") {
    std::ofstream(dir + "/messages.txt") << source;
    // The builder is given the path of topics.txt in every call, but the file exists only when a
    // test supplies topics; a source without a topics entry builds without it.
    if (!topics.empty()) std::ofstream(dir + "/topics.txt") << topics;
    std::string command = std::string(KS_BUILD_MESSAGES) + " " + mode + dir + "/messages.txt " +
                          dir + "/topics.txt " + dir + "/out.msg 2>" + dir + "/errors.txt";
    int status = std::system(command.c_str());
    errors = slurp(dir + "/errors.txt");
    // std::system returns a wait status, not the exit code. A builder ended by a signal gives -1,
    // which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<uint8_t> table() {
    std::string bytes = slurp(dir + "/out.msg");
    std::vector<uint8_t> t(bytes.begin(), bytes.end());
    // Undoes the scrambling in place, so the tests can index the result by the offsets written in
    // the source.
    unscramble_table(t.data(), t.size());
    return t;
  }
  std::string dir, errors;
};

// The sizes count the closing zero: "abcdef" at 0 takes 7 bytes and so passes the entry at 4, and
// it does not fit a record of 6 either. For placed text the column counts: 3 characters from
// column 3 end at 6, past a width of 5.
TEST_F(BuilderTest, RefusesFaultySources) {
  struct Case {
    const char* name;
    std::string source, topics, error;
  } cases[] = {
      {"text runs into the next", "@0 text\n\"abcdef\"\n@4 text\n\"x\"\n", "",
       "runs into the entry at 4"},
      {"text runs past the end", "@12010 text\n\"abcdefgh\"\n", "",
       "runs into the end of the table"},
      {"wrong conversion", "@0 text fmt=%d\n\"%s left\"\n", "",
       "the conversions are %s but the caller passes %d"},
      {"missing conversion", "@0 text fmt=%s%d\n\"%s\"\n", "",
       "the conversions are %s but the caller passes %s%d"},
      {"added conversion", "@0 text fmt=%d\n\"%d of %d\"\n", "",
       "the conversions are %d%d but the caller passes %d"},
      {"percent in a plain text", "@0 text\n\"100%\"\n", "", "without fmt="},
      {"star width", "@0 text fmt=%d\n\"%*d\"\n", "", "not one the callers fill"},
      {"too wide", "@0 text width=4\n\"abcde\"\n", "", "wider than 4"},
      {"line too long for its record", "@0 lines 6\n\"abcdef\"\n", "", "does not fit a record"},
      {"empty line ends a block", "@0 lines 6\n\"a\"\n\"\"\n\"b\"\n", "", "would end the block"},
      {"too many rows", "@0 lines 6 rows=1\n\"a\"\n\"b\"\n", "", "the window shows 1"},
      {"table count", "@0 table 4 count=3\n\"a\"\n", "", "exactly that many"},
      {"placed without column", "@0 placed 10\n1 \"x\"\n", "", "expected: ROW COLUMN"},
      {"placed past the window", "@0 placed 10 width=5\n0 3 \"abc\"\n", "", "past column 5"},
      {"unknown escape", "@0 text\n\"\\q\"\n", "", "unknown escape"},
      {"character outside code page 437", "@0 text\n\"\xE2\x82\xAC\"\n", "", "U+20AC"},
      {"topics with a gap", "@0 topics\nheading 0 \"Topics\"\nrule 1 \"--\"\n",
       "1\tOne\n3\tThree\n", "must follow one another"},
      {"topics title too long", "@0 topics\nheading 0 \"Topics\"\nrule 1 \"--\"\n",
       "1\tA title much longer than the label holds\n", "longer than 27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder and build writes the list only when it has one, so a list from an
    // earlier case would otherwise still be read.
    fs::remove(dir + "/topics.txt");
    EXPECT_EQ(build(c.source, c.topics), 1);
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    // A refused source must leave no output at all, not even a partial table.
    EXPECT_FALSE(fs::exists(dir + "/out.msg"));
  }
}

TEST_F(BuilderTest, WritesTheScrambledTable) {
  ASSERT_EQ(
      build("# a comment\n@0 text fmt=%d\n\"%3d keys\\n\"\n@20 lines 4\n\"ab\"\n\"\xE2\x94\x80\"\n"
            "@40 placed 8\n3 5 \"hi\"\n"),
      0)
      << errors;
  std::vector<uint8_t> t = table();
  // The table comes out at its full size although this source fills only a few dozen bytes of it.
  ASSERT_EQ(t.size(), size_t(message_table_size));
  EXPECT_STREQ(reinterpret_cast<const char*>(&t[0]), "%3d keys\n");
  EXPECT_STREQ(reinterpret_cast<const char*>(&t[20]), "ab");
  // Records of 4 bytes from offset 20 put the second line at 24 and the ending record at 28. The
  // three UTF-8 bytes of the source character become one byte here.
  EXPECT_EQ(t[24], 0xC4);  // the box character in code page 437
  EXPECT_EQ(t[28], 0);     // the record that ends the block
  EXPECT_EQ(t[40], 3);     // row, column, text, then the end row 99
  EXPECT_EQ(t[42], 5);
  EXPECT_STREQ(reinterpret_cast<const char*>(&t[44]), "hi");
  // A placed row takes two bytes for the row, two for the column and then its text: with 8 bytes
  // of text the next row would start at 52, but 8 is the whole row, so it starts at 40 + 8 = 48.
  EXPECT_EQ(t[48], 99);
}

TEST_F(BuilderTest, RefusesFaultyNames) {
  struct Case {
    const char* name;
    std::string source, mode, error;
  } cases[] = {
      {"upper case", "@0 text name=Done\n\"a\"\n", "", "lower-case letters"},
      {"leading digit", "@0 text name=1st\n\"a\"\n", "", "lower-case letters"},
      {"not an identifier", "@0 text name=a-b\n\"a\"\n", "", "lower-case letters"},
      {"used twice", "@0 text name=same\n\"a\"\n@4 text name=same\n\"b\"\n", "",
       "the name same is already used at line 1"},
      {"missing for the header", "@0 text name=one\n\"a\"\n@4 text\n\"b\"\n", "--offsets ",
       "the entry at 4 needs a name="},
      {"faulty entry for the header", "@0 text name=one\n\"abcdef\"\n@4 text name=two\n\"b\"\n",
       "--offsets ", "runs into the entry at 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Naming faults are refused in the plain table build too, while a missing name matters only
    // with --offsets, since tables build from unnamed entries elsewhere in these tests.
    EXPECT_EQ(build(c.source, "", c.mode), 1);
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir + "/out.msg"));
  }
}

TEST_F(BuilderTest, WritesTheNamedOffsetsInOffsetOrder) {
  ASSERT_EQ(
      build("@40 text name=later\n\"b\"\n@0x10 lines 4 name=block\n\"ab\"\n", "", "--offsets "), 0)
      << errors;
  std::string header = slurp(dir + "/out.msg");
  size_t block = header.find("inline constexpr int block = 16;\n");
  size_t later = header.find("inline constexpr int later = 40;\n");
  EXPECT_NE(header.find("namespace messages {"), std::string::npos) << header;
  // Both positions must be asserted before they are compared: npos is the largest size_t, so a
  // missing "later" would let the order check pass.
  ASSERT_NE(block, std::string::npos) << header;
  ASSERT_NE(later, std::string::npos) << header;
  EXPECT_LT(block, later);
}

// Entry k carries help file number k - 1, so the program finds a topic's title at
// 56 + 36 * number and starts the menu on entry number + 1.
TEST_F(BuilderTest, TopicEntriesFollowTheirNumbers) {
  ASSERT_EQ(build("@0 topics column=1 first_row=2\nheading 0 \"Topics\"\nrule 1 \"--\"\n",
                  "# help files\n1\tAlpha\n2\tBeta\n3\tGamma\n"),
            0)
      << errors;
  std::vector<uint8_t> t = table();
  // Reads a signed 16-bit number stored low byte first.
  auto word = [&](int at) { return int16_t(t[size_t(at)] | t[size_t(at) + 1] << 8); };
  EXPECT_EQ(word(10), 2);  // first entry that can be highlighted
  EXPECT_EQ(word(12), 4);  // last
  for (int v = 1; v <= 3; ++v) {
    // Entries of 36 bytes start at 14. The heading is entry 0 and the rule entry 1, so topic v is
    // entry v + 1; topic 1 starts at 14 + 72 = 86.
    int entry = 14 + 36 * (v + 1);
    EXPECT_EQ(word(entry), 2 + v - 1);  // row
    EXPECT_EQ(word(entry + 34), v);     // help file number
  }
  // The title starts 6 bytes into its entry: topic 2 is entry 3 at 14 + 108 = 122, and 122 + 6 =
  // 128 = 56 + 36 * 2.
  EXPECT_STREQ(reinterpret_cast<const char*>(&t[56 + 36 * 2]), "Beta");
  EXPECT_EQ(word(14 + 36 * 5), 99);  // the end entry
}

}  // namespace
