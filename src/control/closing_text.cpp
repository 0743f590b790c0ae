// The closing text and the print-out of the document file.
#include "control/closing_text.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/text_file.h"
#include "message_offsets.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/regular_open.h"
#include "platform/video.h"
#include "services/colours.h"
#include "services/key_waits.h"
#include "services/message_blocks.h"
#include "services/messages.h"
#include "state/program_paths.h"

namespace {

constexpr int extra_page_size = 73, closing_size = 75;
constexpr long longest_document = 4 << 20;  // the guide is a few pages

void print_lines(int offset, int record_size, bool first_always) {
  for (const std::string& line : block_lines(offset, record_size, first_always))
    con_printf(" %s\n", line.c_str());
}

void fresh_screen(int row, int col) {
  clear_screen(clear_all);
  set_text_color(colour::light_grey);
  set_text_position(row, col);
}

// The document is looked for in program_dir unless its name holds a folder.
std::string document_path() {
  std::string name = msg(messages::document_name);
  return name.find('/') == std::string::npos ? paths.program_dir + name : name;
}

// The whole file in code page 437, as text mode reads it; false when it cannot be read.
bool read_document(const std::string& path, std::string& text) {
  // A pipe or a device is not waited on, and the guide is a few pages at most.
  std::string bytes;
  int err = read_regular_file(path, bytes, longest_document);
  if (err != 0) report_device_error(err);
  bool ok = err == 0;
  std::vector<char> data(bytes.begin(), bytes.end());
  data.resize(text_mode_translate(data.data(), data.size()));
  text.assign(data.begin(), data.end());
  return ok;
}

}  // namespace

void show_closing_text() {
  if (paths.date_number % 9 == 0) {
    print_lines(messages::extra_page_lines, extra_page_size, true);
    con_printf("%s", msg(messages::extra_page_last));
    flush_keys();
    wait_any_key();
  }
  fresh_screen(1, 1);
  print_lines(messages::closing_lines, closing_size, false);
  flush_keys();
  if ((read_key() & 0xFF) == 'P') print_document_file();
  flush_keys();
  flush_keys();
}

void print_document_file() {
  fresh_screen(12, 12);
  con_printf("%s\n\n", msg(messages::print_prompt_1));
  con_printf("\t\t\t%s", msg(messages::print_prompt_2));
  wait_any_key();

  clear_screen(clear_all);
  set_text_position(12, 15);
  std::string text;
  if (!read_document(document_path(), text)) {
    con_printf("%s", msg(messages::document_missing));
    return;
  }
  con_printf("%s", msg(messages::printing));
  // The whole document goes to the spooler as one job, its last line too.
  bool printed_ok = print_text(text);
  fresh_screen(1, 1);
  if (printed_ok) con_printf("%s", msg(messages::printed));  // a failure has shown the device error
}
