// The key record KEYSTATS.CSV in the data folder: plain CSV, a header line and then one line
// a keystroke of every saved run, oldest first:
//
//   date,time,selection,expected,typed,ms
//   2026-03-05,14:02:31,1,a,a,412
//
// date and time: local, when the run's lines were written (the end of the run);
// selection: the selection code of the run, 1 to 15 (the exercise names of the history);
// expected, typed: the character asked for and the character the key gave, as key_field
// writes them; ms: milliseconds since the previous key of the run (0 for the first key, which
// starts the run's clock). A Backspace that corrects an exercise is no line: each mistake
// is the one line of the key typed wrong.
//
// The program writes it, keystrelle-report reads it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* key_record_file_name = "KEYSTATS.CSV";
inline constexpr const char* key_record_header = "date,time,selection,expected,typed,ms";
inline constexpr int key_record_columns = 6;

// A code page 437 character as the record writes it: "Space", "Enter" (carriage return and
// line feed alike), "Tab", "Backspace", a printable character as itself in UTF-8, any other
// code as "0x" and two hex digits (0x00: a key that gives no character).
std::string key_field(uint8_t ch);

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line
// break.
std::string csv_quote(const std::string& text);

// The fields of one CSV line (without its line end); false when a quoted field is not
// closed.
bool csv_split(const std::string& line, std::vector<std::string>& fields);
