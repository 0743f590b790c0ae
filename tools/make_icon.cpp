// Draws the program's icon into a PNG: a key cap lit in the prompt colour, with its letter K,
// among the keys of a keyboard.
//
//   make_icon SIZE OUTPUT.png
//
// The shapes are laid out on a 128-unit square and drawn at SIZE pixels with 4 x 4 samples a
// pixel, so that their edges are smooth at every size.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct rgba {
  uint8_t r, g, b, a;
};
constexpr rgba none{0, 0, 0, 0}, case_grey{85, 85, 85, 255}, rim{170, 170, 170, 255},
    cap{170, 170, 170, 255}, ink{0, 0, 0, 255}, lit{255, 255, 85, 255};

struct point {
  double x, y;
};

// A shape: a rounded rectangle, or a polygon when `corners` is given.
struct shape {
  double x1, y1, x2, y2, radius;
  rgba colour;
  std::vector<point> corners;

  bool covers(double x, double y) const {
    if (!corners.empty()) {  // even-odd rule
      bool in = false;
      for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const point &a = corners[i], &b = corners[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
      }
      return in;
    }
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    double cx = std::min(std::max(x, x1 + radius), x2 - radius);
    double cy = std::min(std::max(y, y1 + radius), y2 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  }
};

// A key: its black outline, then its face.
void add_key(std::vector<shape>& shapes, double x, double y, double w, double h, rgba face) {
  shapes.push_back({x, y, x + w, y + h, 3.5, ink, {}});
  shapes.push_back({x + 1.5, y + 1.5, x + w - 1.5, y + h - 1.5, 2.5, face, {}});
}

std::vector<shape> icon() {
  std::vector<shape> s;
  s.push_back({4, 20, 124, 116, 10, case_grey, {}});
  s.push_back({8, 24, 120, 112, 8, rim, {}});
  s.push_back({10, 26, 118, 110, 7, case_grey, {}});
  for (double y : {30.0, 58.0}) {
    add_key(s, 14, y, 22, 22, cap);
    add_key(s, 92, y, 22, 22, cap);
  }
  add_key(s, 14, 86, 100, 20, cap);
  add_key(s, 40, 30, 48, 50, lit);
  // The letter K.
  s.push_back({0,
               0,
               0,
               0,
               0,
               ink,
               {{52, 38},
                {60, 38},
                {60, 52},
                {72, 38},
                {81, 38},
                {68, 53},
                {82, 71},
                {73, 71},
                {60, 56},
                {60, 71},
                {52, 71}}});
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
    return 2;
  }
  int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "make_icon: the size is 16 to 1024 pixels\n");
    return 2;
  }
  const std::vector<shape> shapes = icon();
  constexpr int samples = 4;
  std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          double x = (px + (sx + 0.5) / samples) * 128.0 / size;
          double y = (py + (sy + 0.5) / samples) * 128.0 / size;
          rgba c = none;
          for (const shape& sh : shapes)
            if (sh.covers(x, y)) c = sh.colour;
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      uint8_t* p = &pixels[(size_t(py) * size_t(size) + size_t(px)) * 4];
      p[0] = uint8_t(a ? std::lround(r / a) : 0);
      p[1] = uint8_t(a ? std::lround(g / a) : 0);
      p[2] = uint8_t(a ? std::lround(b / a) : 0);
      p[3] = uint8_t(std::lround(a / (samples * samples)));
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(size);
  image.height = png_uint_32(size);
  image.format = PNG_FORMAT_RGBA;
  std::string temp = std::string(argv[2]) + ".tmp";
  bool ok = png_image_write_to_file(&image, temp.c_str(), 0, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!ok || std::rename(temp.c_str(), argv[2]) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
