// Builds the keyboard layout file from its readable description: draws the keyboard
// picture and every key image with the machine's own drawing and text operations (no front
// end), takes them back with get_image and writes header, picture and image block.
//
//   build_layout DESCRIPTION FONT TABLE_NAME_FILE OUTPUT
//
// TABLE_NAME_FILE holds the message table's file name on its first line; when it does not
// exist the name is "ks.msg".
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "keyboard/layout.h"
#include "keyboard/letter_groups.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace {

using image = std::vector<uint8_t>;

struct build_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --- The description -----------------------------------------------------------------

// The shift keys take the two codes whose legends Hidden Keys leaves visible. Esc (27)
// ends a typing run before its key is looked up, so the code is free for a key.
constexpr int left_shift_code = 27, right_shift_code = 28;

const std::map<std::string, int> key_names = {{"space", ' '},
                                              {"enter", enter_code},
                                              {"tab", 9},
                                              {"backspace", 8},
                                              {"caps_lock", caps_lock_code},
                                              {"left_shift", left_shift_code},
                                              {"right_shift", right_shift_code},
                                              {"left_ctrl", left_ctrl_code},
                                              {"right_ctrl", right_ctrl_code},
                                              {"left_alt", left_alt_code},
                                              {"right_alt", right_alt_code}};

struct key_desc {
  int line = 0;
  int row = 0;
  double pos = 0, units = 1;  // in key units from the block's left edge
  int rows = 1;               // rows the key spans downwards: 2 for an ISO Enter key
  int cap_class = 0;
  char shift = '-';
  int lower = 0, upper = 0;  // characters; upper 0 for a named key
  int third = 0;             // the character typed with AltGr, 0 for none
  // Which of lower, upper and third are dead keys: their character is only the legend, and
  // the key types nothing by itself.
  bool dead[3] = {false, false, false};
  bool lone = false;  // a key of one character printed: its shifted level types nothing
  std::vector<std::string> words;  // printed lines of a named key
  bool left = false;               // words at the face's left edge
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  image_ref legend{};  // where the key's legend lies in the image block
  offset_pair rest{};  // and where on the key it is drawn at rest
};

struct description {
  int width = 0, height = 0, origin_x = 0, origin_y = 0, unit_x = 0, unit_y = 0, gap = 0;
  uint32_t palette[16] = {};
  std::map<std::string, int> paint;
  std::vector<key_desc> keys;
  int blank_key = -1, blank_dx = 0, blank_dy = 0;
  std::vector<std::pair<int, int>> home_boxes;
  std::vector<double> finger_x;
  int finger_width = 2;
  std::string letters, numbers, symbols, capitals;
  std::vector<std::string> groups;  // the ADD MORE LETTERS groups, when the layout has its own
  bool high_keys = false;           // records for the code page 437 characters 128 to 255
  std::string language;             // the folder of the exercise texts, in a high-key layout
  // The characters a dead key makes: the dead key's legend, then each made character with
  // the character of the key typed after it.
  struct composed {
    int dead_legend, made, base, line;
  };
  std::vector<composed> compositions;
};

std::vector<std::string> split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The text after the first `count` words of a line, without the blanks around it.
std::string rest_after(const std::string& line, size_t count) {
  size_t i = 0;
  for (size_t n = 0; n < count; ++n) {
    i = line.find_first_not_of(" \t", i);
    i = line.find_first_of(" \t", i);
    if (i == std::string::npos) return {};
  }
  size_t b = line.find_first_not_of(" \t", i);
  if (b == std::string::npos) return {};
  size_t e = line.find_last_not_of(" \t\r");
  return line.substr(b, e - b + 1);
}

// The length of the UTF-8 sequence that starts at text[i] (1 for a plain byte) and its
// character; 0 when the bytes there are no sequence of two or three bytes.
size_t utf8_at(const std::string& text, size_t i, char32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  size_t left = text.size() - i;
  if (b(0) < 0x80) {
    cp = b(0);
    return 1;
  }
  if (left >= 2 && (b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80) {
    cp = char32_t((b(0) & 0x1F) << 6 | (b(1) & 0x3F));
    return 2;
  }
  if (left >= 3 && (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80) {
    cp = char32_t((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    return 3;
  }
  return 0;
}

// The code page 437 code of a word that is one character: a byte, or one UTF-8 encoded
// character that code page 437 has (such as the pound sign). -1 for anything else.
int single_char(const std::string& word) {
  if (word.size() == 1) return static_cast<unsigned char>(word[0]);
  char32_t cp = 0;
  if (word.empty() || utf8_at(word, 0, cp) != word.size() || cp < 0x80) return -1;
  return unicode_to_cp437(cp);
}

// The words printed on a key, written in UTF-8, in code page 437.
std::string key_words_cp437(const std::string& text) {
  std::string out;
  char32_t cp = 0;
  for (size_t i = 0, n = 0; i < text.size(); i += n) {
    n = utf8_at(text, i, cp);
    int c = n ? (cp < 0x80 ? int(cp) : unicode_to_cp437(cp)) : -1;
    if (c <= 0) throw build_error("the words on a key hold a character code page 437 lacks");
    out += char(c);
  }
  return out;
}

// A character word of a key line: "dead:X" names a dead key whose legend is X.
int level_char(const std::string& word, bool& dead) {
  dead = word.rfind("dead:", 0) == 0 && word.size() > 5;
  return single_char(dead ? word.substr(5) : word);
}

int char_code(const std::string& word) {
  if (int c = single_char(word); c >= 0) return c;
  auto it = key_names.find(word);
  if (it == key_names.end()) throw build_error("unknown key name \"" + word + "\"");
  return it->second;
}

int to_int(const std::string& word) {
  size_t used = 0;
  int v = std::stoi(word, &used, 0);
  if (used != word.size()) throw build_error("not a number: " + word);
  return v;
}

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) throw build_error("a list ends with a lone backslash");
    switch (text[i]) {
      case 's':
        out += ' ';
        break;
      case 'e':
        out += '\x11';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        throw build_error(std::string("unknown escape \\") + text[i]);
    }
  }
  return out;
}

description read_description(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw build_error("cannot read " + path);
  description d;
  int row = -1, line_no = 0, colors = 0;
  double pos = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_no;
    auto w = split(line);
    if (w.empty() || w[0][0] == '#') continue;
    auto need = [&](size_t n) {
      if (w.size() < n) throw build_error("line " + std::to_string(line_no) + ": too few values");
    };
    try {
      const std::string& word = w[0];
      if (word == "picture") {
        need(3), d.width = to_int(w[1]), d.height = to_int(w[2]);
      } else if (word == "origin") {
        need(3), d.origin_x = to_int(w[1]), d.origin_y = to_int(w[2]);
      } else if (word == "unit") {
        need(3), d.unit_x = to_int(w[1]), d.unit_y = to_int(w[2]);
      } else if (word == "gap") {
        need(2), d.gap = to_int(w[1]);
      } else if (word == "color") {
        need(5);
        int i = to_int(w[1]), r = to_int(w[2]), g = to_int(w[3]), b = to_int(w[4]);
        if (i < 0 || i > 15 || r < 0 || r > 63 || g < 0 || g > 63 || b < 0 || b > 63)
          throw build_error("a colour is index 0-15 and components 0-63");
        d.palette[i] = uint32_t(r | g << 8 | b << 16);
        ++colors;
      } else if (word == "paint") {
        need(3), d.paint[w[1]] = to_int(w[2]);
      } else if (word == "row") {
        ++row, pos = 0;
      } else if (word == "skip") {
        need(2), pos += std::stod(w[1]);
      } else if (word == "key") {
        need(5);
        if (row < 0) throw build_error("a key before the first row");
        key_desc k;
        k.line = line_no, k.row = row, k.pos = pos;
        // UNITS, or UNITSxROWS for a key that reaches into the rows below.
        std::string size = w[1];
        if (size_t x = size.find('x'); x != std::string::npos) {
          k.rows = to_int(size.substr(x + 1));
          if (k.rows < 1) throw build_error("a key spans at least one row");
          size.erase(x);
        }
        k.units = std::stod(size);
        k.cap_class = to_int(w[2]);
        k.shift = w[3][0];
        if (level_char(w[4], k.dead[0]) >= 0) {
          need(6);
          k.lower = level_char(w[4], k.dead[0]);
          k.lone = w[5] == "none";
          k.upper = k.lone ? 0 : level_char(w[5], k.dead[1]);
          if (k.upper < 0) throw build_error("a key of two characters names both");
          if (w.size() > 6 && (k.third = level_char(w[6], k.dead[2])) < 0)
            throw build_error("the AltGr character of a key is one character");
          if (!d.high_keys && (k.lower >= layout_chars || k.third != 0))
            throw build_error(
                "a key types a character above 127 or with AltGr only in a layout "
                "with high_keys");
        } else {
          k.lower = char_code(w[4]);
          std::string words = key_words_cp437(rest_after(line, 5));
          if (!words.empty() && words[0] == '<') k.left = true, words.erase(0, 1);
          for (size_t b = 0; !words.empty();) {
            size_t e = words.find('|', b);
            k.words.push_back(words.substr(b, e == std::string::npos ? e : e - b));
            if (e == std::string::npos) break;
            b = e + 1;
          }
        }
        if (k.shift != 'L' && k.shift != 'R' && k.shift != '-')
          throw build_error("the shift side is L, R or -");
        if ((k.shift == '-') != (k.upper == 0 && !k.lone))
          throw build_error("a key with an upper character names its shift key");
        pos += k.units;
        d.keys.push_back(k);
      } else if (word == "high_keys") {
        d.high_keys = true;
      } else if (word == "language") {
        need(2);
        if (w[1].size() != 2 || !std::isalpha(static_cast<unsigned char>(w[1][0])) ||
            !std::isalpha(static_cast<unsigned char>(w[1][1])))
          throw build_error("the language is two letters");
        d.language = w[1];
      } else if (word == "compose") {
        // compose dead:X MADE BASE MADE BASE ...
        bool dead = false;
        int legend = w.size() > 1 ? level_char(w[1], dead) : -1;
        if (!dead || legend < 0 || w.size() < 4 || w.size() % 2 != 0)
          throw build_error("compose names a dead key and pairs of made and base characters");
        for (size_t i = 2; i + 1 < w.size(); i += 2) {
          int made = single_char(w[i]), base = w[i + 1] == "space" ? ' ' : single_char(w[i + 1]);
          if (made < 0 || base < 0) throw build_error("compose pairs are single characters");
          d.compositions.push_back({legend, made, base, line_no});
        }
      } else if (word == "blank") {
        need(4), d.blank_key = char_code(w[1]), d.blank_dx = to_int(w[2]),
                 d.blank_dy = to_int(w[3]);
      } else if (word == "home_box") {
        need(3), d.home_boxes.push_back({char_code(w[1]), char_code(w[2])});
      } else if (word == "finger_line") {
        for (size_t i = 1; i < w.size(); ++i) d.finger_x.push_back(std::stod(w[i]));
      } else if (word == "finger_width") {
        need(2), d.finger_width = to_int(w[1]);
      } else if (word == "letters") {
        d.letters = key_words_cp437(unescape(rest_after(line, 1)));
      } else if (word == "groups") {
        for (size_t i = 1; i < w.size(); ++i) d.groups.push_back(key_words_cp437(unescape(w[i])));
      } else if (word == "numbers") {
        d.numbers = key_words_cp437(unescape(rest_after(line, 1)));
      } else if (word == "symbols") {
        d.symbols = key_words_cp437(unescape(rest_after(line, 1)));
      } else if (word == "capitals") {
        d.capitals = key_words_cp437(unescape(rest_after(line, 1)));
      } else {
        throw build_error("unknown word \"" + word + "\"");
      }
    } catch (const std::logic_error&) {  // std::stoi and std::stod
      throw build_error(path + ":" + std::to_string(line_no) + ": not a number");
    } catch (const build_error& e) {
      throw build_error(path + ":" + std::to_string(line_no) + ": " + e.what());
    }
  }
  if (colors != 16) throw build_error("the description needs 16 colours");
  if (d.finger_x.size() != 4) throw build_error("finger_line needs the x of four rows");
  if (d.home_boxes.size() != 2) throw build_error("the description needs two home boxes");
  if (d.blank_key < 0) throw build_error("the description names no blank patch");
  for (const char* role :
       {"case", "rim", "outline", "face", "light", "shade", "pressed", "ink", "wrong", "mark"})
    if (!d.paint.count(role)) throw build_error(std::string("no paint for ") + role);
  return d;
}

// --- Drawing -------------------------------------------------------------------------

int paint(const description& d, const char* role) {
  return d.paint.at(role);
}

image grab(int x1, int y1, int x2, int y2) {
  image b(image_size(x1, y1, x2, y2));
  get_image(x1, y1, x2, y2, b.data());
  return b;
}

void fill(int color, int x1, int y1, int x2, int y2) {
  set_color(color);
  rectangle(rect_fill, x1, y1, x2, y2);
}

// A key cap in its three states: the face sits on a sloped skirt, lit from the top left;
// pressing moves it down and, fully pressed, lights it in the prompt colour.
constexpr int skirt_side = 3, skirt_top = 3, skirt_bottom = 5;

struct face_box {
  int x1, y1, x2, y2;
};
face_box face_of(int w, int h, int state) {
  return {skirt_side, skirt_top + state, w - 1 - skirt_side, h - 1 - skirt_bottom + state};
}

void draw_cap(const description& d, int x, int y, int w, int h, int state) {
  fill(paint(d, "shade"), x, y, x + w - 1, y + h - 1);
  if (state != cap_down) {  // the lit sides: top and left
    fill(paint(d, "light"), x + 1, y + 1, x + w - 2, y + 1 + state);
    fill(paint(d, "light"), x + 1, y + 1, x + 1, y + h - 3);
  }
  set_color(paint(d, "outline"));
  rectangle(rect_border, x, y, x + w - 1, y + h - 1);
  face_box f = face_of(w, h, state);
  fill(paint(d, state == cap_down ? "pressed" : "face"), x + f.x1, y + f.y1, x + f.x2, y + f.y2);
}

// Ink of a line of text in the console font, read back from the graphics text layer.
struct mask {
  int w = 0, h = 0;
  std::vector<uint8_t> ink;  // w * h
  bool at(int x, int y) const { return ink[size_t(y * w + x)] != 0; }
};

constexpr int band_top = 2, band_bottom = 11;  // rows of a capital in the 8x16 glyphs

// The rows a line of text keeps: those of a capital and whatever ink lies beyond them, or
// the capital's rows and two more below (the large letters).
enum class rows { capital, large_letter };

mask text_line(const std::string& text, int scale, rows kept) {
  set_viewport(0, 0, 639, 479);
  clear_screen(clear_all);
  set_text_window(1, 1, 30, 80);
  set_text_position(1, 1);
  set_text_color(15);
  out_text(text.c_str());
  int cols = int(text.size()) * 8;
  int top = band_top, bottom = kept == rows::large_letter ? 13 : band_bottom;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < cols; ++x)
      if (get_pixel(x, y) == 15) top = std::min(top, y), bottom = std::max(bottom, y);
  auto ink = [&](int x, int y) { return x >= 0 && x < cols && get_pixel(x, y) == 15; };
  mask m;
  m.w = cols * scale, m.h = (bottom - top + 1) * scale;
  m.ink.assign(size_t(m.w * m.h), 0);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      int sx = x / scale, sy = top + y / scale;
      bool on = ink(sx, sy);
      // Enlarged, the glyphs' two-pixel strokes would grow four pixels wide and heavy: the
      // last enlarged column of each horizontal run is left out, making them three.
      if (scale > 1 && on && ink(sx - 1, sy) && !ink(sx + 1, sy) && x % scale == scale - 1)
        on = false;
      m.ink[size_t(y * m.w + x)] = on;
    }
  clear_screen(clear_all);
  return m;
}

// Lines centred under each other (or flush left), a pixel apart.
mask stack(const std::vector<mask>& lines, bool left) {
  mask m;
  for (const mask& l : lines) m.w = std::max(m.w, l.w), m.h += l.h;
  m.h += int(lines.size() - 1);
  m.ink.assign(size_t(m.w * m.h), 0);
  int y0 = 0;
  for (const mask& l : lines) {
    int x0 = left ? 0 : (m.w - l.w) / 2;
    for (int y = 0; y < l.h; ++y)
      for (int x = 0; x < l.w; ++x) m.ink[size_t((y0 + y) * m.w + x0 + x)] = l.at(x, y);
    y0 += l.h + 1;
  }
  return m;
}

// The first and the last row of a character's glyph that hold ink.
std::pair<int, int> ink_rows(int c) {
  set_viewport(0, 0, 639, 479);
  clear_screen(clear_all);
  set_text_window(1, 1, 30, 80);
  set_text_position(1, 1);
  set_text_color(15);
  out_text(std::string(1, char(c)).c_str());
  int first = 16, last = -1;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if (get_pixel(x, y) == 15) first = std::min(first, y), last = std::max(last, y);
  clear_screen(clear_all);
  return {first, last};
}

// A legend image: ink on white with a one-pixel margin, so that drawn with AND it leaves
// the cap's colour everywhere but on the ink.
constexpr int scratch_x = 0, scratch_y = 32;

image legend_image(const description& d, const mask& m) {
  set_viewport(0, 0, 639, 479);
  fill(15, scratch_x, scratch_y, scratch_x + m.w + 1, scratch_y + m.h + 1);
  set_color(paint(d, "ink"));
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.at(x, y)) set_pixel(scratch_x + 1 + x, scratch_y + 1 + y);
  return grab(scratch_x, scratch_y, scratch_x + m.w + 1, scratch_y + m.h + 1);
}

// A glyph whose ink is a mark of at most this many rows (a quote, a dash, a tilde).
constexpr int mark_rows = 4;

// Two legends side by side, the second at the bottom: the AltGr character right of the
// others, as keyboards print it.
mask beside(const mask& a, const mask& b) {
  mask m;
  m.w = a.w + 2 + b.w, m.h = std::max(a.h, b.h);
  m.ink.assign(size_t(m.w * m.h), 0);
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) m.ink[size_t(((m.h - a.h) / 2 + y) * m.w + x)] = a.at(x, y);
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) m.ink[size_t((m.h - b.h + y) * m.w + a.w + 2 + x)] = b.at(x, y);
  return m;
}

mask two_level_legend(const key_desc& k);

mask key_legend(const key_desc& k) {
  if (k.third == 0) return two_level_legend(k);
  mask third = text_line(std::string(1, char(k.third)), 1, rows::capital);
  return beside(two_level_legend(k), third);
}

mask two_level_legend(const key_desc& k) {
  auto glyph = [](int c) { return std::string(1, char(c)); };
  if (k.lone) return text_line(glyph(k.lower), 1, rows::capital);
  if (k.upper == 0) {
    std::vector<mask> lines;
    for (const std::string& w : k.words) lines.push_back(text_line(w, 1, rows::capital));
    if (lines.empty()) return mask{8, 8, std::vector<uint8_t>(64, 0)};  // the space bar
    return stack(lines, k.left);
  }
  // A letter key shows its capital enlarged; a capital whose accent reaches too high for
  // that (Ñ) is printed as its two letters.
  constexpr int tallest_large_letter = 26;
  if (cp437_has_capital(uint8_t(k.lower)) && k.upper == cp437_capital(uint8_t(k.lower))) {
    mask large = text_line(glyph(k.upper), 2, rows::large_letter);
    if (large.h <= tallest_large_letter) return large;
  }
  // Two small marks one over the other read as one sign: " over ' as a semicolon, _ over
  // - as an equals sign. Such a pair is printed side by side, the upper character first,
  // each at its height in the line as a text shows it.
  auto [upper_top, upper_bottom] = ink_rows(k.upper);
  auto [lower_top, lower_bottom] = ink_rows(k.lower);
  if (upper_bottom - upper_top < mark_rows && lower_bottom - lower_top < mark_rows)
    return text_line(glyph(k.upper) + (k.third ? "" : " ") + glyph(k.lower), 1, rows::capital);
  return stack(
      {text_line(glyph(k.upper), 1, rows::capital), text_line(glyph(k.lower), 1, rows::capital)},
      false);
}

// A thick cross, the mark of a wrongly pressed key.
void draw_cross(int x, int y, int size, int thickness) {
  for (int t = -thickness; t <= thickness; ++t) {
    move_to(x + std::max(t, 0), y + std::max(-t, 0));
    line_to(x + size - 1 + std::min(t, 0), y + size - 1 - std::max(t, 0));
    move_to(x + size - 1 - std::max(t, 0), y + std::max(-t, 0));
    line_to(x - std::min(t, 0), y + size - 1 - std::max(t, 0));
  }
}

// The shift mark: an arrow pointing up.
void draw_up_arrow(int x, int y, int w, int h) {
  int head = w / 2 + 1;
  for (int r = 0; r < head; ++r) {
    move_to(x + w / 2 - r, y + r);
    line_to(x + (w - 1) / 2 + r, y + r);
  }
  rectangle(rect_fill, x + w / 2 - w / 5, y + head, x + (w - 1) / 2 + w / 5, y + h - 1);
}

// --- The layout ------------------------------------------------------------------------

struct image_block {
  image bytes;
  // Keyed by the bytes as a string: GCC 12 sees an overread in the memcmp of a vector
  // comparison that is not there.
  std::map<std::string, uint16_t> known;
  image_ref add(const image& im) {
    std::string key(im.begin(), im.end());
    if (auto it = known.find(key); it != known.end()) return {it->second, 0};
    if (bytes.size() + im.size() > 0xFFFF) throw build_error("the key images exceed 64 KB");
    uint16_t at = uint16_t(bytes.size());
    bytes.insert(bytes.end(), im.begin(), im.end());
    known[key] = at;
    return {at, 0};
  }
};

int16_t i16(int v) {
  if (v < INT16_MIN || v > INT16_MAX) throw build_error("a coordinate does not fit 16 bits");
  return int16_t(v);
}

const key_desc& key_for(const description& d, int code) {
  for (const key_desc& k : d.keys)
    if ((k.lower == code && !k.dead[0]) || (k.upper == code && !k.dead[1]) ||
        (k.third == code && !k.dead[2]))
      return k;
  throw build_error("no key types character " + std::to_string(code));
}

void place_keys(description& d) {
  int half = d.gap / 2;
  for (key_desc& k : d.keys) {
    k.x1 = d.origin_x + int(std::lround(k.pos * d.unit_x)) + half;
    k.x2 = d.origin_x + int(std::lround((k.pos + k.units) * d.unit_x)) - (d.gap - half) - 1;
    k.y1 = d.origin_y + k.row * d.unit_y + half;
    k.y2 = d.origin_y + (k.row + k.rows) * d.unit_y - (d.gap - half) - 1;
    if (k.x1 < 0 || k.y1 < 0 || k.x2 >= d.width || k.y2 >= d.height)
      throw build_error("line " + std::to_string(k.line) + ": the key lies outside the picture");
  }
  // A key that spans rows must leave room in the rows below it.
  for (const key_desc& a : d.keys)
    for (const key_desc& b : d.keys)
      if (&a < &b && a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2)
        throw build_error("line " + std::to_string(b.line) + ": the key overlaps the key of line " +
                          std::to_string(a.line));
}

// The keys inside a home-key frame, from its first key to its last along their row.
std::vector<const key_desc*> home_row_keys(const description& d, std::pair<int, int> box) {
  const key_desc &first = key_for(d, box.first), &last = key_for(d, box.second);
  std::vector<const key_desc*> keys;
  for (const key_desc& k : d.keys)
    if (k.row == first.row && k.pos >= first.pos && k.pos <= last.pos) keys.push_back(&k);
  return keys;
}

// HOME Keys Only drills the first nine master letters: they must be the keys of the two
// home-key frames, left to right, and the space bar.
void check_home_letters(const description& d) {
  std::string home;
  for (const auto& box : d.home_boxes)
    for (const key_desc* k : home_row_keys(d, box)) home += char(k->lower);
  if (home.size() != 8)
    throw build_error("the two home-key frames hold " + std::to_string(home.size()) +
                      " keys, not 8");
  if (d.letters.compare(0, 9, home + ' ') != 0)
    throw build_error("the letters list must begin with the home keys \"" + home +
                      "\" and the space");
}

// The groups follow the home keys and the space in the letters list, which the file keeps;
// the header records how many characters each takes.
void write_letter_groups(layout_header& h, const description& d) {
  if (d.groups.empty()) return;
  if (d.groups.size() != size_t(letter_group_count))
    throw build_error("the groups line needs " + std::to_string(letter_group_count) + " groups");
  std::string joined;
  for (size_t i = 0; i < d.groups.size(); ++i) {
    if (d.groups[i].empty() || d.groups[i].size() > 255) throw build_error("a group is empty");
    joined += d.groups[i];
    h.letter_groups[i] = uint8_t(d.groups[i].size());
  }
  if (d.letters.compare(home_key_count + 1, joined.size(), joined) != 0)
    throw build_error("the letters list must go on after the space with the groups \"" + joined +
                      "\"");
}

void write_table_name(layout_header& h, const std::string& path) {
  std::string name = "ks.msg";
  if (std::ifstream in(path); in) {
    std::getline(in, name);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  }
  if (name.empty() || name.size() > 11)
    throw build_error("the message table name needs 1-11 characters");
  // The name stands at every third position from 3 on; filler bytes around it are never 0,
  // and everything after the name is, so that a reader stops right after its last character.
  uint32_t seed = 0x4B53;
  for (int i = 0; i < table_name_size; ++i) {
    seed = seed * 1103515245u + 12345u;
    h.table_name_field[i] = char(0x21 + (seed >> 16) % 94);
  }
  for (size_t i = 0; i < name.size(); ++i) h.table_name_field[3 + 3 * i] = name[i];
  std::fill(h.table_name_field + 3 * name.size() + 1, h.table_name_field + table_name_size, 0);
}

void copy_list(char* field, const std::string& list, const char* what, size_t most) {
  if (list.size() > most)
    throw build_error(std::string("the ") + what + " list is longer than " + std::to_string(most));
  std::memcpy(field, list.data(), list.size());
}

struct built {
  layout_header header{};
  image picture;
  image block;
  high_key_block high{};
  std::vector<int> dead_legends;  // the legend of each dead stroke, in their order
};

// The characters made with a dead key: the base key's record, typed after the dead stroke.
void write_compositions(built& out, const description& d) {
  for (const auto& c : d.compositions) {
    auto at = std::find(out.dead_legends.begin(), out.dead_legends.end(), c.dead_legend);
    std::string where = "line " + std::to_string(c.line) + ": ";
    if (at == out.dead_legends.end()) throw build_error(where + "compose names no dead key");
    auto record = [&](int code) -> key_shape& {
      return code < layout_chars ? out.header.key_shapes[code]
                                 : out.high.key_shapes[code - layout_chars];
    };
    const key_shape base = record(c.base);
    key_shape& made = record(c.made);
    if (base.character == 0 || base.dead_stroke != 0)
      throw build_error(where + "no key types the base character " + std::to_string(c.base));
    if (made.character != 0)
      throw build_error(where + "a key types character " + std::to_string(c.made));
    made = base;
    made.character = uint8_t(c.made);
    made.dead_stroke = uint8_t(at - out.dead_legends.begin() + 1);
  }
}

built build(description& d, const std::string& table_name_path) {
  place_keys(d);
  check_home_letters(d);
  built out;
  layout_header& h = out.header;
  image_block block;

  set_video_mode(0x12);
  if (!remap_palette(d.palette)) throw build_error("the palette is refused");
  for (int i = 0; i < 16; ++i) h.palette[i] = d.palette[i];

  // Cap images, one size a class.
  std::map<int, std::pair<int, int>> class_size;
  for (const key_desc& k : d.keys) {
    std::pair<int, int> size{k.x2 - k.x1 + 1, k.y2 - k.y1 + 1};
    if (k.cap_class < 0 || k.cap_class >= cap_classes)
      throw build_error("line " + std::to_string(k.line) + ": cap class out of 0-6");
    auto [it, fresh] = class_size.emplace(k.cap_class, size);
    if (!fresh && it->second != size)
      throw build_error("line " + std::to_string(k.line) +
                        ": keys of one cap class differ in size");
  }
  if (int(class_size.size()) != cap_classes) throw build_error("every cap class needs a key");
  set_viewport(0, 0, 639, 479);
  std::map<int, std::vector<image>> caps;
  for (auto [cls, size] : class_size) {
    for (int state = cap_rest; state <= cap_down; ++state) {
      clear_screen(clear_all);
      draw_cap(d, scratch_x, scratch_y, size.first, size.second, state);
      caps[cls].push_back(
          grab(scratch_x, scratch_y, scratch_x + size.first - 1, scratch_y + size.second - 1));
      h.cap_images[cls][state] = block.add(caps[cls].back());
    }
  }

  // The wrong-key mark: drawn with OR, then with AND, it paints the cross in its colour
  // with a black edge and leaves the rest of the key as it was.
  int key_h = d.unit_y - d.gap, mark_w = 30, mark_h = key_h - 2, cross = 26;
  int cx = scratch_x + (mark_w - cross) / 2, cy = scratch_y + (mark_h - cross) / 2;
  clear_screen(clear_all);
  set_color(paint(d, "wrong"));
  draw_cross(cx, cy, cross, 2);
  h.wrong_mark_1 =
      block.add(grab(scratch_x, scratch_y, scratch_x + mark_w - 1, scratch_y + mark_h - 1));
  fill(15, scratch_x, scratch_y, scratch_x + mark_w - 1, scratch_y + mark_h - 1);
  set_color(0);
  draw_cross(cx, cy, cross, 3);
  set_color(paint(d, "wrong"));
  draw_cross(cx, cy, cross, 2);
  h.wrong_mark_2 =
      block.add(grab(scratch_x, scratch_y, scratch_x + mark_w - 1, scratch_y + mark_h - 1));
  h.wrong_mark_width = i16(mark_w);

  // The shift mark, taken from a pressed shift cap so that its ground is the pressed face.
  constexpr int shift_mark_x = 55, shift_mark_y = 15, arrow_w = 15, arrow_h = 15;
  const key_desc& lshift = key_for(d, left_shift_code);
  clear_screen(clear_all);
  put_image(scratch_x, scratch_y, caps[lshift.cap_class][cap_down].data(), put_pset);
  set_color(paint(d, "mark"));
  draw_up_arrow(scratch_x + shift_mark_x, scratch_y + shift_mark_y, arrow_w, arrow_h);
  h.shift_mark = block.add(grab(scratch_x + shift_mark_x, scratch_y + shift_mark_y,
                                scratch_x + shift_mark_x + arrow_w - 1,
                                scratch_y + shift_mark_y + arrow_h - 1));
  bool altgr = std::any_of(d.keys.begin(), d.keys.end(), [](const key_desc& k) { return k.third; });
  std::vector<int> shift_keys = {left_shift_code, right_shift_code};
  if (altgr) shift_keys.push_back(right_alt_code);
  for (int code : shift_keys) {
    const key_desc& k = key_for(d, code);
    face_box f = face_of(k.x2 - k.x1 + 1, k.y2 - k.y1 + 1, cap_down);
    if (shift_mark_x + arrow_w - 1 > f.x2 || shift_mark_y < f.y1 ||
        shift_mark_y + arrow_h - 1 > f.y2)
      throw build_error("the shift mark does not fit the pressed face of a shift key");
  }

  // Legends and key records.
  int max_legend_w = 0, max_legend_h = 0;
  for (key_desc& k : d.keys) {
    mask m = key_legend(k);
    image legend = legend_image(d, m);
    image_ref ref = block.add(legend);
    int lw = m.w + 2, lh = m.h + 2, w = k.x2 - k.x1 + 1, ht = k.y2 - k.y1 + 1;
    face_box f = face_of(w, ht, cap_rest);
    int fw = f.x2 - f.x1 + 1, fh = f.y2 - f.y1 + 1;
    if (lw > fw || lh > fh)
      throw build_error("line " + std::to_string(k.line) + ": the legend (" + std::to_string(lw) +
                        "x" + std::to_string(lh) + ") is larger than the key face (" +
                        std::to_string(fw) + "x" + std::to_string(fh) + ")");
    offset_pair rest{i16(k.left ? f.x1 + 2 : f.x1 + (fw - lw) / 2), i16(f.y1 + (fh - lh) / 2)};
    k.legend = ref, k.rest = rest;
    const int codes[3] = {k.lower, k.upper, k.third};
    for (int level = 0; level < 3; ++level) {
      int code = codes[level];
      // Without high keys a character above 127 (the pound sign of a UK keyboard) is printed
      // on its key but has no record: the records cover the codes 0 to 127.
      if (code == 0 || (code >= layout_chars && !d.high_keys)) continue;
      int shift = level == 0       ? 0
                  : level == 2     ? right_alt_code
                  : k.shift == 'L' ? left_shift_code
                                   : right_shift_code;
      key_shape* slot = nullptr;
      if (k.dead[level]) {
        if (out.dead_legends.size() == size_t(dead_stroke_count))
          throw build_error("line " + std::to_string(k.line) + ": more than 8 dead keys");
        out.dead_legends.push_back(code);
        slot = &out.high.dead_strokes[out.dead_legends.size() - 1];
      } else {
        slot = code < layout_chars ? &h.key_shapes[code] : &out.high.key_shapes[code - 128];
        if (slot->character) throw build_error("two keys type character " + std::to_string(code));
        slot->character = uint8_t(code);
      }
      key_shape& s = *slot;
      s.legend = ref;
      s.legend_width = i16(lw), s.legend_height = i16(lh);
      s.shift_code = i16(shift);
      s.cap_class = i16(k.cap_class);
      s.x1 = i16(k.x1), s.y1 = i16(k.y1), s.x2 = i16(k.x2), s.y2 = i16(k.y2);
      s.rest_offset = rest;
      s.half_offset = {rest.dx, i16(rest.dy + 1)};
      s.down_offset = {rest.dx, i16(rest.dy + 2)};
    }
    if (k.lower != enter_code && k.lower != left_shift_code && k.lower != right_shift_code)
      max_legend_w = std::max(max_legend_w, lw), max_legend_h = std::max(max_legend_h, lh);
  }

  // The Enter key also types the carriage return, which is how the drills ask for it. Its
  // legend area is the one blank pixel at the legend's corner, so that Hidden Keys leaves
  // the Enter legend visible as it does for the line feed.
  h.key_shapes[13] = h.key_shapes[enter_code];
  h.key_shapes[13].character = 13;
  h.key_shapes[13].legend_width = h.key_shapes[13].legend_height = 1;
  write_compositions(out, d);
  if (d.high_keys) std::memcpy(h.high_keys_tag, high_keys_mark, sizeof high_keys_mark);
  if (!d.language.empty() && !d.high_keys)
    throw build_error("a language is given only in a layout with high_keys");
  if (!d.language.empty()) std::memcpy(h.text_language, d.language.data(), 2);

  // The blank patch (code 3) inside a key's face, as large as every hidden legend.
  const key_desc& bk = key_for(d, d.blank_key);
  face_box bf = face_of(bk.x2 - bk.x1 + 1, bk.y2 - bk.y1 + 1, cap_rest);
  if (d.blank_dx < bf.x1 || d.blank_dy < bf.y1 || d.blank_dx + max_legend_w - 1 > bf.x2 ||
      d.blank_dy + max_legend_h - 1 > bf.y2)
    throw build_error("the blank patch does not fit the face of its key");
  key_shape& blank = h.key_shapes[blank_patch_code];
  blank.x1 = i16(bk.x1 + d.blank_dx), blank.y1 = i16(bk.y1 + d.blank_dy);
  blank.x2 = i16(blank.x1 + max_legend_w - 1), blank.y2 = i16(blank.y1 + max_legend_h - 1);
  const key_shape& bs = h.key_shapes[d.blank_key];
  if (blank.x1 <= bk.x1 + bs.rest_offset.dx + bs.legend_width - 1 &&
      bk.x1 + bs.rest_offset.dx <= blank.x2 &&
      blank.y1 <= bk.y1 + bs.rest_offset.dy + bs.legend_height - 1 &&
      bk.y1 + bs.rest_offset.dy <= blank.y2)
    throw build_error("the blank patch overlaps the legend of its key");

  size_t largest = 0;
  for (const key_desc& k : d.keys) largest = std::max(largest, image_size(k.x1, k.y1, k.x2, k.y2));
  h.key_image_size = uint16_t(largest);

  // Outline HOME Keys: the frame, four pixels drawn inward, lies in the gaps around the keys.
  for (int b = 0; b < 2; ++b) {
    const key_desc &first = key_for(d, d.home_boxes[size_t(b)].first),
                   &last = key_for(d, d.home_boxes[size_t(b)].second);
    h.home_key_boxes[b] = {i16(first.x1 - d.gap), i16(first.y1 - d.gap), i16(last.x2 + d.gap),
                           i16(last.y2 + d.gap)};
  }

  // Align Finger Positions: a stair of four upright strokes through the rows and three
  // steps between them, in the gaps between keys.
  h.finger_pitch = i16(d.unit_x);
  int fw = d.finger_width, half_gap = d.gap / 2;
  auto line_x = [&](int r) {
    return d.origin_x + int(std::lround(d.finger_x[size_t(r)] * d.unit_x)) - fw / 2;
  };
  for (int r = 0, s = 0; r < 4; ++r) {
    int top = r == 0 ? d.origin_y + half_gap : d.origin_y + r * d.unit_y - fw / 2;
    int bottom = r == 3 ? d.origin_y + 4 * d.unit_y - half_gap - 1
                        : d.origin_y + (r + 1) * d.unit_y - fw / 2 + fw - 1;
    h.finger_segments[s++] = {i16(line_x(r)), i16(top), i16(line_x(r) + fw - 1), i16(bottom)};
    if (r == 3) break;
    int y = d.origin_y + (r + 1) * d.unit_y - fw / 2;
    int xa = std::min(line_x(r), line_x(r + 1)), xb = std::max(line_x(r), line_x(r + 1)) + fw - 1;
    h.finger_segments[s++] = {i16(xa), i16(y), i16(xb), i16(y + fw - 1)};
  }

  copy_list(h.master_letters, d.letters, "letters", 31);
  copy_list(h.master_numbers, d.numbers, "numbers", 11);
  copy_list(h.master_symbols, d.symbols, "symbols", 39);
  copy_list(h.master_capitals, d.capitals, "capitals", 29);
  write_letter_groups(h, d);
  write_table_name(h, table_name_path);

  // The picture, drawn where the program shows it: centred at the bottom of the screen.
  clear_screen(clear_all);
  int ax = (640 - d.width) / 2, ay = 480 - d.height - 1;
  if (ay < 12 * 16) throw build_error("the picture leaves less than 12 text rows above it");
  set_viewport(ax, ay, ax + d.width - 1, ay + d.height - 1);
  fill(0, 0, 0, d.width - 1, d.height - 1);
  int inset = 6;
  fill(paint(d, "case"), inset, inset, d.width - 1 - inset, d.height - 1 - inset);
  set_color(paint(d, "rim"));
  rectangle(rect_border, inset, inset, d.width - 1 - inset, d.height - 1 - inset);
  rectangle(rect_border, inset + 2, inset + 2, d.width - 3 - inset, d.height - 3 - inset);
  for (const key_desc& k : d.keys) {
    put_image(k.x1, k.y1, caps[k.cap_class][cap_rest].data(), put_pset);
    put_image(k.x1 + k.rest.dx, k.y1 + k.rest.dy, block.bytes.data() + k.legend.offset, put_and);
  }
  out.picture = grab(0, 0, d.width - 1, d.height - 1);
  h.picture_width = i16(d.width), h.picture_height = i16(d.height);
  h.picture_size = uint32_t(out.picture.size());
  h.image_block_size = uint16_t(block.bytes.size());
  out.block = std::move(block.bytes);

  long long file_size =
      sizeof h + out.picture.size() + out.block.size() + (d.high_keys ? sizeof out.high : 0);
  std::string reason = check_layout_sizes(h, file_size);
  if (reason.empty())
    reason = check_keyboard_layout(h, out.picture.data(), out.block.data(),
                                   d.high_keys ? &out.high : nullptr);
  if (reason.empty()) reason = check_letter_groups(h);
  if (!reason.empty()) throw build_error("the layout fails the program's checks: " + reason);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s DESCRIPTION FONT TABLE_NAME_FILE OUTPUT\n", argv[0]);
    return 2;
  }
  try {
    description d = read_description(argv[1]);
    std::string error;
    if (!machine_start(nullptr, argv[2], error)) throw build_error(error);
    built b = build(d, argv[3]);
    std::string temp = std::string(argv[4]) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) throw build_error(std::string("cannot write ") + temp);
    bool ok = std::fwrite(&b.header, sizeof b.header, 1, f) == 1 &&
              std::fwrite(b.picture.data(), b.picture.size(), 1, f) == 1 &&
              std::fwrite(b.block.data(), b.block.size(), 1, f) == 1 &&
              (!d.high_keys || std::fwrite(&b.high, sizeof b.high, 1, f) == 1);
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), argv[4]) != 0) {
      std::remove(temp.c_str());
      throw build_error(std::string("cannot write ") + argv[4]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "build_layout: %s\n", e.what());
    return 1;
  }
  return 0;
}
