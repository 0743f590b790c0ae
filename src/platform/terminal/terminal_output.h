// The bytes that bring a terminal from the cells it shows to the cells it should show, kept
// apart from ncurses (which only looks up the terminal's strings) so that it is tested on
// its own. It remembers the terminal's cursor and attributes, so that each update is one
// write with as few colour changes and cursor moves as the cells allow: a blank needs only
// its background, a full block only its foreground, and a block character may be written
// as its complement with the colours the other way round, where only the cell's look counts.
#pragma once
#include <array>
#include <string>

#include "platform/terminal/terminal_grid.h"

// The terminal's strings (terminfo), null where it has none. `cup` is needed.
struct TermStrings {
  const char* cup = nullptr;    // cursor_address: row, column
  const char* cuf = nullptr;    // parm_right_cursor: columns
  const char* setaf = nullptr;  // set_a_foreground: colour
  const char* setab = nullptr;  // set_a_background: colour
  const char* sgr0 = nullptr;   // exit_attribute_mode
  const char* bold = nullptr;
  const char* blink = nullptr;  // where the terminal has none, blinking text is bold
  const char* rev = nullptr;    // reverse video, for a terminal without colours
  const char* clear = nullptr;  // clear_screen
  const char* civis = nullptr;  // cursor hidden, normal, very visible
  const char* cnorm = nullptr;
  const char* cvvis = nullptr;
  const char* cursor_shape = nullptr;  // Ss: DECSCUSR
  bool colours = true;
};

// A cell as the terminal is asked to show it: its colours are the terminal's colour
// numbers (ignored without colours).
struct OutCell {
  char32_t ch = U' ';
  int fg = 7, bg = 0;
  bool bold = false, blink = false, reverse = false;
  // Only the cell's look counts (a cell of a graphics picture): its character may be written
  // as another that looks the same. A cell of text keeps its character and colours.
  bool look_only = false;
  friend bool operator==(const OutCell&, const OutCell&) = default;
};

class TermWriter {
 public:
  explicit TermWriter(const TermStrings& s) : s_(s) {}
  // Writes `cell` at 0-based `row`, `col` of a terminal `cols` wide.
  void cell(int row, int col, int cols, const OutCell& cell);
  // The cursor: hidden (mode 0), an underline (1) or a block (2), at `row`, `col`.
  void cursor(int mode, int row, int col);
  void clear_screen();
  // Nothing is known of the terminal's state (another program wrote to it).
  void forget();
  // The bytes gathered since the last call.
  std::string take();
  // The same into `bytes`, which lends its buffer for the next ones (no allocation once the
  // buffers have grown).
  void take(std::string& bytes);

 private:
  void move_to(int row, int col);
  void attributes(const OutCell& c);
  void colours(int fg, int bg);
  void put(const char* s);
  std::string formatted(const char* cap, int p1);
  std::string formatted(const char* cap, int p1, int p2);

  // The strings formatted lately (tiparm prints them): an update sends the same few cursor
  // moves and colours again and again.
  struct Formatted {
    const char* cap = nullptr;
    int p1 = 0, p2 = 0, params = 0;
    std::string text;
  };
  std::array<Formatted, 128> formatted_{};

  TermStrings s_;
  std::string out_;
  int row_ = -1, col_ = -1;  // the terminal's cursor; -1: not known
  bool attrs_known_ = false;
  bool bold_ = false, blink_ = false, reverse_ = false;
  int fg_ = -1, bg_ = -1;  // -1: not known
  int cursor_mode_ = -1, shape_sent_ = -1;
};
