// keystrelle-report --practice: the weak letters and hard pairs it reads from the key record,
// the exercise file it writes (whole, the same for the same seed, lines that fit the
// exercise window, words from the word list or else from the program's exercises), what it
// tells the user, and its statuses when there is nothing to practise from or nowhere to write.
#include "report/practice.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "read_text.h"
#include "report/key_table.h"
#include "stats/history_file.h"

namespace {

namespace fs = std::filesystem;

// One run: e missed four times (r typed for it, once as a capital), n twice (m), t right but
// slow, a and h right; the first key has no time.
std::string planted_record() {
  std::string csv = "date,time,selection,expected,typed,ms\n";
  auto key = [&](const char* expected, const char* typed, int ms) {
    csv += std::string("2026-03-05,14:02:31,15,") + expected + "," + typed + "," +
           std::to_string(ms) + "\n";
  };
  key("t", "t", 0);
  for (int i = 0; i < 6; ++i) {
    key("h", "h", 150);
    const char* e = i == 5 ? "E" : "e";
    key(e, i < 3 ? "r" : i == 3 ? "R" : e, 200);
    key("n", i < 2 ? "m" : "n", 180);
    key("a", "a", 160);
    key("t", "t", 420);
    key("Space", "Space", 120);
  }
  return csv;
}

constexpr const char* small_word_list =
    "the\nthen\nhen\nten\nteen\nseen\nnet\nrent\nmen\nmean\nenter\nrenew\nneed\nhere\n"
    "free\ntree\ncat\ndog\nbox\nfix\nquiz\njump\ncup\nlog\nwax\nvow\nyak\nbig\nsky\nfog\n"
    "Paris\nit's\nzzz\n";

class Practice : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-practice-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::ofstream(dir_ / "words") << small_word_list;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write_record(const std::string& csv) {
    std::ofstream(dir_ / "KEYSTATS.CSV", std::ios::binary) << csv;
  }
  // The built command with data_dir = the test folder and the word list `words`.
  int report(const std::string& args, const std::string& words = "words") {
    std::string command = "cd '" + dir_.string() + "' && env KSSPEC='" + dir_.string() +
                          "' KEYSTRELLE_WORDS='" + words + "' " KS_BIN_DIR "/keystrelle-report " +
                          args + " >stdout 2>stderr </dev/null";
    int status = std::system(command.c_str());
    out_ = read_text(dir_ / "stdout");
    err_ = read_text(dir_ / "stderr");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The texts of an exercise file, each its lines.
  static std::vector<std::vector<std::string>> texts_of(const std::string& file) {
    std::vector<std::vector<std::string>> texts;
    std::istringstream in(file);
    std::string line;
    bool remark = true;
    while (std::getline(in, line)) {
      if (line == "@TEXT@") {
        remark = false;
        texts.emplace_back();
      } else if (!remark) {
        texts.back().push_back(line);
      }
    }
    return texts;
  }
  fs::path dir_;
  std::string out_, err_;
};

TEST_F(Practice, WeakLettersAndHardPairsComeFromTheRecord) {
  write_record(planted_record());
  key_record_read k = read_key_record((dir_ / "KEYSTATS.CSV").string());
  ASSERT_TRUE(k.opened);
  EXPECT_EQ(k.keys.at("t").right_ms, 6 * 420);  // the first key's 0 is no time
  EXPECT_EQ(k.keys.at("t").right_timed, 6);
  EXPECT_EQ(k.pairs.at("h\te").asked, 5);  // capital E is a key of its own here
  EXPECT_EQ(k.pairs.at("h\te").missed, 4);

  std::vector<weak_letter> ranked = rank_letters(k);
  ASSERT_GE(ranked.size(), 4u);
  EXPECT_EQ(ranked[0].letter, 'e');
  EXPECT_EQ(ranked[0].asked, 6);
  EXPECT_EQ(ranked[0].missed, 4);
  EXPECT_EQ(ranked[0].instead, (std::vector<std::pair<char, int>>{{'r', 4}}));
  EXPECT_EQ(ranked[1].letter, 'n');
  EXPECT_EQ(ranked[2].letter, 't');  // slow, not missed
  EXPECT_TRUE(ranked[2].weak);
  EXPECT_EQ(ranked[2].right_ms, 420);
  EXPECT_FALSE(ranked[3].weak);
}

TEST_F(Practice, CapitalsWithoutShiftDigitsAndSymbolsAreDrilledAsTyped) {
  // E typed as e three times of four, ; as l three of four, 4 as 5 two of four; a and s
  // always right.
  std::string csv = "date,time,selection,expected,typed,ms\n";
  auto key = [&](const char* expected, const char* typed) {
    csv += std::string("2026-03-05,14:02:31,15,") + expected + "," + typed + ",200\n";
  };
  for (int i = 0; i < 4; ++i) {
    key("E", i < 3 ? "e" : "E");
    key(";", i < 3 ? "l" : ";");
    key("4", i < 2 ? "5" : "4");
    key("a", "a");
    key("s", "s");
  }
  write_record(csv);
  key_record_read k = read_key_record((dir_ / "KEYSTATS.CSV").string());
  std::vector<weak_letter> ranked = rank_letters(k);
  ASSERT_GE(ranked.size(), 5u);
  const struct {
    char key;
    int missed;
  } expected[] = {{';', 3}, {'E', 3}, {'4', 2}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ranked[i].letter, expected[i].key) << i;
    EXPECT_EQ(ranked[i].missed, expected[i].missed) << i;
  }
  // The letter e itself was typed right whenever Shift was held.
  for (const weak_letter& w : ranked) {
    if (w.letter == 'e') {
      EXPECT_EQ(w.missed, 0);
    }
  }

  practice_plan plan = plan_practice(k, practice_words((dir_ / "words").string(), KS_SHARE_DIR), 7);
  EXPECT_EQ(practice_aim(plan), "the keys you miss most (;, E, 4)");
  std::set<char> drilled;
  const auto texts = texts_of(practice_file_text(plan, 7));
  for (size_t t = 0; t < texts.size(); ++t) {
    if ((t + 1) % 4 == 0) continue;  // the texts that keep the other keys warm
    for (const std::string& line : texts[t]) {
      std::istringstream words(line);
      for (std::string w; words >> w;) {
        bool holds = w.back() == ';' || w[0] == 'E' ||
                     (w.find('4') != std::string::npos &&
                      w.find_first_not_of("0123456789") == std::string::npos);
        EXPECT_TRUE(holds) << w;
        drilled.insert(w.back() == ';' ? ';' : w[0] == 'E' ? 'E' : '4');
      }
    }
  }
  EXPECT_EQ(drilled, (std::set<char>{';', 'E', '4'}));
}

TEST_F(Practice, TheFileDrillsTheWeakLettersInWholeLinesAndSaysWhatToType) {
  write_record(planted_record());
  ASSERT_EQ(report("--practice --seed 7"), 0) << err_;
  const std::string file = read_text(dir_ / "PRACTICE.TXT");
  EXPECT_EQ(file.substr(0, file.find("@TEXT@")),
            "Keystrelle practice file: the keys you miss most (e, n) and the slowest (t), made by\n"
            "keystrelle-report --practice from your key record, seed 7.\n"
            "Everything above the first separator is a remark and is never typed.\n");
  const auto texts = texts_of(file);
  ASSERT_EQ(texts.size(), size_t(practice_texts));
  const std::set<std::string> list = {
      "the",   "then",  "hen",  "ten",  "teen", "seen", "net", "rent", "men", "mean",
      "enter", "renew", "need", "here", "free", "tree", "cat", "dog",  "box", "fix",
      "quiz",  "jump",  "cup",  "log",  "wax",  "vow",  "yak", "big",  "sky", "fog"};
  size_t letters = 0, aimed = 0;
  for (size_t t = 0; t < texts.size(); ++t) {
    ASSERT_GE(texts[t].size(), 1u);
    ASSERT_LE(texts[t].size(), size_t(practice_lines));
    for (const std::string& line : texts[t]) {
      EXPECT_LE(line.size(), size_t(practice_line_width)) << line;
      std::istringstream words(line);
      for (std::string w; words >> w;) EXPECT_TRUE(list.count(w)) << w;
      if ((t + 1) % 4 == 0) continue;  // the texts that keep the other keys warm
      for (char c : line)
        if (c != ' ') ++letters, aimed += c == 'e' || c == 'n' || c == 't' || c == 'r' || c == 'm';
    }
  }
  EXPECT_GT(aimed * 2, letters);  // more than half the letters of the focus texts
  EXPECT_NE(out_.find("  e  missed 4 of 6 (67%), right key in 200 ms; typed instead: r 4\n"),
            std::string::npos)
      << out_;
  EXPECT_NE(out_.find("  hard pairs: he"), std::string::npos) << out_;
  const std::string name = fs::canonical(dir_ / "PRACTICE.TXT").string();
  EXPECT_NE(out_.find("\"Type YOUR Own Text...\" (F6), and type\nthis name:\n  " + name + "\n"),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("more than the 50"), std::string::npos);

  // The same seed gives the same file, another seed another; without a seed the record
  // chooses it.
  ASSERT_EQ(report("--practice again.txt --seed 7"), 0);
  EXPECT_EQ(read_text(dir_ / "again.txt"), file);
  ASSERT_EQ(report("--practice again.txt --seed 8"), 0);
  EXPECT_NE(read_text(dir_ / "again.txt"), file);
  ASSERT_EQ(report("--practice=one.txt"), 0);
  ASSERT_EQ(report("--practice two.txt"), 0);
  EXPECT_EQ(read_text(dir_ / "one.txt"), read_text(dir_ / "two.txt"));
}

TEST_F(Practice, WithoutAWordListTheProgramsExercisesGiveTheWords) {
  write_record(planted_record());
  ASSERT_EQ(report("--practice", "/no/such/list"), 0) << err_;
  std::string exercises;
  for (const auto& entry : fs::directory_iterator(KS_SHARE_DIR))
    if (entry.path().extension() == ".typ") exercises += read_text(entry.path()) + "\n";
  for (char& c : exercises) c = char(std::tolower(static_cast<unsigned char>(c)));
  int words = 0;
  for (const auto& text : texts_of(read_text(dir_ / "PRACTICE.TXT")))
    for (const std::string& line : text) {
      std::istringstream in(line);
      for (std::string w; in >> w; ++words) EXPECT_NE(exercises.find(w), std::string::npos) << w;
    }
  EXPECT_GT(words, 100);
}

// One German run: ä typed as a four times in six, ü as u three times in six; h, n, e right.
std::string german_record() {
  std::string csv = "date,time,selection,expected,typed,ms\n";
  auto key = [&](const char* expected, const char* typed, int ms) {
    csv += std::string("2026-03-05,14:02:31,15,") + expected + "," + typed + "," +
           std::to_string(ms) + "\n";
  };
  for (int i = 0; i < 6; ++i) {
    key("h", "h", 150);
    key("ä", i < 4 ? "a" : "ä", 220);
    key("n", "n", 160);
    key("ü", i < 3 ? "u" : "ü", 240);
    key("Space", "Space", 120);
  }
  return csv;
}

// UTF-8 in small letters: A-Z and the capitals of German's own letters.
std::string lower_utf8(std::string text) {
  for (const auto& [capital, small] : {std::pair{"Ä", "ä"}, {"Ö", "ö"}, {"Ü", "ü"}})
    for (size_t at; (at = text.find(capital)) != std::string::npos;) text.replace(at, 2, small);
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

size_t characters(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// On the German keyboard the practice aims at ä and ü, in German words from the word list
// that the keyboard can type (a line in ISO 8859-1 read as such), or from the German
// exercises when there is no list; its file is UTF-8. Without the keyboard the same record has no ä
// or ü to practise.
TEST_F(Practice, AGermanKeyboardDrillsItsOwnLettersInGermanWords) {
  write_record(german_record());
  std::ofstream(dir_ / "german") << "über\nmüde\nhände\nbär\nkäse\ngrün\ntür\nmädchen\nfähre\n"
                                    "süß\nmüssen\närger\nhülle\nhaus\nhund\nnest\nende\n"
                                    "Äpfel\nñandú\nœuvre\nfa\xC3\nk\xE4lte\n";
  const std::set<std::string> listed = {"über",  "müde",    "hände", "bär",  "käse",   "grün",
                                        "tür",   "mädchen", "fähre", "süß",  "müssen", "ärger",
                                        "hülle", "haus",    "hund",  "nest", "ende",   "kälte"};
  std::string exercises;
  for (const auto& entry : fs::directory_iterator(fs::path(KS_SHARE_DIR) / "de"))
    exercises += lower_utf8(read_text(entry.path())) + "\n";
  for (const char* words : {"german", "/no/such/list"}) {
    SCOPED_TRACE(words);
    ASSERT_EQ(report("--practice --layout de --seed 7", words), 0) << err_;
    EXPECT_NE(out_.find("Practice for the keys you miss most (ä, ü)"), std::string::npos) << out_;
    EXPECT_NE(out_.find("  ä  missed 4 of 6 (67%), right key in 220 ms; typed instead: a 4\n"),
              std::string::npos)
        << out_;
    const auto texts = texts_of(read_text(dir_ / "PRACTICE.TXT"));
    ASSERT_EQ(texts.size(), size_t(practice_texts));
    int words_seen = 0;
    std::set<std::string> seen;
    for (size_t t = 0; t < texts.size(); ++t)
      for (const std::string& line : texts[t]) {
        EXPECT_LE(characters(line), size_t(practice_line_width)) << line;
        std::istringstream in(line);
        for (std::string w; in >> w; ++words_seen) {
          seen.insert(w);
          if (words == std::string("german")) {
            EXPECT_TRUE(listed.count(w)) << w;
          } else {
            EXPECT_NE(exercises.find(w), std::string::npos) << w;
          }
          // Every word of a text that aims at a letter holds it.
          if ((t + 1) % 4 != 0) {
            EXPECT_TRUE(w.find("ä") != std::string::npos || w.find("ü") != std::string::npos) << w;
          }
        }
      }
    EXPECT_GT(words_seen, 100);
    if (words == std::string("german")) {
      EXPECT_TRUE(seen.count("kälte"));
    }
  }
  ASSERT_EQ(report("--practice us.txt", "german"), 0) << err_;
  const std::string us = read_text(dir_ / "us.txt");
  EXPECT_TRUE(std::all_of(us.begin(), us.end(), [](char c) { return c > 0; })) << us;
  EXPECT_EQ(report("--practice --layout nosuch", "german"), 2);
  EXPECT_NE(err_.find("cannot open the keyboard layout"), std::string::npos) << err_;
}

// The practice and the chart replace only a file the report tool wrote; whatever else the
// name is given to is left as it was, with a message and status 4.
TEST_F(Practice, OnlyAFileTheToolWroteIsReplaced) {
  write_record(planted_record());
  std::string record = read_text(dir_ / "KEYSTATS.CSV");
  history_data run{history_tag, 40, 38, 42,  97,       1,     300,        300,
                   310,         3,  60, 130, 20260105, 93000, history_end};
  std::ofstream(dir_ / "HISTORY.HST", std::ios::binary)
      .write(reinterpret_cast<const char*>(&run), sizeof run);
  std::ofstream(dir_ / "letter.txt") << "Dear Ann,";
  std::ofstream(dir_ / "letter.png") << "Dear Ann,";
  fs::create_symlink("letter.txt", dir_ / "link.txt");
  ASSERT_EQ(report("--practice old.txt"), 0) << err_;
  std::ofstream(dir_ / "locked.txt") << read_text(dir_ / "old.txt");
  fs::permissions(dir_ / "locked.txt", fs::perms::owner_read);
  struct Case {
    const char* args;
    int status;
    const char* said;
  } cases[] = {
      {"--practice KEYSTATS.CSV", 4, "not a file that keystrelle-report wrote"},
      {"--practice link.txt", 4, "not a file that keystrelle-report wrote"},
      {"--practice /dev/full", 4, "it is not a regular file"},
      {"--chart letter.png", 4, "not a file that keystrelle-report wrote"},
      {"--practice old.txt", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(report(c.args), c.status) << err_;
    EXPECT_NE(err_.find(c.said), std::string::npos) << err_;
  }
  // Root writes a read-only file whatever its mode: the tool then runs without that right.
  if (geteuid() != 0 || std::system("setpriv --help >/dev/null 2>&1") == 0) {
    std::string command = "cd '" + dir_.string() + "' && env KSSPEC=. KEYSTRELLE_WORDS=words " +
                          (geteuid() == 0 ? "setpriv --inh-caps=-dac_override "
                                            "--bounding-set=-dac_override "
                                          : "") +
                          KS_BIN_DIR "/keystrelle-report --practice locked.txt >/dev/null 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 4);
  }
  EXPECT_EQ(read_text(dir_ / "KEYSTATS.CSV"), record);
  EXPECT_EQ(read_text(dir_ / "letter.txt"), "Dear Ann,");
  EXPECT_EQ(read_text(dir_ / "letter.png"), "Dear Ann,");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(read_text(dir_ / "locked.txt"), read_text(dir_ / "old.txt"));
}

TEST_F(Practice, NothingToPractiseFromOrNowhereToWrite) {
  EXPECT_EQ(report("--practice"), 2);
  EXPECT_NE(err_.find("there is no key record yet"), std::string::npos) << err_;
  EXPECT_NE(err_.find("\"Save Typing Statistics\" on"), std::string::npos) << err_;
  write_record("date,time,selection,expected,typed,ms\n2026-03-05,14:02:31,1,Space,Space,0\n");
  EXPECT_EQ(report("--practice"), 2);
  EXPECT_NE(err_.find("holds no letter typed yet"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(dir_ / "PRACTICE.TXT"));
  EXPECT_EQ(report("--seed 3"), 1);
  EXPECT_EQ(report("--practice --seed x"), 1);

  // A damaged line is named and left out; the practice is still written.
  write_record(planted_record() + "2026-03-05,14:02:31,15,e\n");
  EXPECT_EQ(report("--practice"), 3);
  EXPECT_NE(err_.find("does not have the 6 fields"), std::string::npos) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "PRACTICE.TXT"));

  // A file that cannot be put in place leaves what was there, and no half-written file.
  write_record(planted_record());
  fs::create_directory(dir_ / "taken");
  std::ofstream(dir_ / "taken" / "keep") << "mine";
  EXPECT_EQ(report("--practice taken"), 4);
  EXPECT_NE(err_.find("will not replace taken: it is a folder"), std::string::npos) << err_;
  EXPECT_EQ(read_text(dir_ / "taken" / "keep"), "mine");
  EXPECT_EQ(report("--practice no-such-folder/p.txt"), 4);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".txt."), std::string::npos);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().rfind("taken.", 0), std::string::npos);

  // A name longer than the file-name editor takes is said to be so.
  const std::string deep = "a-folder-with-a-rather-long-name-for-the-editor";
  fs::create_directory(dir_ / deep);
  ASSERT_EQ(report("--practice " + deep + "/p.txt"), 0);
  EXPECT_NE(out_.find("more than the 50 the file-name editor takes"), std::string::npos) << out_;
}

}  // namespace
