// The text forms of the key record, shared by the program and keystrelle-report.
#include "stats/key_record_format.h"

#include <cstdio>

#include "platform/cp437.h"

// The named cases come first, since space would otherwise pass as itself and the others as hex
// codes; code 0x1B, for one, gives "0x1B".
std::string key_field(uint8_t ch) {
  switch (ch) {
    case ' ':
      return "Space";
    case '\r':
    case '\n':
      return "Enter";
    case '\t':
      return "Tab";
    case '\b':
      return "Backspace";
    default:
      break;
  }
  if (ch < 0x20 || ch == 0x7F) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", ch);
    return hex;
  }
  std::string text;
  append_utf8(text, cp437_to_unicode(ch));
  return text;
}

// A lone quote character becomes four: one doubled inside, one on each side. csv_split turns them
// back into one.
std::string csv_quote(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool csv_split(const std::string& line, std::vector<std::string>& fields) {
  // One empty field is there from the start, so an empty line gives one field and "a," gives two,
  // the second empty.
  fields.assign(1, std::string());
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c != '"')
        fields.back() += c;
      else if (i + 1 < line.size() && line[i + 1] == '"')
        fields.back() += '"', ++i;
      else
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return !quoted;
}
