#include "platform/terminal/terminal_output.h"

#include <curses.h>

#include <cstdint>
#include <utility>

#include "platform/cp437.h"
#include "platform/terminal/terminal_colors.h"

namespace {

// A control sequence of the form CSI parameters m (a colour or an attribute of xterm's
// kind), so that two of them can be sent as one.
bool is_sgr(const std::string& s) {
  return s.size() > 3 && s[0] == '\x1b' && s[1] == '[' && s.back() == 'm' &&
         s.find('\x1b', 1) == std::string::npos;
}

}  // namespace

void TermWriter::put(const char* s) {
  if (s) out_ += s;
}

std::string TermWriter::formatted(const char* cap, int p1) {
  Formatted& f =
      formatted_[(size_t(p1) * 31 + (reinterpret_cast<uintptr_t>(cap) >> 4)) % formatted_.size()];
  if (f.cap != cap || f.params != 1 || f.p1 != p1) {
    const char* text = tiparm(cap, p1);
    f = Formatted{cap, p1, 0, 1, text ? text : ""};
  }
  return f.text;
}

std::string TermWriter::formatted(const char* cap, int p1, int p2) {
  Formatted& f =
      formatted_[(size_t(p1) * 97 + size_t(p2) * 31 + (reinterpret_cast<uintptr_t>(cap) >> 4)) %
                 formatted_.size()];
  if (f.cap != cap || f.params != 2 || f.p1 != p1 || f.p2 != p2) {
    const char* text = tiparm(cap, p1, p2);
    f = Formatted{cap, p1, p2, 2, text ? text : ""};
  }
  return f.text;
}

void TermWriter::move_to(int row, int col) {
  if (row == row_ && col == col_) return;
  std::string cup = formatted(s_.cup, row, col);
  if (row == row_ && col_ >= 0 && col > col_ && s_.cuf) {
    std::string right = formatted(s_.cuf, col - col_);
    if (right.size() < cup.size()) cup = right;
  }
  out_ += cup;
  row_ = row;
  col_ = col;
}

void TermWriter::attributes(const OutCell& c) {
  if (attrs_known_ && c.bold == bold_ && c.blink == blink_ && c.reverse == reverse_) return;
  put(s_.sgr0);
  fg_ = bg_ = -1;  // the colours are the terminal's own again
  if (c.bold || (c.blink && !s_.blink)) put(s_.bold);
  if (c.blink) put(s_.blink);
  if (c.reverse) put(s_.rev);
  attrs_known_ = true;
  bold_ = c.bold;
  blink_ = c.blink;
  reverse_ = c.reverse;
}

void TermWriter::colours(int fg, int bg) {
  if (!s_.colours) return;
  std::string f = fg != fg_ && s_.setaf ? formatted(s_.setaf, fg) : "";
  std::string b = bg != bg_ && s_.setab ? formatted(s_.setab, bg) : "";
  if (is_sgr(f) && is_sgr(b)) {
    out_.append(f, 0, f.size() - 1);
    out_ += ';';
    out_.append(b, 2);
  } else {
    out_ += f;
    out_ += b;
  }
  fg_ = fg;
  bg_ = bg;
}

void TermWriter::cell(int row, int col, int cols, const OutCell& c) {
  move_to(row, col);
  bool plain = !c.bold && !c.blink && !c.reverse;
  bool plain_now = attrs_known_ && !bold_ && !blink_ && !reverse_;
  char32_t ch = c.ch, other = complement_block(ch);
  bool done = false;
  // What the terminal shows already may need no change: a blank on the background (its
  // attributes do not show), a full block in the foreground, a block character as it is
  // or as its complement with the colours the other way round.
  if (c.look_only && s_.colours) {
    if (attrs_known_ && !reverse_ && ch == U' ' && c.bg == bg_ && !c.reverse) {
      done = true;
    } else if (plain && plain_now) {
      if (c.fg == fg_ && c.bg == bg_) {
        done = true;
      } else if (other && c.fg == bg_ && c.bg == fg_) {
        ch = other;
        done = true;
      } else if ((ch == U' ' && c.bg == fg_) || (ch == U'\u2588' && c.fg == bg_)) {
        ch = other;
        done = true;
      } else if (ch == U'\u2588' && c.fg == fg_) {
        done = true;
      }
    }
  }
  int fg = c.fg, bg = c.bg;
  // Of a block character and its complement, the one that keeps one of the colours set.
  if (!done && c.look_only && plain && plain_now && other && ch != U' ' && ch != U'\u2588' &&
      (fg != fg_ && bg != bg_) && (bg == fg_ || fg == bg_)) {
    ch = other;
    std::swap(fg, bg);
  }
  if (!done) {
    attributes(c);
    colours(fg, bg);
  }
  append_utf8(out_, ch);
  // A character in the last column leaves the cursor where terminals differ.
  col_ = col + 1 < cols ? col + 1 : -1;
  if (col_ < 0) row_ = -1;
}

void TermWriter::cursor(int mode, int row, int col) {
  if (mode != 0) move_to(row, col);
  if (mode != cursor_mode_) {
    if (mode == 0) put(s_.civis);
    if (mode == 1 || (mode == 2 && !s_.cvvis)) put(s_.cnorm);
    if (mode == 2) put(s_.cvvis);
    cursor_mode_ = mode;
  }
  if (mode != 0 && s_.cursor_shape) {
    int shape = mode == 2 ? 1 : 3;  // DECSCUSR: a blinking block or underline
    if (shape != shape_sent_) out_ += formatted(s_.cursor_shape, shape);
    shape_sent_ = shape;
  }
}

void TermWriter::clear_screen() {
  put(s_.sgr0);  // cleared to the terminal's own background
  put(s_.clear);
  attrs_known_ = true;
  bold_ = blink_ = reverse_ = false;
  fg_ = bg_ = -1;
  row_ = col_ = 0;
}

void TermWriter::forget() {
  attrs_known_ = false;
  fg_ = bg_ = -1;
  row_ = col_ = -1;
  cursor_mode_ = shape_sent_ = -1;
}

std::string TermWriter::take() {
  std::string s;
  s.swap(out_);
  return s;
}

void TermWriter::take(std::string& bytes) {
  bytes.swap(out_);
  out_.clear();
}
