// Parsing the headless input script.
#include "platform/headless/script.h"

#include <charconv>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/keymap.h"

namespace {

// Longest wait or pace accepted: a year of virtual time is more than any run needs, and
// the bound keeps the virtual clock far from overflow.
constexpr uint64_t max_ms = 366ull * 24 * 3600 * 1000;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The words are views into `line`, not copies, so they stay valid only as long as the script text
// does. A `#` ends the list only where a word would start: `key a#b` yields `key` and `a#b`, but
// `key a #b` yields `key` and `a`.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') break;  // the rest is a comment
    size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Demands at least one character beyond the prefix: `Ctrl++` becomes Ctrl with `+`, while a bare
// `Ctrl+` stays whole and ends up refused as an unknown key.
bool strip_prefix(std::string_view& s, std::string_view prefix) {
  if (s.size() <= prefix.size() || s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

std::optional<ScriptKey> key_for_char(uint8_t ch) {
  std::optional<UsKey> us = us_key_for(ch);
  if (!us) return std::nullopt;
  return ScriptKey{us->scan, us->shift ? mod_lshift : uint8_t(0)};
}

// Decodes one UTF-8 sequence at `i`; nullopt for a malformed one.
std::optional<char32_t> next_code_point(std::string_view s, size_t& i) {
  // The caller must ensure `i < s.size()`. `i` moves forward even when the sequence turns out
  // malformed.
  uint8_t b = uint8_t(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || b > 0xF4) return std::nullopt;
  // The mask leaves the lead byte 5, 4 or 3 payload bits for 1, 2 or 3 following bytes. For C3 A9,
  // 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i == s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
  }
  return cp;
}

// A code page 437 character above 127 as a key of its own.
std::optional<ScriptKey> high_char_key(char32_t cp) {
  int ch = cp >= 0x80 ? unicode_to_cp437(cp) : -1;
  if (ch < 0x80) return std::nullopt;
  return ScriptKey{0, 0, uint8_t(ch)};
}

// One key word of `key` or `burst`.
std::optional<ScriptKey> parse_key(std::string_view word) {
  uint8_t mods = 0;
  for (;;) {
    if (strip_prefix(word, "Ctrl+"))
      mods |= mod_lctrl;
    else if (strip_prefix(word, "Alt+"))
      mods |= mod_lalt;
    else if (strip_prefix(word, "Shift+"))
      mods |= mod_lshift;
    else
      break;
  }
  std::optional<ScriptKey> key;
  size_t used = 0;
  std::optional<char32_t> cp = word.size() > 1 ? next_code_point(word, used) : std::nullopt;
  if (cp && used == word.size()) {
    key = high_char_key(*cp);
  } else if (word.size() == 1) {
    uint8_t ch = uint8_t(word[0]);
    // Ctrl+A names the A key; its Shift comes only from a Shift+ prefix.
    if ((mods & (mod_lctrl | mod_lalt)) && ch >= 'A' && ch <= 'Z') ch = uint8_t(ch - 'A' + 'a');
    key = key_for_char(ch);
  } else if (std::optional<uint8_t> scan = scan_for_name(word)) {
    key = ScriptKey{*scan, 0};
  }
  if (key) key->mods |= mods;
  return key;
}

std::optional<uint64_t> parse_ms(std::string_view word) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Parsing stops at the first non-digit, so the end check refuses `5ms`; `ec` catches an empty or
  // signed word and a value beyond 64 bits. Zero passes.
  if (ec != std::errc() || end != word.data() + word.size() || value > max_ms) return std::nullopt;
  return value;
}

std::optional<uint8_t> parse_modifier(std::string_view word) {
  static constexpr std::pair<std::string_view, uint8_t> names[] = {
      {"LShift", mod_lshift}, {"RShift", mod_rshift}, {"LCtrl", mod_lctrl},
      {"RCtrl", mod_rctrl},   {"LAlt", mod_lalt},     {"RAlt", mod_ralt}};
  for (const auto& [name, mod] : names)
    if (word == name) return mod;
  return std::nullopt;
}

// Snapshot names become file names in the output folder: nothing that leaves it.
bool valid_snap_name(std::string_view name) {
  // Refusing a leading dot rules out `.` and `..`; path separators fail the character test below.
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

struct LineParser {
  int number;
  std::string_view line;
  std::vector<ScriptCommand>& out;
  std::string& error;

  bool fail(const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why + ": " + std::string(line);
    return false;
  }

  // The reference lasts only until the next `add`, which may reallocate `out`; callers fill in
  // their field within the same statement.
  ScriptCommand& add(ScriptOp op) {
    out.push_back(ScriptCommand{});
    out.back().op = op;
    out.back().line = number;
    return out.back();
  }

  bool keys(ScriptOp op, const std::vector<std::string_view>& words) {
    if (words.size() < 2) return fail("no key given");
    std::vector<ScriptKey> keys;
    for (size_t i = 1; i < words.size(); ++i) {
      std::optional<ScriptKey> key = parse_key(words[i]);
      if (!key) return fail("unknown key \"" + std::string(words[i]) + "\"");
      keys.push_back(*key);
    }
    // A burst stays one command so that its keys arrive together. A `key` line is split into one
    // command per key, so `pace` applies between them.
    if (op == ScriptOp::burst) {
      add(op).keys = std::move(keys);
    } else {
      for (const ScriptKey& key : keys) add(op).keys = {key};
    }
    return true;
  }

  bool type(std::string_view text) {
    if (text.empty()) return fail("no text to type");
    std::vector<ScriptKey> keys;
    for (size_t i = 0; i < text.size();) {
      size_t start = i;
      std::optional<char32_t> cp = next_code_point(text, i);
      if (!cp) return fail("not UTF-8");
      std::optional<ScriptKey> key = *cp < 0x80 ? key_for_char(uint8_t(*cp)) : high_char_key(*cp);
      if (!key) return fail("no key types \"" + std::string(text.substr(start, i - start)) + "\"");
      keys.push_back(*key);
    }
    for (const ScriptKey& key : keys) add(ScriptOp::key).keys = {key};
    return true;
  }

  bool parse() {
    size_t lead = 0;
    while (lead < line.size() && is_blank(line[lead])) ++lead;
    std::string_view rest = line.substr(lead);
    // Handled before the split, which would swallow repeated spaces and cut the text at `#`. The
    // blank test keeps a word such as `types` from matching. Just one blank is skipped after
    // `type`, so a second one is typed.
    if (rest == "type" || (rest.size() > 4 && rest.substr(0, 4) == "type" && is_blank(rest[4])))
      return type(rest.size() > 5 ? rest.substr(5) : std::string_view());

    std::vector<std::string_view> words = split_words(line);
    if (words.empty()) return true;
    std::string_view cmd = words[0];
    size_t args = words.size() - 1;
    if (cmd == "key" || cmd == "burst")
      return keys(cmd == "key" ? ScriptOp::key : ScriptOp::burst, words);
    if (cmd == "wait" || cmd == "pace") {
      // The count is tested before `words[1]` is touched, since the word may not exist; a wrong
      // count and a bad number share one message.
      std::optional<uint64_t> ms = args == 1 ? parse_ms(words[1]) : std::nullopt;
      if (!ms) return fail("expected one number of milliseconds");
      add(cmd == "wait" ? ScriptOp::wait : ScriptOp::pace).ms = *ms;
      return true;
    }
    if (cmd == "hold" || cmd == "release") {
      std::optional<uint8_t> mod = args == 1 ? parse_modifier(words[1]) : std::nullopt;
      if (!mod) return fail("expected one of LShift RShift LCtrl RCtrl LAlt RAlt");
      add(cmd == "hold" ? ScriptOp::hold : ScriptOp::release).mod = *mod;
      return true;
    }
    if (cmd == "caps") {
      if (args != 1 || (words[1] != "on" && words[1] != "off"))
        return fail("expected caps on or caps off");
      add(ScriptOp::caps).on = words[1] == "on";
      return true;
    }
    if (cmd == "snap") {
      if (args != 1 || !valid_snap_name(words[1]))
        return fail("expected one name of letters, digits, '_', '-' and '.'");
      add(ScriptOp::snap).name = std::string(words[1]);
      return true;
    }
    if (cmd == "quit") {
      if (args != 0) return fail("quit takes nothing");
      add(ScriptOp::quit);
      return true;
    }
    return fail("unknown command \"" + std::string(cmd) + "\"");
  }
};

}  // namespace

bool parse_script(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
  commands.clear();
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // With CRLF line ends the `\r` would otherwise stick to the last word, making `wait 5` fail,
    // and a `type` line would press Enter at its end.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    if (!LineParser{number, line, commands, error}.parse()) return false;
  }
  return true;
}
