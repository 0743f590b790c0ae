// Builds the message-table file from its readable source.
//
//   build_messages SOURCE TOPICS OUTPUT
//   build_messages --offsets SOURCE TOPICS HEADER
//
// SOURCE gives the table entry by entry, each at its byte offset (data/messages/messages.txt
// describes the forms). With --offsets the builder checks the source the same way and writes,
// in place of the table, a C++ header that names every entry's offset: messages::NAME from
// the entry's name= option, so that the program takes its texts by name. TOPICS lists the help
// topics as lines "NN<TAB>Title"; when that file does not exist, the topic lines of SOURCE serve.
// The builder refuses to write anything when an entry runs into the next one, when a text's printf
// conversions differ from the ones its caller passes, or when a block is malformed; otherwise it
// writes the table scrambled, as the program reads it.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/printf_conversions.h"
#include "datafiles/scramble.h"
#include "platform/cp437.h"
#include "services/messages.h"

namespace {

constexpr int end_row = 99;            // the row that ends a placed block and the topic list
constexpr int topic_record_size = 36;  // row, column, label, help file number
constexpr int topic_label_size = 30;
constexpr int topic_header_size = 14;  // run-time fields, then the first and last index
constexpr int topic_title_lead = 2;    // a label is two spaces and the topic's title

std::vector<std::string> errors;

void fail(const std::string& where, int line, const std::string& what) {
  errors.push_back(where + ":" + std::to_string(line) + ": " + what);
}

// --- Lines and tokens ---------------------------------------------------------------

struct Cursor {
  const std::string& text;
  size_t pos = 0;
  void skip_space() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  }
  bool at_end() {
    skip_space();
    return pos >= text.size() || text[pos] == '#';
  }
};

// A bare word or number: up to the next blank.
std::string word(Cursor& c) {
  c.skip_space();
  size_t start = c.pos;
  while (c.pos < c.text.size() && c.text[c.pos] != ' ' && c.text[c.pos] != '\t') ++c.pos;
  return c.text.substr(start, c.pos - start);
}

std::optional<int> number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  size_t used = 0;
  long v;
  bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  try {
    v = std::stol(s, &used, hex ? 16 : 10);
  } catch (...) {
    return std::nullopt;
  }
  if (used != s.size() || v < -32768 || v > 65535) return std::nullopt;
  return int(v);
}

int hex_digit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// UTF-8 from `s` at `i` to code page 437, appended to `out`. False with `why` set when the
// character is not UTF-8 or code page 437 has no such character.
bool take_utf8(const std::string& s, size_t& i, std::string& out, std::string& why) {
  auto b = static_cast<unsigned char>(s[i]);
  int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  char32_t cp = n == 4 ? b & 0x07 : n == 3 ? b & 0x0F : b & 0x1F;
  if (n == 0 || i + size_t(n) > s.size()) {
    why = "the source is not UTF-8";
    return false;
  }
  for (int k = 1; k < n; ++k) {
    auto cont = static_cast<unsigned char>(s[i + size_t(k)]);
    if ((cont & 0xC0) != 0x80) {
      why = "the source is not UTF-8";
      return false;
    }
    cp = cp << 6 | (cont & 0x3F);
  }
  int ch = unicode_to_cp437(cp);
  if (ch < 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "code page 437 has no character U+%04X", unsigned(cp));
    why = buf;
    return false;
  }
  out += char(ch);
  i += size_t(n);
  return true;
}

// A string literal with the escapes \n \t \\ \" and \xHH (two hex digits); characters
// outside ASCII are written as themselves in UTF-8.
std::optional<std::string> literal(Cursor& c, std::string& why) {
  c.skip_space();
  const std::string& s = c.text;
  if (c.pos >= s.size() || s[c.pos] != '"') {
    why = "a string in double quotes is expected";
    return std::nullopt;
  }
  std::string out;
  size_t i = c.pos + 1;
  while (i < s.size() && s[i] != '"') {
    auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x80) {
      if (!take_utf8(s, i, out, why)) return std::nullopt;
      continue;
    }
    if (b < 0x20) {
      why = "a control character in a string: write it as an escape";
      return std::nullopt;
    }
    if (b != '\\') {
      out += char(b);
      ++i;
      continue;
    }
    char e = i + 1 < s.size() ? s[i + 1] : '\0';
    i += 2;
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
      case '"':
        out += e;
        break;
      case 'x': {
        int hi = i < s.size() ? hex_digit(s[i]) : -1;
        int lo = i + 1 < s.size() ? hex_digit(s[i + 1]) : -1;
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) {
          why = "\\x takes two hex digits, not 00";
          return std::nullopt;
        }
        out += char(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        why = std::string("unknown escape \\") + e;
        return std::nullopt;
    }
  }
  if (i >= s.size()) {
    why = "the string is not closed";
    return std::nullopt;
  }
  c.pos = i + 1;
  return out;
}

// --- printf conversions ---------------------------------------------------------------

std::string describe_kinds(const std::string& kinds) {
  if (kinds.empty()) return "none";
  std::string out;
  for (char k : kinds) out += k == 'i' ? "%d" : k == 'l' ? "%ld" : k == 's' ? "%s" : "%f";
  return out;
}

// --- Entries ----------------------------------------------------------------------------

struct Options {
  std::map<std::string, std::string> values;
  std::optional<int> get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return number(it->second);
  }
};

struct Body {
  int line;
  std::string text;
};

struct Entry {
  int offset;
  int line;
  std::string form;
  std::vector<uint8_t> bytes;
  std::string name;                  // from name=; empty when the entry has none
  std::optional<std::string> kinds;  // a text's printf conversions, as its caller passes them
};

// A name the header can hold: lower-case letters, digits and "_", not starting with a digit.
bool valid_name(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
}

void put_word(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = uint8_t(value & 0xFF);
  out[at + 1] = uint8_t((value >> 8) & 0xFF);
}

// Every line of `text` (split at line feeds) is at most `width` characters.
bool fits_width(const std::string& text, int width) {
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part))
    if (int(part.size()) > width) return false;
  return true;
}

struct Builder {
  std::string source;
  std::string topics_path;
  std::vector<Entry> entries;

  bool string_lines(const std::vector<Body>& body, std::vector<std::string>& out) {
    bool ok = true;
    for (const Body& b : body) {
      Cursor c{b.text};
      std::string why;
      auto s = literal(c, why);
      if (s && !c.at_end()) why = "nothing may follow the string", s.reset();
      if (!s) {
        fail(source, b.line, why);
        ok = false;
        continue;
      }
      out.push_back(*s);
    }
    return ok;
  }

  void build_text(Entry& e, const Options& opt, const std::vector<Body>& body) {
    std::vector<std::string> parts;
    if (!string_lines(body, parts)) return;
    if (parts.empty()) return fail(source, e.line, "a text entry needs a string");
    std::string text;
    for (const std::string& p : parts) text += p;
    auto fmt = opt.values.find("fmt");
    if (fmt == opt.values.end() && text.find('%') != std::string::npos)
      return fail(source, e.line, "a text without fmt= may not hold \"%\"");
    std::string why;
    auto kinds = printf_conversions(text, why);
    if (!kinds) return fail(source, e.line, why);
    std::string expected;
    if (fmt != opt.values.end()) {
      auto wanted = printf_conversions(fmt->second, why);
      if (!wanted) return fail(source, e.line, "fmt=: " + why);
      expected = *wanted;
    }
    if (*kinds != expected)
      return fail(source, e.line,
                  "the conversions are " + describe_kinds(*kinds) + " but the caller passes " +
                      describe_kinds(expected));
    if (auto width = opt.get("width"); width && !fits_width(text, *width))
      return fail(source, e.line, "a line is wider than " + std::to_string(*width));
    e.bytes.assign(text.begin(), text.end());
    e.bytes.push_back(0);
    e.kinds = expected;
  }

  // Records of `size` bytes, each a NUL-terminated text; `lines` adds a zero record that ends
  // the block, `table` holds exactly count= records.
  void build_records(Entry& e, const Options& opt, const std::vector<Body>& body, int size,
                     bool terminated) {
    std::vector<std::string> rows;
    if (!string_lines(body, rows)) return;
    auto width = opt.get("width");
    for (size_t i = 0; i < rows.size(); ++i) {
      int line = body[i].line;
      if (int(rows[i].size()) > size - 1)
        fail(source, line, "the text does not fit a record of " + std::to_string(size) + " bytes");
      else if (width && int(rows[i].size()) > *width)
        fail(source, line, "the text is wider than " + std::to_string(*width));
      else if (terminated && rows[i].empty())
        fail(source, line, "an empty line would end the block: write \" \" for a blank line");
      else if (rows[i].find('\n') != std::string::npos)
        fail(source, line, "a record cannot hold a line feed");
    }
    if (terminated) {
      auto max_rows = opt.get("rows");
      if (rows.empty()) fail(source, e.line, "the block has no lines");
      if (max_rows && int(rows.size()) > *max_rows)
        fail(source, e.line,
             "the block has " + std::to_string(rows.size()) + " lines; the window shows " +
                 std::to_string(*max_rows));
    } else {
      auto count = opt.get("count");
      if (!count || int(rows.size()) != *count)
        fail(source, e.line, "the table needs count= and exactly that many records");
    }
    e.bytes.assign(size_t(size) * (rows.size() + (terminated ? 1 : 0)), 0);
    for (size_t i = 0; i < rows.size(); ++i)
      std::copy(rows[i].begin(), rows[i].end(), e.bytes.begin() + long(i) * size);
  }

  // Records of row, column and text, ended by a record whose row is 99.
  void build_placed(Entry& e, const Options& opt, const std::vector<Body>& body, int size) {
    auto max_rows = opt.get("rows");
    auto width = opt.get("width");
    e.bytes.assign(size_t(size) * (body.size() + 1), 0);
    size_t at = 0;
    for (const Body& b : body) {
      Cursor c{b.text};
      auto row = number(word(c));
      auto col = number(word(c));
      std::string why;
      auto text = literal(c, why);
      if (!row || !col || !text || !c.at_end()) {
        fail(source, b.line, !row || !col || text ? "expected: ROW COLUMN \"text\"" : why);
        continue;
      }
      if (*row < 0 || *row == end_row || (max_rows && *row >= *max_rows))
        fail(source, b.line, "row " + std::to_string(*row) + " is outside the window");
      if (int(text->size()) > size - 5)
        fail(source, b.line,
             "the text does not fit a record of " + std::to_string(size) + " bytes");
      if (width && *col + int(text->size()) > *width)
        fail(source, b.line, "the text runs past column " + std::to_string(*width));
      put_word(e.bytes, at, *row);
      put_word(e.bytes, at + 2, *col);
      std::copy(text->begin(), text->end(), e.bytes.begin() + long(at) + 4);
      at += size_t(size);
    }
    put_word(e.bytes, at, end_row);
  }

  // The help topics: run-time fields, the first and last index that can be highlighted, then
  // records of row, column, label and help file number. Entry k carries file number k - 1,
  // so that the program finds a topic's title at 56 + 36 * number and starts the menu on
  // entry number + 1; entry 0 is the heading, and entry 1 the rule under it when the
  // numbers start at 1.
  void build_topics(Entry& e, const Options& opt, const std::vector<Body>& body) {
    struct Item {
      int row, col;
      std::string label;
      int value;
    };
    std::optional<Item> heading, rule;
    std::map<int, std::pair<std::string, int>> topics;  // number -> title, line
    std::string topics_where = source;
    auto add_topic = [&](const std::string& where, int line, int n, const std::string& title) {
      if (n < 0 || topics.count(n)) return fail(where, line, "topic numbers must be distinct");
      if (int(title.size()) > topic_label_size - topic_title_lead - 1)
        return fail(
            where, line,
            "the title is longer than " + std::to_string(topic_label_size - topic_title_lead - 1));
      topics[n] = {title, line};
    };
    auto column = opt.get("column").value_or(1);
    auto first_row = opt.get("first_row").value_or(2);
    auto window_rows = opt.get("rows");

    std::ifstream listed(topics_path);
    bool from_file = bool(listed);
    if (from_file) {
      topics_where = topics_path;
      std::string text;
      for (int line = 1; std::getline(listed, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        size_t tab = text.find_first_of(" \t");
        auto n = number(tab == std::string::npos ? text : text.substr(0, tab));
        size_t title_at = text.find_first_not_of(" \t", tab);
        if (!n || tab == std::string::npos || title_at == std::string::npos) {
          fail(topics_path, line, "expected: NUMBER<TAB>Title");
          continue;
        }
        std::string title, why;
        for (size_t i = title_at; i < text.size();) {
          if (static_cast<unsigned char>(text[i]) >= 0x80) {
            if (!take_utf8(text, i, title, why)) break;
          } else {
            title += text[i++];
          }
        }
        if (!why.empty()) {
          fail(topics_path, line, why);
          continue;
        }
        add_topic(topics_path, line, *n, title);
      }
    }
    for (const Body& b : body) {
      Cursor c{b.text};
      std::string kind = word(c), why;
      auto n = number(word(c));
      auto text = literal(c, why);
      if (!n || !text || !c.at_end() || (kind != "heading" && kind != "rule" && kind != "topic")) {
        fail(
            source, b.line,
            text ? "expected: heading ROW \"text\", rule ROW \"text\" or topic NN \"Title\"" : why);
        continue;
      }
      if (int(text->size()) > topic_label_size - 1) {
        fail(source, b.line, "the text does not fit the 30-byte label");
        continue;
      }
      if (kind == "heading") heading = Item{*n, column, *text, -1};
      if (kind == "rule") rule = Item{*n, column, *text, 0};
      if (kind == "topic" && !from_file) add_topic(source, b.line, *n, *text);
    }
    if (!heading) return fail(source, e.line, "the topic list needs a heading line");
    if (topics.empty()) return fail(topics_where, 1, "no help topics are listed");
    int low = topics.begin()->first, high = topics.rbegin()->first;
    if (low > 1) return fail(topics_where, 1, "topic numbers must start at 0 or 1");
    if (low == 1 && !rule)
      return fail(source, e.line,
                  "entry 1 carries number 0: with topics from 1 a rule line is needed");
    if (int(topics.size()) != high - low + 1)
      return fail(topics_where, 1,
                  "topic numbers must follow one another: the menu finds a topic's title and "
                  "its place by its number");

    std::vector<Item> items{*heading};
    if (low == 1) items.push_back(*rule);
    for (const auto& [n, topic] : topics) {
      int row = first_row + (n - low);
      if (window_rows && row >= *window_rows)
        fail(topics_where, topic.second, "topic " + std::to_string(n) + " falls below the window");
      items.push_back({row, column, std::string(topic_title_lead, ' ') + topic.first, n});
    }
    e.bytes.assign(topic_header_size + topic_record_size * (items.size() + 1), 0);
    put_word(e.bytes, 10, low + 1);
    put_word(e.bytes, 12, high + 1);
    size_t at = topic_header_size;
    for (const Item& item : items) {
      put_word(e.bytes, at, item.row);
      put_word(e.bytes, at + 2, item.col);
      std::copy(item.label.begin(), item.label.end(), e.bytes.begin() + long(at) + 4);
      put_word(e.bytes, at + 4 + topic_label_size, item.value);
      at += topic_record_size;
    }
    put_word(e.bytes, at, end_row);
  }

  void build_entry(Entry& e, const std::vector<std::string>& header,
                   const std::vector<Body>& body) {
    Options opt;
    std::vector<std::string> plain;
    for (size_t i = 2; i < header.size(); ++i) {
      size_t eq = header[i].find('=');
      if (eq == std::string::npos)
        plain.push_back(header[i]);
      else
        opt.values[header[i].substr(0, eq)] = header[i].substr(eq + 1);
    }
    if (auto name = opt.values.find("name"); name != opt.values.end()) {
      if (!valid_name(name->second))
        return fail(source, e.line,
                    "name=" + name->second + ": lower-case letters, digits and \"_\" only");
      e.name = name->second;
    }
    int size = plain.empty() ? 0 : number(plain[0]).value_or(0);
    bool sized = e.form == "lines" || e.form == "table" || e.form == "placed";
    if (sized && (size < (e.form == "placed" ? 6 : 2) || plain.size() != 1))
      return fail(source, e.line, "\"" + e.form + "\" needs its record size in bytes");
    if (!sized && !plain.empty()) return fail(source, e.line, "unexpected \"" + plain[0] + "\"");
    if (e.form == "text") return build_text(e, opt, body);
    if (e.form == "lines") return build_records(e, opt, body, size, true);
    if (e.form == "table") return build_records(e, opt, body, size, false);
    if (e.form == "placed") return build_placed(e, opt, body, size);
    if (e.form == "topics") return build_topics(e, opt, body);
    fail(source, e.line, "unknown form \"" + e.form + "\" (text, lines, table, placed, topics)");
  }

  bool read_source() {
    std::ifstream in(source);
    if (!in) {
      fail(source, 0, "cannot be read");
      return false;
    }
    std::vector<std::string> header;
    std::vector<Body> body;
    std::optional<Entry> current;
    auto finish = [&] {
      if (!current) return;
      build_entry(*current, header, body);
      entries.push_back(std::move(*current));
      current.reset();
    };
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      Cursor c{text};
      if (c.at_end()) continue;
      if (text[c.pos] != '@') {
        if (!current)
          fail(source, line, "text before the first entry");
        else
          body.push_back({line, text});
        continue;
      }
      finish();
      header.clear();
      body.clear();
      ++c.pos;
      while (!c.at_end()) header.push_back(word(c));
      auto offset = header.empty() ? std::nullopt : number(header[0]);
      if (!offset || header.size() < 2) {
        fail(source, line, "expected: @OFFSET FORM [options]");
        continue;
      }
      current = Entry{*offset, line, header[1], {}, {}, {}};
    }
    finish();
    return true;
  }

  // Every entry lies inside the table and ends before the next one begins.
  void check_layout() {
    std::map<int, const Entry*> by_offset;
    for (const Entry& e : entries) {
      if (e.offset < 0 || e.offset >= message_table_size) {
        fail(source, e.line, "offset " + std::to_string(e.offset) + " is outside the table");
        continue;
      }
      auto [it, fresh] = by_offset.emplace(e.offset, &e);
      if (!fresh)
        fail(source, e.line,
             "offset " + std::to_string(e.offset) + " is already used at line " +
                 std::to_string(it->second->line));
    }
    std::map<std::string, int> by_name;
    for (const Entry& e : entries) {
      if (e.name.empty()) continue;
      auto [it, fresh] = by_name.emplace(e.name, e.line);
      if (!fresh)
        fail(source, e.line,
             "the name " + e.name + " is already used at line " + std::to_string(it->second));
    }
    for (auto it = by_offset.begin(); it != by_offset.end(); ++it) {
      auto next = std::next(it);
      int limit = next == by_offset.end() ? message_table_size : next->first;
      const Entry& e = *it->second;
      int room = limit - e.offset;
      if (int(e.bytes.size()) > room)
        fail(source, e.line,
             "the entry at " + std::to_string(e.offset) + " needs " +
                 std::to_string(e.bytes.size()) + " bytes and runs into " +
                 (next == by_offset.end() ? std::string("the end of the table")
                                          : "the entry at " + std::to_string(limit)) +
                 " (" + std::to_string(room) + " bytes of room)");
    }
  }

  // Every entry needs a name when the header is asked for.
  void check_names() {
    for (const Entry& e : entries)
      if (e.name.empty())
        fail(source, e.line,
             "the entry at " + std::to_string(e.offset) + " needs a name= for the header");
  }
};

// The header of named offsets, entries in the order of their offsets.
std::string offsets_header(std::vector<Entry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
  std::string out =
      "// Written by tools/build_messages from data/messages/messages.txt: the byte offset of\n"
      "// every entry of the message table, by the entry's name.\n"
      "#pragma once\n\nnamespace messages {\n";
  for (const Entry& e : entries)
    out += "inline constexpr int " + e.name + " = " + std::to_string(e.offset) + ";\n";
  // Every text with the conversions its caller passes, so that a loaded table whose texts
  // would take other arguments is refused.
  out += "\n// The printf conversions of every text, as printf_conversions gives them.\n";
  out += "struct text_conversions {\n  int offset;\n  const char* kinds;\n};\n";
  out += "inline constexpr text_conversions text_formats[] = {\n";
  for (const Entry& e : entries)
    if (e.kinds) out += "    {" + std::to_string(e.offset) + ", \"" + *e.kinds + "\"},\n";
  out += "};\n}  // namespace messages\n";
  return out;
}

// Writes `bytes` to `path` through a partial file, so that a failed run leaves no half file.
bool write_file(const std::string& path, const char* bytes, size_t size) {
  std::string partial = path + ".part";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(bytes, std::streamsize(size));
    if (!file.flush()) {
      std::fprintf(stderr, "%s: cannot be written\n", partial.c_str());
      return false;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool header = argc == 5 && std::string(argv[1]) == "--offsets";
  if (argc != 4 && !header) {
    std::fprintf(stderr,
                 "usage: %s SOURCE TOPICS OUTPUT\n       %s --offsets SOURCE TOPICS HEADER\n",
                 argv[0], argv[0]);
    return 2;
  }
  char** args = argv + (header ? 2 : 1);
  Builder b{args[0], args[1], {}};
  if (b.read_source()) {
    b.check_layout();
    if (header) b.check_names();
  }
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "%s: no %s written\n", args[2], header ? "header" : "table");
    return 1;
  }
  if (header) {
    std::string text = offsets_header(b.entries);
    return write_file(args[2], text.data(), text.size()) ? 0 : 1;
  }
  std::vector<uint8_t> table(message_table_size, 0);
  for (const Entry& e : b.entries)
    std::copy(e.bytes.begin(), e.bytes.end(), table.begin() + e.offset);
  scramble_table(table.data(), table.size());
  return write_file(args[2], reinterpret_cast<const char*>(table.data()), table.size()) ? 0 : 1;
}
