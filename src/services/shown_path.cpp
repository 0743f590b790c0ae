// Shortening a path for a message.
#include "services/shown_path.h"

#include <cstdlib>

namespace {

constexpr const char* gap = "...";
constexpr size_t gap_size = 3;

}  // namespace

std::string shown_path(const std::string& path, size_t columns) {
  std::string shown = path;
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (h.size() > 1 && shown.compare(0, h.size(), h) == 0 &&
      (shown.size() == h.size() || shown[h.size()] == '/'))
    shown = "~" + shown.substr(h.size());
  if (shown.size() <= columns) return shown;

  // Whole parts on both sides of the gap: the most of the end that fits beside the first
  // part, then the most of the start beside that end. A file's own name too wide for the
  // row by itself keeps its end.
  size_t name = shown.rfind('/'), first = shown.find('/', 1);
  auto width = [&](size_t head, size_t tail) { return head + gap_size + 1 + shown.size() - tail; };
  if (name == std::string::npos || first == std::string::npos || first >= name ||
      width(first, name) > columns)
    return gap + shown.substr(shown.size() - (columns - gap_size));
  size_t tail = name;
  for (size_t t = shown.rfind('/', tail - 1);
       t != std::string::npos && t > first && width(first, t) <= columns;
       t = shown.rfind('/', t - 1))
    tail = t;
  size_t head = first;
  for (size_t h = shown.find('/', head + 1); h < tail && width(h, tail) <= columns;
       h = shown.find('/', h + 1))
    head = h;
  return shown.substr(0, head) + "/" + gap + shown.substr(tail);
}
