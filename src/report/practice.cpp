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

bool is_lower(char c) {
  return c >= 'a' && c <= 'z';
}

// The letter a key's text in the record stands for: "e" and "E" are e; 0 for other keys.
char letter_of(const std::string& key) {
  if (key.size() != 1) return 0;
  char c = key[0];
  if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return is_lower(c) ? c : 0;
}

// The key a record's text stands for when it is not a letter: a printable character other
// than the space; 0 for the rest.
char key_of(const std::string& key) {
  if (key.size() != 1) return 0;
  char c = key[0];
  return c > ' ' && c < 127 ? c : 0;
}

bool is_upper(char c) {
  return c >= 'A' && c <= 'Z';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A word as the practice takes it: lower-case letters, a vowel, and no drill pattern
// ("aqaq", "fff").
bool usable_word(const std::string& w) {
  if (w.size() < shortest_word || w.size() > longest_word) return false;
  if (!std::all_of(w.begin(), w.end(), is_lower)) return false;
  if (w.find_first_of("aeiouy") == std::string::npos) return false;
  for (size_t i = 2; i < w.size(); ++i)
    if (w[i] == w[i - 1] && w[i] == w[i - 2]) return false;
  for (size_t i = 3; i < w.size(); ++i)
    if (w[i] == w[i - 2] && w[i - 1] == w[i - 3]) return false;
  return true;
}

std::vector<std::string> words_of_exercises(const std::string& program_dir) {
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
    for (size_t i = first + 6; i <= text.size(); ++i) {
      char c = i < text.size() ? text[i] : ' ';
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      if (is_lower(c)) {
        word += c;
      } else {
        if (usable_word(word)) words.push_back(word);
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
  if (is_upper(key)) {
    char letter = char(key - 'A' + 'a');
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

std::vector<weak_letter> rank_letters(const key_record_read& record) {
  struct totals {
    int asked = 0, right = 0, timed = 0;
    long long ms = 0;
    std::map<char, int> instead;
  };
  std::map<char, totals> by_key;
  long long all_ms = 0, all_timed = 0;
  for (const auto& [key, f] : record.keys) {
    char c = key_of(key);
    if (!c) continue;
    all_ms += f.right_ms, all_timed += f.right_timed;
    char letter = letter_of(key);
    // A capital typed as its own small letter was missed for want of Shift: that capital is
    // a key of its own. Its other tries count with the letter.
    int shift_missed = 0;
    if (letter && letter != c)
      if (auto i = f.instead.find(std::string(1, letter)); i != f.instead.end())
        shift_missed = i->second;
    if (shift_missed > 0) {
      totals& s = by_key[c];
      s.asked += f.asked, s.right += f.asked - shift_missed;
      s.instead[letter] += shift_missed;
    }
    totals& t = by_key[letter ? letter : c];
    t.asked += f.asked - shift_missed, t.right += f.right, t.timed += f.right_timed,
        t.ms += f.right_ms;
    for (const auto& [typed, n] : f.instead) {
      char d = letter ? letter_of(typed) : key_of(typed);
      if (d && d != (letter ? letter : c)) t.instead[d] += n;
    }
  }
  double mean_ms = all_timed ? double(all_ms) / double(all_timed) : 0;

  std::vector<weak_letter> ranked;
  for (const auto& [c, t] : by_key) {
    if (t.asked <= 0) continue;
    weak_letter w;
    w.letter = c;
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
    w.instead.assign(t.instead.begin(), t.instead.end());
    std::stable_sort(w.instead.begin(), w.instead.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    ranked.push_back(w);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const weak_letter& a, const weak_letter& b) { return a.score > b.score; });
  return ranked;
}

std::vector<weak_letter> keys_missed_most(const key_record_read& record) {
  std::vector<weak_letter> ranked = rank_letters(record), most;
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

word_stock practice_words(const std::string& word_list, const std::string& program_dir) {
  word_stock stock;
  std::string list;
  if (read_regular_file(word_list, list, longest_report_file) == 0) {
    std::istringstream in(list);
    std::string w;
    while (std::getline(in, w)) {
      if (!w.empty() && w.back() == '\r') w.pop_back();
      if (usable_word(w)) stock.words.push_back(w);
    }
  }
  stock.common = words_of_exercises(program_dir);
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
  std::vector<weak_letter> ranked = rank_letters(record);
  if (ranked.empty() || words.empty()) return plan;
  // The weak letters, at most three; with none, the weakest of the strong ones.
  for (const weak_letter& w : ranked)
    if (w.weak && plan.weakest.size() < weakest_aimed) plan.weakest.push_back(w);
  if (plan.weakest.empty()) plan.weakest.push_back(ranked.front());

  // The hard pairs: where the second letter, one aimed at, was missed most.
  std::vector<std::pair<std::string, int>> pairs;
  for (const auto& [key, p] : record.pairs) {
    size_t tab = key.find('\t');
    char a = letter_of(key.substr(0, tab)), b = letter_of(key.substr(tab + 1));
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
    if (!is_lower(focus.letter)) {
      candidates.push_back(key_candidates(focus.letter, stock, random));
      continue;
    }
    double weight[128] = {};
    for (const weak_letter& w : plan.weakest)
      if (is_lower(w.letter)) weight[int(w.letter)] = 0.5;
    for (size_t i = 0; i < focus.instead.size() && i < partners_aimed; ++i)
      if (is_lower(focus.instead[i].first)) weight[int(focus.instead[i].first)] = 1.5;
    weight[int(focus.letter)] = 3;
    std::vector<std::pair<double, const std::string*>> scored;
    for (const std::string& w : words) {
      if (w.find(focus.letter) == std::string::npos) continue;
      double s = 0;
      for (char c : w) s += weight[int(c)];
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
    list += std::string(list.empty() ? "" : ", ") + w.letter;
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
  for (const std::string& t : plan.texts) text += "@TEXT@\n" + t;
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
