// Choosing the weak letters, the words that drill them, and writing the practice file.
#include "report/practice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/regular_open.h"
#include "report/report_files.h"

namespace {

constexpr double slow_share = 0.5;  // a right key this much slower than the mean is weak
constexpr size_t weakest_aimed = 3, partners_aimed = 2, pairs_aimed = 4;
constexpr size_t candidates_kept = 150;  // the best words for a letter, picked from at random
constexpr size_t shortest_word = 2, longest_word = 12;
// Of the twelve texts, those that keep every key warm stand 4th, 8th and 12th.
constexpr int warm_every = 4;
constexpr size_t warm_words_least = 100;  // fewer everyday words: the warm texts take any

// The small letters of code page 437 above 127 that a keyboard may type: ü é â ä à å ç ê ë
// è ï î ì æ ô ö ò û ù ÿ á í ó ú ñ ß.
constexpr std::string_view high_small_letters =
    "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x91\x93\x94\x95\x96\x97\x98"
    "\xA0\xA1\xA2\xA3\xA4\xE1";
// The vowels a word needs one of: a e i o u y and their accented forms.
constexpr std::string_view vowels =
    "aeiouy\x81\x82\x83\x84\x85\x86\x88\x89\x8A\x8B\x8C\x8D\x91\x93\x94\x95\x96\x97\x98"
    "\xA0\xA1\xA2\xA3";

uint8_t code(char c) {
  return static_cast<uint8_t>(c);
}

// A small letter of the alphabet: a-z, or one of the keyboard's own.
bool is_lower(char c, const practice_alphabet& a) {
  if (c >= 'a' && c <= 'z') return true;
  return code(c) >= 128 && a.typed[code(c)] && high_small_letters.find(c) != std::string::npos;
}

// The small letter of a letter or of its capital; 0 for any other character.
char small_of(char c, const practice_alphabet& a) {
  if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
  if (is_lower(c, a)) return c;
  if (code(c) >= 128)
    for (char s : high_small_letters)
      if (cp437_capital(code(s)) == code(c) && is_lower(s, a)) return s;
  return 0;
}

// The code page 437 character at `i` of UTF-8 `text`, moving `i` past it; -1 for a byte
// that starts no character or one that code page 437 lacks.
int next_character(const std::string& text, size_t& i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char first = b(i++);
  if (first < 0x80) return first;
  size_t len = (first & 0xE0) == 0xC0   ? 1
               : (first & 0xF0) == 0xE0 ? 2
               : (first & 0xF8) == 0xF0 ? 3
                                        : 0;
  if (len == 0 || i + len > text.size()) return -1;
  char32_t cp = first & (0x3F >> len);
  for (size_t k = 0; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (b(i + k) & 0x3F);
  }
  i += len;
  return unicode_to_cp437(cp);
}

// `utf8` in code page 437; false when it holds a character code page 437 lacks.
bool to_cp437(const std::string& utf8, std::string& out) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    int c = next_character(utf8, i);
    if (c < 0) return false;
    out += char(c);
  }
  return true;
}

// `latin1` in code page 437: a line of a word list that is not UTF-8 (Debian's Swedish list
// is ISO 8859-1); false when it holds a character code page 437 lacks.
bool latin1_to_cp437(const std::string& latin1, std::string& out) {
  out.clear();
  for (char c : latin1) {
    int ch = unicode_to_cp437(char32_t(static_cast<unsigned char>(c)));
    if (ch < 0) return false;
    out += char(ch);
  }
  return true;
}

// The character a key's text in the record (UTF-8) stands for, 0 for none or a name.
char record_character(const std::string& key) {
  std::string c;
  return to_cp437(key, c) && c.size() == 1 ? c[0] : 0;
}

// The letter a key's text in the record stands for: "e" and "E" are e; 0 for other keys.
char letter_of(const std::string& key, const practice_alphabet& a) {
  return small_of(record_character(key), a);
}

// The key a record's text stands for when it is not a letter: a character the keyboard
// types other than the space; 0 for the rest.
char key_of(const std::string& key, const practice_alphabet& a) {
  char c = record_character(key);
  return code(c) > ' ' && a.typed[code(c)] ? c : 0;
}

bool is_upper(char c, const practice_alphabet& a) {
  char s = small_of(c, a);
  return s != 0 && s != c;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A word as the practice takes it: small letters, a vowel, and no drill pattern ("aqaq",
// "fff").
bool usable_word(const std::string& w, const practice_alphabet& a) {
  if (w.size() < shortest_word || w.size() > longest_word) return false;
  if (!std::all_of(w.begin(), w.end(), [&](char c) { return is_lower(c, a); })) return false;
  if (w.find_first_of(vowels) == std::string::npos) return false;
  for (size_t i = 2; i < w.size(); ++i)
    if (w[i] == w[i - 1] && w[i] == w[i - 2]) return false;
  for (size_t i = 3; i < w.size(); ++i)
    if (w[i] == w[i - 2] && w[i - 1] == w[i - 3]) return false;
  return true;
}

std::vector<std::string> words_of_exercises(const std::string& program_dir,
                                            const practice_alphabet& a) {
  std::vector<std::string> words;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(program_dir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() > 6 && name.rfind("ks", 0) == 0 && name.ends_with(".typ"))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::string text;
    read_regular_file(path.string(), text, longest_report_file);
    size_t first = text.find("@TEXT@");  // the remark above it is never typed
    if (first == std::string::npos) continue;
    std::string word;
    for (size_t i = first + 6; i <= text.size();) {
      int c = ' ';
      if (i < text.size())
        c = next_character(text, i);
      else
        ++i;
      char letter = c > 0 ? small_of(char(c), a) : 0;
      if (letter) {
        word += letter;
      } else {
        if (usable_word(word, a)) words.push_back(word);
        word.clear();
      }
    }
  }
  return words;
}

// Builds one text of up to practice_lines lines from words drawn by `draw`.
template <class Draw>
std::string build_text(Draw draw) {
  std::string text;
  std::set<std::string> used;
  for (int line = 0; line < practice_lines; ++line) {
    std::string row;
    for (int tries = 0; tries < 60; ++tries) {
      std::string w = draw();
      if (w.empty()) break;
      if (used.count(w) && tries < 50) continue;
      if (row.size() + (row.empty() ? 0 : 1) + w.size() > size_t(practice_line_width)) {
        if (row.size() + 4 > size_t(practice_line_width)) break;
        continue;  // a shorter word may still fit
      }
      row += (row.empty() ? "" : " ") + w;
      used.insert(w);
    }
    if (!row.empty()) text += row + "\n";
  }
  return text;
}

// A number of two to four digits with `digit` among them.
std::string digit_group(char digit, std::mt19937& random) {
  std::string group(2 + random() % 3, '0');
  for (char& c : group) c = char('0' + random() % 10);
  group[random() % group.size()] = digit;
  return group;
}

// A word, or two, with `symbol` where it is usually typed.
std::string with_symbol(char symbol, const std::string& word, const std::string& other,
                        std::mt19937& random) {
  static constexpr std::string_view after = ",.;:!?", openers = "([{<", closers = ")]}>";
  if (after.find(symbol) != std::string::npos) return word + symbol;
  if (size_t i = openers.find(symbol); i != std::string::npos) return symbol + word + closers[i];
  if (size_t i = closers.find(symbol); i != std::string::npos) return openers[i] + word + symbol;
  if (symbol == '"') return '"' + word + '"';
  if (symbol == '\'') return word + "'s";
  std::string number = std::to_string(1 + random() % 99);
  if (symbol == '$' || symbol == '#') return symbol + number;
  if (symbol == '%') return number + symbol;
  return word + symbol + other;
}

// The words or groups that drill a capital, a digit or a symbol as it is typed: words
// that begin with the capital's letter, capitalised (else words that hold it, with it
// capitalised); groups of digits; everyday words with the symbol.
std::vector<std::string> key_candidates(char key, const word_stock& stock, std::mt19937& random) {
  std::vector<std::string> found;
  const std::vector<std::string>& base = stock.common.size() >= 20 ? stock.common : stock.words;
  if (is_upper(key, stock.alphabet)) {
    char letter = small_of(key, stock.alphabet);
    for (const std::vector<std::string>* list : {&stock.common, &stock.words})
      for (const std::string& w : *list)
        if (found.size() < candidates_kept && w[0] == letter)
          found.push_back(std::string(1, key) + w.substr(1));
    for (const std::string& w : base)
      if (found.empty() || found.size() < 5)
        if (size_t at = w.find(letter); at != std::string::npos)
          found.push_back(w.substr(0, at) + key + w.substr(at + 1));
  } else if (is_digit(key)) {
    for (size_t i = 0; i < candidates_kept; ++i) found.push_back(digit_group(key, random));
  } else if (!base.empty()) {
    for (size_t i = 0; i < candidates_kept; ++i) {
      const std::string& word = base[random() % base.size()];
      const std::string& other = base[random() % base.size()];
      found.push_back(with_symbol(key, word, other, random));
    }
  }
  return found;
}

}  // namespace

std::vector<weak_letter> rank_letters(const key_record_read& record, const practice_alphabet& a) {
  struct totals {
    int asked = 0, right = 0, timed = 0;
    long long ms = 0;
    std::map<uint8_t, int> instead;
  };
  std::map<uint8_t, totals> by_key;
  long long all_ms = 0, all_timed = 0;
  for (const auto& [key, f] : record.keys) {
    char c = key_of(key, a);
    if (!c) continue;
    all_ms += f.right_ms, all_timed += f.right_timed;
    char letter = letter_of(key, a);
    // A capital typed as its own small letter was missed for want of Shift: that capital is
    // a key of its own. Its other tries count with the letter.
    int shift_missed = 0;
    if (letter && letter != c)
      if (auto i = f.instead.find(cp437_to_utf8(std::string(1, letter))); i != f.instead.end())
        shift_missed = i->second;
    if (shift_missed > 0) {
      totals& s = by_key[code(c)];
      s.asked += f.asked, s.right += f.asked - shift_missed;
      s.instead[code(letter)] += shift_missed;
    }
    totals& t = by_key[code(letter ? letter : c)];
    t.asked += f.asked - shift_missed, t.right += f.right, t.timed += f.right_timed,
        t.ms += f.right_ms;
    for (const auto& [typed, n] : f.instead) {
      char d = letter ? letter_of(typed, a) : key_of(typed, a);
      if (d && d != (letter ? letter : c)) t.instead[code(d)] += n;
    }
  }
  double mean_ms = all_timed ? double(all_ms) / double(all_timed) : 0;

  std::vector<weak_letter> ranked;
  for (const auto& [c, t] : by_key) {
    if (t.asked <= 0) continue;
    weak_letter w;
    w.letter = char(c);
    w.asked = t.asked;
    w.missed = t.asked - t.right;
    w.right_ms = t.timed ? int((t.ms + t.timed / 2) / t.timed) : 0;
    double slowness = t.timed >= 3 && mean_ms > 0 ? w.right_ms / mean_ms - 1 : 0;
    slowness = std::max(0.0, slowness);
    // Misses first: every key missed ranks above every key that was not, by the share
    // missed (drawn towards none while a key was asked for only a few times); then
    // slowness.
    if (w.missed > 0)
      w.score = 2 + (w.missed + 0.5) / (w.asked + 4.0) + 0.01 * std::min(slowness, 1.0);
    else
      w.score = slowness / (1 + slowness);
    w.weak = w.missed > 0 || slowness >= slow_share;
    for (const auto& [typed, n] : t.instead) w.instead.push_back({char(typed), n});
    std::stable_sort(w.instead.begin(), w.instead.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    ranked.push_back(w);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const weak_letter& a, const weak_letter& b) { return a.score > b.score; });
  return ranked;
}

std::vector<weak_letter> keys_missed_most(const key_record_read& record,
                                          const practice_alphabet& alphabet) {
  std::vector<weak_letter> ranked = rank_letters(record, alphabet), most;
  long long asked = 0, missed = 0;
  for (const weak_letter& w : ranked) asked += w.asked, missed += w.missed;
  if (asked == 0) return most;
  double share_of_all = double(missed) / double(asked);
  for (const weak_letter& w : ranked) {
    double share = double(w.missed) / double(w.asked);
    if (w.missed >= 3 && share >= 0.1 && share >= 2 * share_of_all) most.push_back(w);
  }
  return most;
}

practice_alphabet::practice_alphabet() {
  for (int c = ' '; c < 127; ++c) typed.set(size_t(c));
}

practice_alphabet alphabet_of_keys(const std::string& codes) {
  practice_alphabet a;
  a.typed.reset();
  for (char c : codes) a.typed.set(code(c));
  return a;
}

std::string system_word_list(const std::string& language) {
  constexpr std::pair<std::string_view, std::string_view> lists[] = {
      {"de", "ngerman"}, {"fr", "french"}, {"es", "spanish"}, {"sv", "swedish"}};
  for (const auto& [code, list] : lists)
    if (language == code) return "/usr/share/dict/" + std::string(list);
  return "/usr/share/dict/words";
}

std::string exercise_dir(const std::string& program_dir, const std::string& language) {
  std::error_code ec;
  if (!language.empty() && std::filesystem::is_directory(program_dir + language, ec))
    return program_dir + language + "/";
  return program_dir;
}

word_stock practice_words(const std::string& word_list, const std::string& texts_dir,
                          const practice_alphabet& alphabet) {
  word_stock stock;
  stock.alphabet = alphabet;
  std::string list;
  if (read_regular_file(word_list, list, longest_report_file) == 0) {
    std::istringstream in(list);
    std::string line, w;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (to_cp437(line, w) || latin1_to_cp437(line, w))
        if (usable_word(w, alphabet)) stock.words.push_back(w);
    }
  }
  stock.common = words_of_exercises(texts_dir, alphabet);
  for (auto* list : {&stock.words, &stock.common}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  if (stock.words.empty()) stock.words = stock.common;
  return stock;
}

practice_plan plan_practice(const key_record_read& record, const word_stock& stock, uint32_t seed) {
  practice_plan plan;
  const std::vector<std::string>& words = stock.words;
  const practice_alphabet& alphabet = stock.alphabet;
  std::vector<weak_letter> ranked = rank_letters(record, alphabet);
  if (ranked.empty() || words.empty()) return plan;
  // The weak letters, at most three; with none, the weakest of the strong ones.
  for (const weak_letter& w : ranked)
    if (w.weak && plan.weakest.size() < weakest_aimed) plan.weakest.push_back(w);
  if (plan.weakest.empty()) plan.weakest.push_back(ranked.front());

  // The hard pairs: where the second letter, one aimed at, was missed most.
  std::vector<std::pair<std::string, int>> pairs;
  for (const auto& [key, p] : record.pairs) {
    size_t tab = key.find('\t');
    char a = letter_of(key.substr(0, tab), alphabet), b = letter_of(key.substr(tab + 1), alphabet);
    bool aimed = std::any_of(plan.weakest.begin(), plan.weakest.end(),
                             [&](const weak_letter& w) { return w.letter == b; });
    if (a && b && aimed && p.missed > 0) pairs.push_back({std::string{a, b}, p.missed});
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& x, const auto& y) { return x.second > y.second; });
  for (size_t i = 0; i < pairs.size() && i < pairs_aimed; ++i) plan.pairs.push_back(pairs[i].first);

  std::mt19937 random(seed);
  auto pick = [&](size_t n) { return size_t(random() % n); };

  // The focus texts: the weakest key gets the most. A small letter is drilled beside the
  // letters typed in its place, in words that hold its hard pairs; a capital, a digit or a
  // symbol in words or groups that hold it as it is typed.
  static const int shares[3][3] = {{9, 0, 0}, {5, 4, 0}, {4, 3, 2}};
  const int* share = shares[plan.weakest.size() - 1];
  std::vector<std::vector<std::string>> candidates;
  for (const weak_letter& focus : plan.weakest) {
    if (!is_lower(focus.letter, alphabet)) {
      candidates.push_back(key_candidates(focus.letter, stock, random));
      continue;
    }
    double weight[256] = {};
    for (const weak_letter& w : plan.weakest)
      if (is_lower(w.letter, alphabet)) weight[code(w.letter)] = 0.5;
    for (size_t i = 0; i < focus.instead.size() && i < partners_aimed; ++i)
      if (is_lower(focus.instead[i].first, alphabet)) weight[code(focus.instead[i].first)] = 1.5;
    weight[code(focus.letter)] = 3;
    std::vector<std::pair<double, const std::string*>> scored;
    for (const std::string& w : words) {
      if (w.find(focus.letter) == std::string::npos) continue;
      double s = 0;
      for (char c : w) s += weight[code(c)];
      for (const std::string& p : plan.pairs)
        if (p[1] == focus.letter && w.find(p) != std::string::npos) s += 2;
      // Words the program's own exercises use are the common ones: they come first.
      if (std::binary_search(stock.common.begin(), stock.common.end(), w)) s *= 1.5;
      scored.push_back({s / double(w.size() + 2), &w});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> best;
    for (size_t i = 0; i < scored.size() && i < candidates_kept; ++i)
      best.push_back(*scored[i].second);
    candidates.push_back(best);
  }
  std::vector<size_t> focus_order;
  for (size_t i = 0; i < plan.weakest.size(); ++i)
    for (int n = 0; n < share[i]; ++n) focus_order.push_back(i);

  // Everything else: everyday words of every letter, so that the strong keys stay warm.
  std::vector<const std::string*> warm;
  for (const std::string& w : words)
    if (w.size() >= 3 && w.size() <= 8 &&
        std::binary_search(stock.common.begin(), stock.common.end(), w))
      warm.push_back(&w);
  if (warm.size() < warm_words_least) {
    warm.clear();
    for (const std::string& w : words) warm.push_back(&w);
  }

  size_t next_focus = 0;
  for (int t = 0; t < practice_texts; ++t) {
    if ((t + 1) % warm_every == 0) {
      plan.texts.push_back(build_text([&] { return *warm[pick(warm.size())]; }));
      ++plan.warm_texts;
    } else {
      const std::vector<std::string>& from =
          candidates[focus_order[next_focus++ % focus_order.size()]];
      plan.texts.push_back(
          build_text([&] { return from.empty() ? std::string() : from[pick(from.size())]; }));
    }
  }
  plan.texts.erase(std::remove(plan.texts.begin(), plan.texts.end(), std::string()),
                   plan.texts.end());
  return plan;
}

std::string practice_aim(const practice_plan& plan) {
  std::string missed, slow;
  for (const weak_letter& w : plan.weakest) {
    std::string& list = w.missed > 0 ? missed : slow;
    list += std::string(list.empty() ? "" : ", ") + cp437_to_utf8(std::string(1, w.letter));
  }
  if (missed.empty()) return "your slowest keys (" + slow + ")";
  if (slow.empty()) return "the keys you miss most (" + missed + ")";
  return "the keys you miss most (" + missed + ") and the slowest (" + slow + ")";
}

std::string practice_file_text(const practice_plan& plan, uint32_t seed,
                               const std::string& made_by) {
  std::string text = std::string(practice_first_words) + " " + practice_aim(plan) + ", made by\n" +
                     made_by + " from your key record, seed " + std::to_string(seed) +
                     ".\n"
                     "Everything above the first separator is a remark and is never typed.\n";
  for (const std::string& t : plan.texts) text += "@TEXT@\n" + cp437_to_utf8(t);
  return text;
}

uint32_t record_seed(const key_record_read& k) {
  uint32_t h = 2166136261u;
  for (long long v : {(long long)k.keystrokes, (long long)k.runs})
    for (int i = 0; i < 8; ++i) h = (h ^ uint32_t((v >> (8 * i)) & 0xFF)) * 16777619u;
  for (const auto& [key, f] : k.keys)
    for (long long v : {(long long)f.asked, (long long)f.right, f.right_ms})
      for (int i = 0; i < 8; ++i) h = (h ^ uint32_t((v >> (8 * i)) & 0xFF)) * 16777619u;
  return h;
}

bool is_practice_file(const std::string& head) {
  return head.rfind(practice_first_words, 0) == 0;
}

std::string write_file_whole(const std::string& path, const std::string& text) {
  return write_own_output(path, text, is_practice_file);
}
