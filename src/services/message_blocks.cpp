// Reading the record blocks of the message table.
#include "services/message_blocks.h"

#include <cstring>

#include "services/messages.h"

namespace {

constexpr int end_row = 99;

// A record may end exactly at the table's end: with 40 bytes the last start is 12014 - 40 = 11974.
// Refusing size 0 keeps the loops below from staying on one record.
bool record_fits(int start, int size) {
  return start >= 0 && size > 0 && start + size <= message_table_size;
}

// The length is capped at the record, so a text that fills it needs no NUL.
std::string text_of(int start, int size) {
  const char* p = reinterpret_cast<const char*>(message_table + start);
  return std::string(p, strnlen(p, size_t(size)));
}

}  // namespace

std::string block_line(int offset, int record_size, int index) {
  int start = offset + index * record_size;
  return record_fits(start, record_size) ? text_of(start, record_size) : std::string();
}

std::vector<std::string> block_lines(int offset, int record_size, bool first_always) {
  std::vector<std::string> lines;
  for (int i = 0; record_fits(offset + i * record_size, record_size); ++i) {
    std::string line = block_line(offset, record_size, i);
    if (line.empty() && !(first_always && i == 0)) break;
    lines.push_back(line);
  }
  return lines;
}

std::vector<placed_text> placed_texts(int offset, int record_size) {
  std::vector<placed_text> texts;
  for (int i = 0;; ++i) {
    int start = offset + i * record_size;
    if (!record_fits(start, record_size)) break;
    int row = msg_word(start);
    if (row == end_row && i > 0) break;
    // With 24-byte records at offset 100, record 2 has its row at 148, column at 150 and up to 20
    // bytes of text from 152; record_size must be at least 4.
    texts.push_back({row, msg_word(start + 2), text_of(start + 4, record_size - 4)});
  }
  return texts;
}
