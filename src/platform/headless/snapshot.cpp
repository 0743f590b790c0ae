// Snapshots: the screen as text, as attributes and as a picture.
#include "platform/headless/snapshot.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/render.h"

namespace {

constexpr uint8_t no_color = 0xFF;  // a cell of the graphics text layer nothing was written to

bool graphics_mode() {
  return machine.video_mode == hw::mode_vga12;
}

int snapshot_rows() {
  return graphics_mode() ? hw::gfx_text_rows : hw::text_rows;
}

// The character and attribute (or colour) of a cell.
void cell(int row, int col, uint8_t& ch, uint8_t& attr) {
  // A text cell packs the attribute above the character: 0x1F41 is `A` in attribute 0x1F. The
  // graphics layer keeps two parallel arrays, and an unwritten cell reads as a space whatever its
  // character slot holds.
  if (graphics_mode()) {
    int i = row * hw::gfx_text_cols + col;
    attr = machine.gfx.text.colors[i];
    ch = attr == no_color ? uint8_t(' ') : machine.gfx.text.chars[i];
  } else {
    uint16_t word = machine.text.cells[row * hw::text_cols + col];
    ch = uint8_t(word & 0xFF);
    attr = uint8_t(word >> 8);
  }
}

bool write_file(const std::string& path, const std::string& content, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(content.data(), std::streamsize(content.size()));
  // Closing explicitly flushes the buffer while the result can still be tested; a full disk may
  // show up only here, and the destructor would hide it.
  if (out) out.close();
  if (!out) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string snapshot_text() {
  std::string out;
  for (int row = 0; row < snapshot_rows(); ++row) {
    std::string line;
    for (int col = 0; col < hw::text_cols; ++col) {
      uint8_t ch, attr;
      cell(row, col, ch, attr);
      append_utf8(line, cp437_to_unicode(ch));
    }
    // On a blank row the search returns `npos`, and adding 1 wraps it to 0, so the whole line is
    // erased. Trimming bytes is sound because 0x20 never occurs inside a multi-byte UTF-8
    // sequence.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

std::string snapshot_attributes() {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (int row = 0; row < snapshot_rows(); ++row) {
    for (int col = 0; col < hw::text_cols; ++col) {
      uint8_t ch, attr;
      cell(row, col, ch, attr);
      // The mode test matters: in text mode 0xFF is an ordinary attribute and must come out as
      // `ff`.
      if (graphics_mode() && attr == no_color) {
        out += "..";
      } else {
        out += hex[attr >> 4];
        out += hex[attr & 0xF];
      }
    }
    out += '\n';
  }
  return out;
}

bool write_png(const std::string& path, const Frame& frame, std::string& error) {
  std::vector<uint8_t> bytes;
  bytes.reserve(frame.rgb.size() * 3);
  // Pixels are 0xRRGGBB with the top byte ignored: 0x00AA5500 becomes AA 55 00.
  for (uint32_t px : frame.rgb) {
    bytes.push_back(uint8_t(px >> 16));
    bytes.push_back(uint8_t(px >> 8));
    bytes.push_back(uint8_t(px));
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(frame.width);
  image.height = png_uint_32(frame.height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng the rows are tightly packed, so `bytes` must hold width *
  // height * 3 bytes.
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
  if (!ok) error = "cannot write " + path + ": " + image.message;
  png_image_free(&image);
  return ok;
}

// Stops at the first failure and leaves the files already written in place. `dir` must exist,
// since opening a file creates no folders.
bool write_snapshot(const std::string& dir, const std::string& name, std::string& error) {
  std::string base = dir + "/" + name;
  if (!write_file(base + ".txt", snapshot_text(), error)) return false;
  if (!write_file(base + ".attr", snapshot_attributes(), error)) return false;
  Frame frame;
  render_frame(frame, true);
  return write_png(base + ".png", frame, error);
}
