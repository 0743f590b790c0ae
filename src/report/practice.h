// Practice made from the key record: an exercise file, in the form of the program's own
// exercise files, whose texts are real words rich in the letters the learner misses or is
// slow at, in the keys typed for them instead, and in the pairs of letters where the misses
// come.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "report/key_table.h"

// The characters a practice may use, as code page 437 codes: those its keyboard types. By
// default the printable ASCII characters, with the letters a-z; a keyboard with its own
// letters adds them (ä, é, ñ, ß...).
struct practice_alphabet {
  std::bitset<256> typed;
  practice_alphabet();
};
// The alphabet of a keyboard that types the characters `codes` (code page 437).
practice_alphabet alphabet_of_keys(const std::string& codes);

// Where the words of a practice in `language` (a layout's texts folder: "de", "fr"...; empty
// for English) come from: the system's word list of that language, and the folder of the
// program's exercises in it (`program_dir` itself for English or a language without one).
std::string system_word_list(const std::string& language);
std::string exercise_dir(const std::string& program_dir, const std::string& language);

// A key the practice aims at, with its figures from the key record. Characters are code
// page 437 codes.
struct weak_letter {
  // a small letter, its capital counting with it; a capital typed without Shift (as its
  // small letter); a digit or a symbol
  char letter = 0;
  int asked = 0, missed = 0;
  int right_ms = 0;   // the mean time of the right key, 0 when none is timed
  double score = 0;   // higher: weaker
  bool weak = false;  // missed, or much slower than the other letters
  std::vector<std::pair<char, int>> instead;  // the letters typed instead, most often first
};

struct practice_plan {
  std::vector<weak_letter> weakest;  // the letters aimed at, weakest first
  std::vector<std::string> pairs;    // the hard pairs aimed at ("en"), hardest first
  std::vector<std::string> texts;    // each text's lines, ended by line feeds
  int warm_texts = 0;                // of them, the texts that keep every key warm
};

inline constexpr int practice_texts = 12;
inline constexpr int practice_line_width = 60;  // fits the narrower exercise window
inline constexpr int practice_lines = 2;

// Keys the key record asks for, weakest first (every key asked for at least once): every
// key missed before every key that was not, by the share missed, then by slowness. A key
// counts as weak when it was missed, or when its right key takes half as long again as the
// right keys of all keys do.
std::vector<weak_letter> rank_letters(const key_record_read& record,
                                      const practice_alphabet& alphabet = {});

// The keys missed well above the rest, most missed first: at least three misses, and a
// share missed at least twice that of all keys and at least one in ten. Empty when none.
std::vector<weak_letter> keys_missed_most(const key_record_read& record,
                                          const practice_alphabet& alphabet = {});

// The words to build texts from: the lower-case words of `word_list` (one a line in UTF-8,
// or in ISO 8859-1 where a line is not UTF-8, as the system's word lists have them) when it can be
// read, else the words of the program's exercise files ks*.typ in `texts_dir`; those are also the
// common words, which the texts prefer. Only words of the alphabet's letters; each list sorted and
// without repeats, in code page 437.
struct word_stock {
  std::vector<std::string> words, common;
  practice_alphabet alphabet;
};
word_stock practice_words(const std::string& word_list, const std::string& texts_dir,
                          const practice_alphabet& alphabet = {});

// The texts of the practice. The same record, words and seed give the same texts.
practice_plan plan_practice(const key_record_read& record, const word_stock& words, uint32_t seed);

// What the practice aims at, in the order of its ranking: "the keys you miss most (e, n)
// and the slowest (t)", or only one of the two parts. UTF-8.
std::string practice_aim(const practice_plan& plan);

// The exercise file of a plan, in UTF-8: the remark lines (naming `made_by`, the command
// that made it), then each text after an "@TEXT@" line.
std::string practice_file_text(const practice_plan& plan, uint32_t seed,
                               const std::string& made_by = "keystrelle-report --practice");

// A seed that follows the record: the same record gives the same practice.
uint32_t record_seed(const key_record_read& record);

// How a practice file begins: the mark by which the tool knows a file it may replace.
inline constexpr const char* practice_first_words = "Keystrelle practice file:";
bool is_practice_file(const std::string& head);

// Writes `text` to `path` whole or not at all, through a synced temporary renamed over it;
// a file there must be a practice file (see write_own_output). Empty when written, else why
// not.
std::string write_file_whole(const std::string& path, const std::string& text);
