// The checks the layout loader makes before it trusts a layout file, shared with the tool
// that builds the file.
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

std::string describe(const char* format, long a = 0, long b = 0) {
  char text[120];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Empty when the image the reference names lies, header and pixels, inside the block.
std::string check_image(const layout_header& h, const uint8_t* block, image_ref ref,
                        const char* what, long index) {
  uint32_t size = h.image_block_size;
  if (uint32_t(ref.offset) + 4 > size)
    return describe(what, index) + describe(" lies outside the image block");
  const uint8_t* image = block + ref.offset;
  int w = image_width(image), ht = image_height(image);
  if (w < 1 || ht < 1 || ref.offset + image_bytes(w, ht) > size)
    return describe(what, index) + describe(" runs past the image block");
  return {};
}

bool list_terminated(const char* list) {
  return std::memchr(list, 0, master_list_size) != nullptr;
}

}  // namespace

std::string check_layout_sizes(const layout_header& h, long long file_size) {
  if (h.picture_size < min_picture_size || h.picture_size > max_picture_size)
    return describe("Picture size %ld is outside 64000 to 129535", long(h.picture_size));
  long long expected = sizeof(layout_header) + h.picture_size + h.image_block_size;
  if (file_size != expected)
    return describe("File has %ld bytes, its header says %ld", long(file_size), long(expected));
  return {};
}

std::string check_keyboard_layout(const layout_header& h, const uint8_t* picture,
                                  const uint8_t* block) {
  int pw = h.picture_width, ph = h.picture_height;
  if (pw < 1 || ph < 1 || pw > screen_width || ph > screen_height - 1)
    return describe("Picture of %ld by %ld pixels does not fit the screen", pw, ph);
  if (h.picture_size != image_bytes(pw, ph) || image_width(picture) != pw ||
      image_height(picture) != ph)
    return describe("Picture size does not match its %ld by %ld pixels", pw, ph);

  for (int c = 0; c < 16; ++c)
    if (h.palette[c] & ~0x3F3F3Fu) return describe("Palette entry %ld is not a VGA colour", c);

  for (int row = 0; row < cap_classes; ++row)
    for (int col = 0; col < 3; ++col)
      if (auto e = check_image(h, block, h.cap_images[row][col], "Key cap image %ld", row);
          !e.empty())
        return e;
  for (auto [ref, what] :
       {std::pair{h.wrong_mark_1, "Wrong-key mark %ld"},
        std::pair{h.wrong_mark_2, "Wrong-key mask %ld"}, std::pair{h.shift_mark, "Shift mark %ld"}})
    if (auto e = check_image(h, block, ref, what, 0); !e.empty()) return e;

  // Every record is checked, also those without a key: the drawing copies a record's
  // rectangle and shift key before anything looks at its character.
  for (int k = 0; k < layout_chars; ++k) {
    const key_shape& s = h.key_shapes[k];
    if (s.character != 0 && s.character != k)
      return describe("Key record %ld names character %ld", k, s.character);
    if (s.x1 < 0 || s.y1 < 0 || s.x1 > s.x2 || s.y1 > s.y2 || s.x2 >= pw || s.y2 >= ph)
      return describe("Key of character %ld lies outside the picture", k);
    if (image_bytes(s.x2 - s.x1 + 1, s.y2 - s.y1 + 1) > h.key_image_size)
      return describe("Key of character %ld is larger than the key image size %ld", k,
                      h.key_image_size);
    if (s.cap_class < 0 || s.cap_class >= cap_classes)
      return describe("Key of character %ld has cap class %ld", k, s.cap_class);
    if (s.shift_code < 0 || s.shift_code >= layout_chars ||
        (s.shift_code != 0 && h.key_shapes[s.shift_code].character == 0))
      return describe("Key of character %ld names shift key %ld", k, s.shift_code);
    if (s.character == 0) continue;
    if (auto e = check_image(h, block, s.legend, "Legend of character %ld", k); !e.empty())
      return e;
    if (s.legend_width < 1 || s.legend_height < 1 ||
        image_bytes(s.legend_width, s.legend_height) > h.key_image_size)
      return describe("Legend area of character %ld is %ld pixels wide", k, s.legend_width);
  }

  // Exercises ask for the Enter key and the space bar at their line ends, whatever the lists.
  for (int c : {enter_code, int(' ')})
    if (h.key_shapes[c].character == 0)
      return describe("The layout has no key for character %ld", c);

  const char* lists[] = {h.master_letters, h.master_numbers, h.master_symbols, h.master_capitals};
  for (const char* list : lists) {
    if (!list_terminated(list)) return "A master character list is not terminated";
    for (const char* p = list; *p; ++p) {
      int c = *p == 0x11 ? enter_code : static_cast<unsigned char>(*p);
      if (c >= layout_chars || h.key_shapes[c].character == 0)
        return describe("Master list character %ld has no key", static_cast<unsigned char>(*p));
    }
  }
  return {};
}
