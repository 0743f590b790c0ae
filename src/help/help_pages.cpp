// Help files: read whole, cut at their page markers, shown one page at a time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "datafiles/regular_file.h"
#include "datafiles/text_file.h"
#include "help/help.h"
#include "keyboard/letter_groups.h"
#include "message_offsets.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "services/colours.h"
#include "services/error_box.h"
#include "services/key_codes.h"
#include "services/messages.h"
#include "services/sound_cues.h"
#include "state/program_paths.h"
#include "state/settings_record.h"

namespace {

constexpr long shortest_file = 5;
// Far beyond 64 pages of 22 lines; a larger file is refused as if memory were short.
constexpr long longest_file = 1L << 20;
constexpr int page_rows = 22;   // rows 0-21; row 22 holds the footer
constexpr int line_width = 79;  // a longer line goes on in the next row
constexpr int text_col = 2;

// Page `p` from row 0, each line at column 2, the footer below.
void draw_page(Window* w, int p) {
  const char* s = help_reading.help_pages[p];
  for (int row = 0; *s && row < page_rows;) {
    size_t n = std::strcspn(s, "\n\r");
    size_t start = 0;
    do {
      std::string piece(s + start, std::min(n - start, size_t(line_width)));
      wn_puts(w, row++, text_col, piece.c_str());
      start += line_width;
    } while (start < n && row < page_rows);
    s += n;
    if (*s) ++s;  // past the line end
  }
  wn_putsa(w, page_rows, 0, msg(messages::help_page_footer),
           attr(colour::light_grey, colour::blue) | bright);
}

}  // namespace

char* load_help_file(const char* name) {
  free_help_file();
  std::string path = paths.program_dir + name;
  // Not waiting on a pipe or a device: it opens at once, and is refused below.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    report_device_error(errno);
    error_box(msg(messages::help_cannot_open), name);
    return nullptr;
  }
  struct stat st;
  const char* failure = nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    failure = msg(messages::help_no_length);
  else if (st.st_size < shortest_file)
    failure = msg(messages::help_too_short);
  else if (st.st_size > longest_file)
    failure = msg(messages::help_no_memory);
  if (failure) {
    close(fd);
    error_box(failure, name);
    return nullptr;
  }

  long length = long(st.st_size);
  try {
    help_reading.help_text.assign(size_t(length) + 4, 0);
  } catch (const std::bad_alloc&) {
    close(fd);
    error_box(msg(messages::help_no_memory), name);
    return nullptr;
  }
  int err;
  long got = read_fully(fd, help_reading.help_text.data(), length + 4, err);
  close(fd);
  if (err != 0 || got == 0) {
    if (err != 0) report_device_error(err);
    error_box(msg(err != 0 ? messages::help_read_error : messages::help_nothing_read), name);
    free_help_file();
    return nullptr;
  }
  // Room for the terminator stays: at most length + 3 bytes are kept.
  got = std::min(got, length + 3);
  size_t kept = text_mode_translate(help_reading.help_text.data(), size_t(got));
  help_reading.help_text[kept] = 0;
  name_layout_home_keys(help_reading.help_text.data(), kept);
  split_help_pages(help_reading.help_text.data());
  return help_reading.help_text.data();
}

void free_help_file() {
  std::vector<char>().swap(help_reading.help_text);
  help_reading.help_pages[0] = nullptr;
  help_reading.help_page_count = 0;
}

int split_help_pages(char* text) {
  static const char marker[] = "@PAGE@";
  int count = 0;
  for (char* p = text;;) {
    char* m = std::strstr(p, marker);
    if (!m) {
      if (count == 0) {
        help_reading.help_pages[0] = "ERROR";
        count = 1;
      }
      break;
    }
    *m = 0;  // ends the page before
    p = m + sizeof marker - 1;
    if (*p == '\n') ++p;
    if (++count > max_help_pages) {
      count = max_help_pages;  // the text from the 65th marker on is dropped
      break;
    }
    help_reading.help_pages[count - 1] = p;
  }
  help_reading.help_pages[count] = nullptr;
  help_reading.help_page_count = count;
  return count;
}

void show_help_pages(Window* w) {
  int p = 0;
  for (;;) {
    draw_page(w, p);
    for (;;) {
      int scan = read_key() >> 8;
      if (scan == scan::esc) return;
      if (scan == scan::pgup) {
        if (p > 0) {
          --p;
          break;
        }
      } else if (p + 1 < help_reading.help_page_count) {
        ++p;
        break;
      }
      error_beep();
    }
    wn_clr(w);
  }
}
