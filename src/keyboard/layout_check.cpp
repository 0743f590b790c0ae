// The checks the layout loader makes before it trusts a layout file, shared with the tool
// that builds the file.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "keyboard/layout.h"

namespace {

constexpr int screen_width = 640, screen_height = 480;  // the VGA typing screen

uint32_t image_bytes(int width, int height) {
  return 4 + uint32_t(width + 1) / 2 * uint32_t(height);
}

int image_width(const uint8_t* image) {
  return image[0] | image[1] << 8;
}
int image_height(const uint8_t* image) {
  return image[2] | image[3] << 8;
}

// The reasons are shown in the error box under the file's name: two rows of at most 35
// characters each, whatever the numbers.
[[gnu::format(printf, 1, 2)]] std::string describe(const char* format, ...) {
  char text[120];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Empty when the image the reference names lies, header and pixels, inside the block.
std::string check_image(const layout_header& h, const uint8_t* block, image_ref ref,
                        const char* what, int index) {
  uint32_t size = h.image_block_size;
  if (uint32_t(ref.offset) + 4 > size)
    return describe("%s %d\nlies outside the image block", what, index);
  const uint8_t* image = block + ref.offset;
  int w = image_width(image), ht = image_height(image);
  if (w < 1 || ht < 1 || ref.offset + image_bytes(w, ht) > size)
    return describe("%s %d\nruns past the image block", what, index);
  return {};
}

bool dead_stroke_unused(const key_shape& d) {
  static const key_shape zero{};
  return std::memcmp(&d, &zero, sizeof d) == 0;
}

bool list_terminated(const char* list) {
  return std::memchr(list, 0, master_list_size) != nullptr;
}

}  // namespace

std::string check_layout_sizes(const layout_header& h, long long file_size) {
  if (h.picture_size < min_picture_size || h.picture_size > max_picture_size)
    return describe("Picture size %ld is outside\n64000 to 129535", long(h.picture_size));
  long long expected = sizeof(layout_header) + h.picture_size + h.image_block_size;
  if (layout_has_high_keys(h)) expected += sizeof(high_key_block);
  if (file_size != expected)
    return describe("File has %lld bytes,\nits header says %lld", file_size, expected);
  return {};
}

std::string check_keyboard_layout(const layout_header& h, const uint8_t* picture,
                                  const uint8_t* block, const high_key_block* high) {
  int pw = h.picture_width, ph = h.picture_height;
  if (pw < 1 || ph < 1 || pw > screen_width || ph > screen_height - 1)
    return describe("Picture of %d by %d pixels\ndoes not fit the screen", pw, ph);
  if (h.picture_size != image_bytes(pw, ph) || image_width(picture) != pw ||
      image_height(picture) != ph)
    return describe("Picture size does not match\nits %d by %d pixels", pw, ph);

  for (int c = 0; c < 16; ++c)
    if (h.palette[c] & ~0x3F3F3Fu) return describe("Palette entry %d is not\na VGA colour", c);

  for (int row = 0; row < cap_classes; ++row)
    for (int col = 0; col < 3; ++col)
      if (auto e = check_image(h, block, h.cap_images[row][col], "Key cap image", row); !e.empty())
        return e;
  for (auto [ref, what] :
       {std::pair{h.wrong_mark_1, "Wrong-key mark"}, std::pair{h.wrong_mark_2, "Wrong-key mask"},
        std::pair{h.shift_mark, "Shift mark"}})
    if (auto e = check_image(h, block, ref, what, 0); !e.empty()) return e;

  auto record = [&](int c) -> const key_shape& {
    static const key_shape none{};
    if (c < layout_chars) return h.key_shapes[c];
    return high ? high->key_shapes[c - layout_chars] : none;
  };
  // A key record of a character: where it lies, its cap class, its shift key and legend.
  auto check_key = [&](const key_shape& s, int k) -> std::string {
    if (s.x1 < 0 || s.y1 < 0 || s.x1 > s.x2 || s.y1 > s.y2 || s.x2 >= pw || s.y2 >= ph)
      return describe("Key of character %d lies\noutside the picture", k);
    if (image_bytes(s.x2 - s.x1 + 1, s.y2 - s.y1 + 1) > h.key_image_size)
      return describe("Key of character %d is larger\nthan the key image size %d", k,
                      h.key_image_size);
    if (s.cap_class < 0 || s.cap_class >= cap_classes)
      return describe("Key of character %d\nhas cap class %d", k, s.cap_class);
    if (s.shift_code < 0 || s.shift_code >= layout_chars ||
        (s.shift_code != 0 && h.key_shapes[s.shift_code].character == 0))
      return describe("Key of character %d\nnames shift key %d", k, s.shift_code);
    return {};
  };
  // A dead stroke and the legend on its key; one of all zeros is not used.
  if (high)
    for (int i = 0; i < dead_stroke_count; ++i) {
      const key_shape& d = high->dead_strokes[i];
      if (dead_stroke_unused(d)) continue;
      if (auto e = check_key(d, i); !e.empty()) return "Dead " + e;
      if (auto e = check_image(h, block, d.legend, "Legend of dead key", i); !e.empty()) return e;
      if (d.legend_width < 1 || d.legend_height < 1 ||
          image_bytes(d.legend_width, d.legend_height) > h.key_image_size)
        return describe("Legend area of dead key %d\nis %d pixels wide", i, d.legend_width);
    }

  // Every record is checked, also those without a key: the drawing copies a record's
  // rectangle and shift key before anything looks at its character.
  int last = high ? layout_chars + high_chars : layout_chars;
  for (int k = 0; k < last; ++k) {
    const key_shape& s = record(k);
    if (s.character != 0 && s.character != k)
      return describe("Key record %d names\ncharacter %d", k, s.character);
    if (auto e = check_key(s, k); !e.empty()) return e;
    if (high && s.dead_stroke != 0) {
      const key_shape* d =
          s.dead_stroke <= dead_stroke_count ? &high->dead_strokes[s.dead_stroke - 1] : nullptr;
      if (!d || dead_stroke_unused(*d))
        return describe("Character %d names\ndead key %d", k, s.dead_stroke);
    }
    if (s.character == 0) continue;
    if (auto e = check_image(h, block, s.legend, "Legend of character", k); !e.empty()) return e;
    if (s.legend_width < 1 || s.legend_height < 1 ||
        image_bytes(s.legend_width, s.legend_height) > h.key_image_size)
      return describe("Legend area of character %d\nis %d pixels wide", k, s.legend_width);
  }

  // Exercises ask for the Enter key and the space bar at their line ends, whatever the lists.
  for (int c : {enter_code, int(' ')})
    if (h.key_shapes[c].character == 0)
      return describe("The layout has no key\nfor character %d", c);

  const char* lists[] = {h.master_letters, h.master_numbers, h.master_symbols, h.master_capitals};
  for (const char* list : lists) {
    if (!list_terminated(list)) return describe("A master character list\nis not terminated");
    for (const char* p = list; *p; ++p) {
      int c = *p == 0x11 ? enter_code : static_cast<unsigned char>(*p);
      if (record(c).character == 0)
        return describe("Master list character %d\nhas no key", static_cast<unsigned char>(*p));
    }
  }
  return {};
}
