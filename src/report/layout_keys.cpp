// Reading the keys of a keyboard layout file for the report's keyboard.
#include "report/layout_keys.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "datafiles/regular_file.h"
#include "platform/cp437.h"
#include "state/layout_record.h"

namespace {

constexpr int image_header = 4;  // width and height, 16 bits each
constexpr int left_shift_code = 27, right_shift_code = 28, carriage_return = 13;

// The names of the keys that type no printable character.
struct key_name {
  int code;
  const char* name;
};
constexpr key_name key_names[] = {{8, "Backspace"},
                                  {9, "Tab"},
                                  {enter_code, "Enter"},
                                  {' ', "Space"},
                                  {caps_lock_code, "Caps Lock"},
                                  {left_shift_code, "Shift"},
                                  {right_shift_code, "Shift"},
                                  {left_ctrl_code, "Ctrl"},
                                  {right_ctrl_code, "Ctrl"},
                                  {left_alt_code, "Alt"},
                                  {right_alt_code, "Alt"}};

uint16_t u16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// The ink of the legend image at `offset` of the block, drawn at (x, y): every pixel that
// drawn with AND changes the cap, that is every one not of colour 15.
bool legend_ink(const std::string& block, uint16_t offset, int x, int y,
                std::vector<ink_run>& out) {
  if (size_t(offset) + image_header > block.size()) return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(block.data()) + offset;
  int w = u16(p), h = u16(p + 2), row_bytes = (w + 1) / 2;
  if (size_t(offset) + image_header + size_t(row_bytes) * size_t(h) > block.size()) return false;
  for (int r = 0; r < h; ++r) {
    const uint8_t* row = p + image_header + r * row_bytes;
    for (int c = 0; c < w;) {
      auto ink = [&](int i) { return ((i % 2 ? row[i / 2] : row[i / 2] >> 4) & 0x0F) != 15; };
      if (!ink(c)) {
        ++c;
        continue;
      }
      int start = c;
      while (c < w && ink(c)) ++c;
      out.push_back({int16_t(x + start), int16_t(y + r), int16_t(c - start)});
    }
  }
  return true;
}

}  // namespace

layout_keys read_layout_keys(const std::string& path) {
  layout_keys out;
  int fd = open_regular_file(path, O_RDONLY);
  if (fd < 0) {
    out.error = "cannot open the keyboard layout " + path + ": " + std::strerror(errno);
    return out;
  }
  auto header = std::make_unique<layout_header>();
  int err = 0;
  long got = read_fully(fd, reinterpret_cast<char*>(header.get()), sizeof(layout_header), err);
  std::string picture, block;
  // A layout with its own letters carries the records of the codes 128 to 255 and of its
  // dead keys after the image block.
  auto high = std::make_unique<high_key_block>();
  bool tagged = false, high_read = true;
  if (got == long(sizeof(layout_header)) && header->picture_size <= max_picture_size) {
    picture.resize(header->picture_size);
    block.resize(header->image_block_size);
    got = read_fully(fd, picture.data(), long(picture.size()), err);
    if (got == long(picture.size())) got = read_fully(fd, block.data(), long(block.size()), err);
    if (got != long(block.size())) block.clear();
    tagged = std::memcmp(header->high_keys_tag, high_keys_mark, sizeof high_keys_mark) == 0;
    if (tagged)
      high_read = read_fully(fd, reinterpret_cast<char*>(high.get()), sizeof(high_key_block),
                             err) == long(sizeof(high_key_block));
  }
  close(fd);
  const layout_header& h = *header;
  if (block.size() != h.image_block_size || picture.size() != h.picture_size ||
      h.picture_width <= 0 || h.picture_height <= 0 || !high_read) {
    out.error = "the keyboard layout " + path + " is damaged: it is shorter than it says";
    return out;
  }
  out.width = h.picture_width, out.height = h.picture_height;
  out.high_keys = tagged;
  if (tagged && h.text_language[0] != 0)
    out.language.assign(h.text_language, h.text_language[1] != 0 ? 2 : 1);
  for (int i = 0; i < 16; ++i) {
    uint32_t v = h.palette[i];
    auto eight = [](uint32_t six) { return (six & 63) << 2 | (six & 63) >> 4; };
    out.colours[i] = eight(v) << 16 | eight(v >> 8) << 8 | eight(v >> 16);
  }
  // The records of one key share its rectangle: the lower and the upper character, and the
  // carriage return that the Enter key also types.
  std::map<std::tuple<int, int, int, int>, size_t> by_box;
  // Adds the record of `code` (0 for a dead key's stroke) to its key; false when it lies
  // outside the picture or its legend outside the block.
  auto add = [&](int code, const key_shape& s, const char* what, int index) {
    if (s.x1 < 0 || s.y1 < 0 || s.x2 >= out.width || s.y2 >= out.height || s.x1 > s.x2 ||
        s.y1 > s.y2) {
      out.error = "the keyboard layout " + path + " is damaged: the key of " + what + " " +
                  std::to_string(index) + " lies outside its picture";
      return false;
    }
    auto [it, fresh] = by_box.try_emplace({s.y1, s.x1, s.y2, s.x2}, out.keys.size());
    if (fresh) out.keys.push_back({s.x1, s.y1, s.x2, s.y2, {}, 0, {}, code == 0});
    drawn_key& key = out.keys[it->second];
    if (code != 0) {
      // The character typed without a shift key first.
      if (s.shift_code == 0)
        key.characters.insert(key.characters.begin() + long(key.unshifted++), uint8_t(code));
      else
        key.characters.push_back(uint8_t(code));
    }
    if (code == carriage_return || !key.legend.empty()) return true;
    if (!legend_ink(block, s.legend.offset, s.x1 + s.rest_offset.dx, s.y1 + s.rest_offset.dy,
                    key.legend)) {
      out.error = "the keyboard layout " + path + " is damaged: the legend of " + what + " " +
                  std::to_string(index) + " lies outside its block";
      return false;
    }
    return true;
  };
  bool sound = true;
  for (int code = 1; code < layout_chars && sound; ++code) {
    const key_shape& s = h.key_shapes[code];
    if (s.character == code && code != blank_patch_code) sound = add(code, s, "character", code);
  }
  // A character made with a dead key lies on its base key, which it joins.
  for (int i = 0; i < high_chars && sound; ++i) {
    const key_shape& s = high->key_shapes[i];
    if (s.character == layout_chars + i) sound = add(s.character, s, "character", s.character);
  }
  static const key_shape unused{};
  for (int i = 0; i < dead_stroke_count && sound; ++i) {
    const key_shape& d = high->dead_strokes[i];
    if (std::memcmp(&d, &unused, sizeof d) != 0) sound = add(0, d, "dead key", i + 1);
  }
  if (!sound) {
    out.keys.clear();
    return out;
  }
  std::sort(out.keys.begin(), out.keys.end(), [](const drawn_key& a, const drawn_key& b) {
    return std::tie(a.y1, a.x1) < std::tie(b.y1, b.x1);
  });
  // The case: its colour halfway between the picture's corner and the first key's (the
  // picture is one image: its header, then its rows, two pixels a byte).
  if (!out.keys.empty()) {
    int x = out.keys.front().x1 / 2, y = out.keys.front().y1 / 2, row = (out.width + 1) / 2;
    size_t at = size_t(image_header) + size_t(y) * size_t(row) + size_t(x / 2);
    if (at < picture.size())
      out.case_colour = out.colours[(uint8_t(picture[at]) >> (x % 2 ? 0 : 4)) & 0x0F];
  }
  return out;
}

std::string key_label(const drawn_key& key) {
  std::vector<uint8_t> shown;
  for (uint8_t c : key.characters)
    if (c != carriage_return) shown.push_back(c);
  if (shown.empty()) return key.dead ? "Dead key" : "";
  for (const key_name& name : key_names)
    if (name.code == shown.front()) return name.name;
  // A letter's key by its capital, when the key types it (a-z, ä, å...).
  for (uint8_t c : shown)
    if (cp437_has_capital(c) &&
        std::find(shown.begin(), shown.end(), cp437_capital(c)) != shown.end())
      return cp437_to_utf8(std::string(1, char(cp437_capital(c))));
  std::string label;
  for (uint8_t c : shown)
    label += (label.empty() ? "" : " ") + cp437_to_utf8(std::string(1, char(c)));
  return label;
}

int key_record_code(const std::string& field) {
  constexpr std::pair<std::string_view, int> named[] = {
      {"Space", ' '}, {"Enter", enter_code}, {"Tab", 9}, {"Backspace", 8}};
  for (const auto& [name, code] : named)
    if (field == name) return code;
  // One UTF-8 character.
  if (field.empty()) return -1;
  auto b = [&](size_t i) { return static_cast<unsigned char>(field[i]); };
  char32_t cp;
  size_t len;
  if (b(0) < 0x80)
    cp = b(0), len = 1;
  else if ((b(0) & 0xE0) == 0xC0)
    cp = b(0) & 0x1F, len = 2;
  else if ((b(0) & 0xF0) == 0xE0)
    cp = b(0) & 0x0F, len = 3;
  else if ((b(0) & 0xF8) == 0xF0)
    cp = b(0) & 0x07, len = 4;
  else
    return -1;
  if (field.size() != len) return -1;
  for (size_t i = 1; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (b(i) & 0x3F);
  }
  int code = unicode_to_cp437(cp);
  return code > 32 && code != 127 ? code : -1;
}
