// The text-file reader.
#include "datafiles/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "datafiles/exercise_texts.h"
#include "datafiles/regular_file.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "services/error_box.h"
#include "services/shown_path.h"
#include "state/drill_characters.h"
#include "state/text_file_state.h"

namespace {

constexpr char end_of_file = 0x1A;  // Ctrl-Z
constexpr char no_key = '^';
constexpr long min_text_file_size = 5;
constexpr long buffer_spare = 4;

// A decoded character that has a plain form the keyboard can type; 0 when it has none.
const char* plain_form(char32_t cp) {
  switch (cp) {
    case U'\u2018':  // ‘ ’ ‚ ‛ ′
    case U'\u2019':
    case U'\u201A':
    case U'\u201B':
    case U'\u2032':
      return "'";
    case U'\u201C':  // “ ” „ ‟ ″
    case U'\u201D':
    case U'\u201E':
    case U'\u201F':
    case U'\u2033':
      return "\"";
    case U'\u2010':  // hyphen, non-breaking hyphen, figure dash, en and em dash, bar, minus
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2015':
    case U'\u2212':
      return "-";
    case U'\u2026':
      return "...";
    case U'\u00A0':  // no-break, figure and narrow no-break space
    case U'\u2007':
    case U'\u202F':
      return " ";
    case U'\uFEFF':  // byte-order mark
      return "";
    default:
      return nullptr;
  }
}

// The length of the well-formed UTF-8 sequence of two or more bytes at `p` (with `left`
// bytes available) and its code point; 0 when there is none.
int utf8_sequence(const unsigned char* p, size_t left, char32_t& cp) {
  int n;
  char32_t min;
  if (p[0] >= 0xC2 && p[0] <= 0xDF) {
    n = 2, cp = p[0] & 0x1F, min = 0x80;
  } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
    n = 3, cp = p[0] & 0x0F, min = 0x800;
  } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
    n = 4, cp = p[0] & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (left < size_t(n)) return 0;
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

size_t text_mode_translate(char* data, size_t length) {
  if (length == 0) return 0;  // an empty file may come without a buffer
  if (const void* eof = std::memchr(data, end_of_file, length))
    length = size_t(static_cast<const char*>(eof) - data);
  const auto* in = reinterpret_cast<const unsigned char*>(data);
  size_t out = 0;
  for (size_t i = 0; i < length;) {
    char32_t cp;
    int n = in[i] >= 0x80 ? utf8_sequence(in + i, length - i, cp) : 0;
    if (n == 0) {  // a plain byte; CR LF becomes LF
      if (!(in[i] == '\r' && i + 1 < length && in[i + 1] == '\n')) data[out++] = char(in[i]);
      ++i;
      continue;
    }
    i += size_t(n);
    // Every replacement is no longer than the sequence it replaces.
    if (const char* plain = plain_form(cp)) {
      for (; *plain; ++plain) data[out++] = *plain;
    } else {
      int ch = unicode_to_cp437(cp);
      data[out++] = ch >= 0x80 || ch == paragraph_mark ? char(ch) : no_key;
    }
  }
  return out;
}

void clean_text(char* text, const char* allowed) {
  for (char* p = text; *p != '\0'; ++p) {
    switch (*p) {
      case '\t':
      case '\v':
      case '\b':
      case '\f':
      case '\a':
        *p = ' ';
        break;
      default:
        if (*p != paragraph_mark && std::strchr(allowed, *p) == nullptr) *p = no_key;
    }
  }
}

char* read_text_file(const std::string& path) {
  set_text_position(2, 6);
  out_text("(Wait one moment please...)");

  // Only a regular file is a text: a directory, a pipe or a device does not open as one.
  int fd = open_regular_file(path, O_RDONLY);
  struct stat st;
  bool length_known = fd >= 0 && fstat(fd, &st) == 0;
  if (fd < 0) {
    int err = errno;
    report_device_error(err);
    switch (dos_error_from_errno(err)) {
      case dos_access_denied:
        error_box("PATH/SHARE error during READ for\n %s", shown_path(path).c_str());
        break;
      case dos_too_many_files:
        error_box("No FILE handles for READ,\nUnable to open\n  %s", shown_path(path).c_str());
        break;
      default:
        error_box("Unable to OPEN file\n%s\nFile not found.", shown_path(path).c_str());
    }
    return nullptr;
  }

  const char* failure = nullptr;
  std::vector<char> fresh;
  long length = length_known ? long(st.st_size) : 0;
  if (!length_known) {
    failure = "FileLength check failed for\n%s\nCannot use it.";
  } else if (length < min_text_file_size) {
    failure = "File has been clobbered.\n%s\nCannot use it.";
  } else if (length > max_text_file_size) {
    failure = "File is too large to type.\n%s\nCannot use it.";
  } else {
    try {
      fresh.assign(size_t(length + buffer_spare), '\0');
    } catch (const std::bad_alloc&) {
      failure = "MEMORY ERROR\nNo heap space for FileBuffer.\n%s";
    }
  }
  if (failure == nullptr) {
    size_t got = 0;
    int err = 0;
    while (got < fresh.size() - 1) {
      ssize_t n = read(fd, fresh.data() + got, fresh.size() - 1 - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) err = errno;
      if (n <= 0) break;
      got += size_t(n);
    }
    if (err != 0) {
      report_device_error(err);
      failure = "Read Error for file:\n%s\nPossible file corruption.";
    } else {
      got = text_mode_translate(fresh.data(), got);
      fresh[got] = '\0';
      if (got == 0) failure = "Attempt to read past EOF\nFile: %s\nFile corrupted";
    }
  }
  close(fd);
  if (failure != nullptr) {
    error_box(failure, shown_path(path).c_str());
    return nullptr;
  }

  loaded_text_file.text_buffer.swap(fresh);
  // Split before cleaning, so that the separators stand even on a keyboard without "@";
  // each text is then cleaned (what precedes the first separator is never used).
  int count = split_texts(loaded_text_file.text_buffer.data());
  for (int i = 0; i < count; ++i)
    clean_text(exercise_texts.text_table[i].text, drill_chars.typable_chars);
  return loaded_text_file.text_buffer.data();
}
