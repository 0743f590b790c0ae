// Drawing the charts of the report.
#include "report/charts.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/regular_open.h"
#include "report/report_files.h"

namespace {

struct rgb {
  uint8_t r, g, b;
};
constexpr rgb black{0, 0, 0}, grid{215, 215, 215}, wpm_colour{0, 60, 200},
    accuracy_colour{0, 140, 60};

constexpr int chart_w = 800, chart_h = 450;
// The margins leave 672x342 pixels for the curves and hold the scale labels, the title, the dates
// and the legend.
constexpr int left = 64, right = 64, top = 44, bottom = 64;
constexpr int glyph_w = 8, glyph_h = 16;

// The 256 glyphs of a PSF 1 font of 8x16 cells.
using glyph_table = std::array<std::array<uint8_t, glyph_h>, 256>;

constexpr long longest_font = 1 << 20;

bool load_glyphs(const std::string& path, glyph_table& glyphs) {
  std::string bytes;
  read_regular_file(path, bytes, longest_font);  // a pipe or a device gives nothing
  if (bytes.size() < 4 + 256 * glyph_h || uint8_t(bytes[0]) != 0x36 || uint8_t(bytes[1]) != 0x04 ||
      uint8_t(bytes[3]) != glyph_h)
    return false;
  for (size_t c = 0; c < 256; ++c)
    for (size_t y = 0; y < glyph_h; ++y) glyphs[c][y] = uint8_t(bytes[4 + c * glyph_h + y]);
  return true;
}

struct canvas {
  // Starts white. Rows are packed RGB with no padding, which the PNG call at the end depends on.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(chart_w) * chart_h * 3, 255);
  // Not owned, and must be set before any text is drawn.
  const glyph_table* glyphs = nullptr;

  void dot(int x, int y, rgb c) {
    // Everything is drawn through here, so shapes and text may run over the edge and are cut off.
    if (x < 0 || y < 0 || x >= chart_w || y >= chart_h) return;
    uint8_t* p = &pixels[(size_t(y) * chart_w + size_t(x)) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  void box(int x1, int y1, int x2, int y2, rgb c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) dot(x, y, c);
  }
  // A line two pixels thick.
  void line(double x1, double y1, double x2, double y2, rgb c) {
    // One step more than the longer side keeps neighbouring points within a pixel of each other,
    // and keeps the divisor above zero when both ends are the same.
    int steps = int(std::max(std::abs(x2 - x1), std::abs(y2 - y1))) + 1;
    for (int i = 0; i <= steps; ++i) {
      int x = int(std::lround(x1 + (x2 - x1) * i / steps));
      int y = int(std::lround(y1 + (y2 - y1) * i / steps));
      box(x, y, x + 1, y + 1, c);
    }
  }
  void text(int x, int y, const std::string& s, rgb c) {
    for (size_t i = 0; i < s.size(); ++i) {
      const auto& g = (*glyphs)[static_cast<unsigned char>(s[i])];
      // Only set bits are drawn, so what lies behind the text stays visible.
      for (int r = 0; r < glyph_h; ++r)
        for (int b = 0; b < glyph_w; ++b)
          if (g[size_t(r)] & (0x80 >> b)) dot(x + int(i) * glyph_w + b, y + r, c);
    }
  }
  void text_right(int x, int y, const std::string& s, rgb c) {
    text(x - int(s.size()) * glyph_w, y, s, c);
  }
  void text_centred(int x, int y, const std::string& s, rgb c) {
    text(x - int(s.size()) * glyph_w / 2, y, s, c);
  }
};

std::string date_text(const history_data& r) {
  // The date is one decimal number: the last two digits are the day, the two before them the
  // month, the rest the year.
  uint32_t d = uint32_t(r.run_date);
  char text[24];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", d / 10000, d / 100 % 100, d % 100);
  return text;
}

// The speed scale: a round step between grid lines and a top of whole steps above the
// fastest run.
struct scale {
  int step, top;
};
scale wpm_scale(const std::vector<history_data>& runs) {
  int most = 0;
  for (const history_data& r : runs) most = std::max(most, int(r.net_wpm));
  int step = most <= 40 ? 5 : most <= 80 ? 10 : most <= 160 ? 20 : 50;
  // Rounds up to a whole step: a fastest run of 83 has step 20 and top 100. When all speeds are 0
  // the top is still one step, because the charts divide by it.
  return {step, std::max(step, (most + step - 1) / step * step)};
}

}  // namespace

namespace {

// A chart this tool drew: a PNG of the chart's size in RGB, by its signature and header.
bool is_chart_png(const std::string& head) {
  static const unsigned char start[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                        0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(head[at])) << 24 | uint32_t(uint8_t(head[at + 1])) << 16 |
           uint32_t(uint8_t(head[at + 2])) << 8 | uint32_t(uint8_t(head[at + 3]));
  };
  return head.size() >= 26 && std::memcmp(head.data(), start, sizeof start) == 0 &&
         u32(16) == uint32_t(chart_w) && u32(20) == uint32_t(chart_h) && head[24] == 8 &&
         head[25] == 2;
}

}  // namespace

std::string write_chart_png(const std::vector<history_data>& runs, const std::string& font_path,
                            const std::string& path) {
  glyph_table glyphs;
  if (!load_glyphs(font_path, glyphs)) return "cannot read the font " + font_path;
  canvas c;
  c.glyphs = &glyphs;
  int x1 = left, x2 = chart_w - right, y1 = top, y2 = chart_h - bottom;
  scale wpm = wpm_scale(runs);
  int n = int(runs.size());

  for (int v = 0; v <= wpm.top; v += wpm.step) {
    int y = y2 - (y2 - y1) * v / wpm.top;
    c.box(x1, y, x2, y, grid);
    c.text_right(x1 - 6, y - glyph_h / 2, std::to_string(v), wpm_colour);
  }
  for (int v = 0; v <= 100; v += 20)
    c.text(x2 + 6, y2 - (y2 - y1) * v / 100 - glyph_h / 2, std::to_string(v), accuracy_colour);
  c.box(x1, y1, x1, y2, black);
  c.box(x2, y1, x2, y2, black);
  c.box(x1, y2, x2, y2, black);

  auto x_of = [&](int i) { return n == 1 ? (x1 + x2) / 2.0 : x1 + double(x2 - x1) * i / (n - 1); };
  auto y_wpm = [&](int i) { return y2 - double(y2 - y1) * runs[size_t(i)].net_wpm / wpm.top; };
  auto y_acc = [&](int i) {
    return y2 - double(y2 - y1) * std::min(100, int(runs[size_t(i)].accuracy)) / 100;
  };
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      c.line(x_of(i - 1), y_acc(i - 1), x_of(i), y_acc(i), accuracy_colour);
      c.line(x_of(i - 1), y_wpm(i - 1), x_of(i), y_wpm(i), wpm_colour);
    }
    if (n <= 100) {  // the runs themselves, while they stand apart
      int x = int(std::lround(x_of(i)));
      c.box(x - 2, int(std::lround(y_acc(i))) - 2, x + 3, int(std::lround(y_acc(i))) + 3,
            accuracy_colour);
      c.box(x - 2, int(std::lround(y_wpm(i))) - 2, x + 3, int(std::lround(y_wpm(i))) + 3,
            wpm_colour);
    }
  }

  std::string title =
      "Keystrelle: net WPM and accuracy of " + std::to_string(n) + " run" + (n == 1 ? "" : "s");
  c.text_centred(chart_w / 2, 12, title, black);
  c.text(x1, y2 + 8, date_text(runs.front()), black);
  if (n > 1) c.text_right(x2, y2 + 8, date_text(runs.back()), black);
  int ly = chart_h - 26, lx = chart_w / 2 - 150;
  c.box(lx, ly + 4, lx + 20, ly + 10, wpm_colour);
  c.text(lx + 28, ly, "net WPM (left)", wpm_colour);
  c.box(lx + 170, ly + 4, lx + 190, ly + 10, accuracy_colour);
  c.text(lx + 198, ly, "accuracy % (right)", accuracy_colour);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = chart_w;
  image.height = chart_h;
  image.format = PNG_FORMAT_RGB;
  // The picture is made in memory and goes in whole, over a chart written before only.
  png_alloc_size_t size = 0;
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, c.pixels.data(), 0, nullptr) != 0;
  std::string png(ok ? size : 0, '\0');
  ok = ok && png_image_write_to_memory(&image, png.data(), &size, 0, c.pixels.data(), 0, nullptr);
  std::string error = ok ? "" : "cannot write " + path + ": " + image.message;
  png_image_free(&image);
  if (!ok) return error;
  png.resize(size);
  return write_own_output(path, png, is_chart_png);
}

std::string text_chart(const std::vector<history_data>& runs, int width) {
  constexpr int rows = 8;
  int n = int(runs.size());
  // Both divisions round up, so the columns fit in `width`, which must be positive. 151 runs in a
  // width of 60 make groups of 3 and 51 columns.
  int group = (n + width - 1) / width, columns = (n + group - 1) / group;
  std::vector<double> wpm(size_t(columns), 0), accuracy(size_t(columns), 0);
  for (int col = 0; col < columns; ++col) {
    int from = col * group, to = std::min(n, from + group);
    for (int i = from; i < to; ++i) {
      wpm[size_t(col)] += runs[size_t(i)].net_wpm;
      accuracy[size_t(col)] += std::min(100, int(runs[size_t(i)].accuracy));
    }
    // The last column may hold fewer runs than the others, so its own count is the divisor.
    wpm[size_t(col)] /= to - from;
    accuracy[size_t(col)] /= to - from;
  }
  // A panel of bars from `low` (the bottom line) to `high`.
  auto panel = [&](const std::string& heading, const std::vector<double>& values, int low,
                   int high) {
    std::string out = heading + "\n";
    char label[16];
    for (int r = rows; r >= 1; --r) {
      // Only the top and middle lines carry a number. Both formats are six characters wide, which
      // keeps the bars aligned.
      std::snprintf(label, sizeof label, r == rows || r == rows / 2 ? "%4d |" : "     |",
                    low + (high - low) * r / rows);
      out += label;
      // A mark is set once the bar reaches half its line: 70 on a scale of 0 to 100 is 5.6 lines
      // and shows 6 marks.
      for (double v : values) out += (v - low) * rows / (high - low) >= r - 0.5 ? '#' : ' ';
      out += "\n";
    }
    std::snprintf(label, sizeof label, "%4d +", low);
    return out + label + std::string(size_t(columns), '-') + "\n";
  };
  // Accuracy is mostly high: its bars start at the tens below the lowest column.
  double lowest = *std::min_element(accuracy.begin(), accuracy.end());
  // A lowest mean of 87.5 starts the panel at 80. The limit of 90 keeps the range at 10 or more,
  // so a perfect 100 does not divide by zero.
  int accuracy_low = std::min(90, int(lowest) / 10 * 10);
  std::string out = "Net WPM and accuracy of " + std::to_string(n) + " run" + (n == 1 ? "" : "s") +
                    ", " + date_text(runs.front()) + " to " + date_text(runs.back()) + "\n";
  if (group > 1)
    out += "(each column is the mean of " + std::to_string(group) + " runs, oldest left)\n";
  else
    out += "(each column is a run, oldest left)\n";
  // The top comes from the single runs, so no column's mean can rise above it.
  return out + "\n" + panel("Net WPM", wpm, 0, wpm_scale(runs).top) + "\n" +
         panel("Accuracy %", accuracy, accuracy_low, 100);
}
