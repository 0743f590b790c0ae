// Draws a keyboard layout file's picture into a PNG, to look at it:
//
//   layout_picture LAYOUT.fil OUT.png [STATES.png]
//
// OUT.png is the picture as the typing screen shows it. STATES.png, when asked for, shows on
// the whole screen the picture twice: above, with a prompted capital (its shift key pressed
// and marked), a half-pressed key, a wrong-key mark, Caps Lock on, the finger lines and the
// home-key frames; below, with the legends hidden. The console font is read from beside the
// layout, as the share folder of a build holds both.
#include <cstdio>
#include <string>
#include <vector>

#include "control/layout_loading.h"
#include "keyboard/layout.h"
#include "platform/headless/snapshot.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/video.h"
#include "services/error_box.h"
#include "state/program_paths.h"

namespace {

const key_shape& key(int c) {
  return keyboard_layout.key_shapes[c];
}

void draw_cap(int c, int column, offset_pair at) {
  const key_shape& k = key(c);
  put_image(k.x1, k.y1, layout_image(keyboard_layout.cap_images[k.cap_class][column]), put_pset);
  put_image(k.x1 + at.dx, k.y1 + at.dy, layout_image(k.legend), put_and);
}

void draw_states() {
  const layout_header& h = keyboard_layout;
  int pitch = h.finger_pitch, offset = 0;
  for (int i = 1; i <= 7; ++i) {
    offset += (i == 4 || i == 5) ? 2 * pitch : pitch;
    set_color(5);
    for (const pixel_box& s : h.finger_segments)
      rectangle(rect_fill, s.x1 + offset, s.y1, s.x2 + offset, s.y2);
  }
  for (const pixel_box& b : h.home_key_boxes)
    for (int i = 0; i < 4; ++i) rectangle(rect_border, b.x1 + i, b.y1 + i, b.x2 - i, b.y2 - i);

  const key_shape& a = key('A');
  const key_shape& shift = key(a.shift_code);
  draw_cap(a.shift_code, cap_down, shift.down_offset);
  put_image(shift.x1 + 55, shift.y1 + 15, layout_image(h.shift_mark), put_pset);
  draw_cap('A', cap_down, a.down_offset);
  draw_cap('j', cap_half, key('j').half_offset);
  draw_cap(caps_lock_code, cap_down, key(caps_lock_code).down_offset);
  const key_shape& p = key('p');
  int dx = (p.x2 - p.x1 - h.wrong_mark_width) / 2;
  put_image(p.x1 + dx, p.y1 + 1, layout_image(h.wrong_mark_1), put_or);
  put_image(p.x1 + dx, p.y1 + 1, layout_image(h.wrong_mark_2), put_and);
}

void hide_legends() {
  const key_shape& b = key(blank_patch_code);
  std::vector<uint8_t> patch(keyboard_layout.key_image_size);
  auto cover = [&](const key_shape& k) {
    get_image(b.x1, b.y1, b.x1 + k.legend_width - 1, b.y1 + k.legend_height - 1, patch.data());
    put_image(k.x1 + k.rest_offset.dx, k.y1 + k.rest_offset.dy, patch.data(), put_pset);
  };
  for (int c = 0; c < layout_chars + high_chars; ++c) {
    const key_shape& k = layout_key(uint8_t(c));
    if (c == 3 || c == 10 || c == 27 || c == 28 || k.character == 0 || k.shift_code > 0) continue;
    cover(k);
  }
  for (const key_shape& k : keyboard_high_keys.dead_strokes)
    if (k.legend_width > 0 && k.shift_code == 0) cover(k);
}

void show_picture(int x, int y) {
  set_viewport(x, y, x + keyboard_layout.picture_width - 1, y + keyboard_layout.picture_height - 1);
  put_image(0, 0, keyboard_picture, put_pset);
}

bool write(const std::string& path, int x1, int y1, int x2, int y2) {
  Frame screen, part;
  render_frame(screen, true);
  part.width = x2 - x1 + 1, part.height = y2 - y1 + 1;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) part.rgb.push_back(screen.rgb[size_t(y * screen.width + x)]);
  std::string error;
  if (!write_png(path, part, error)) std::fprintf(stderr, "layout_picture: %s\n", error.c_str());
  return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s LAYOUT.fil OUT.png [STATES.png]\n", argv[0]);
    return 2;
  }
  std::string layout = argv[1], error;
  size_t slash = layout.rfind('/');
  paths.program_dir = slash == std::string::npos ? "" : layout.substr(0, slash + 1);
  std::string name = layout.substr(paths.program_dir.size());
  if (name.size() < 5 || name.substr(name.size() - 4) != ".fil" ||
      name.size() - 4 >= keyboard_name_size) {
    std::fprintf(stderr, "layout_picture: the layout is NAME.fil, NAME at most 7 characters\n");
    return 2;
  }
  name.resize(name.size() - 4);
  name.copy(paths.keyboard_name, name.size());
  paths.keyboard_name[name.size()] = '\0';
  if (!machine_start(nullptr, paths.program_dir + "font8x16.psf", error)) {
    std::fprintf(stderr, "layout_picture: %s\n", error.c_str());
    return 1;
  }
  if (load_keyboard_layout() != 0) {
    std::fprintf(stderr, "layout_picture: %s\n", shown_error.last_error_message.c_str());
    return 1;
  }
  int w = keyboard_layout.picture_width, h = keyboard_layout.picture_height;
  int x = (640 - w) / 2, y = 480 - h - 1;

  set_video_mode(0x12);
  remap_palette(keyboard_layout.palette);
  show_picture(x, y);
  if (!write(argv[2], x, y, x + w - 1, y + h - 1)) return 1;

  if (argc == 4) {
    set_video_mode(0x12);
    remap_palette(keyboard_layout.palette);
    show_picture(x, 0);
    draw_states();
    show_picture(x, h);
    hide_legends();
    if (!write(argv[3], 0, 0, 639, 479)) return 1;
  }
  return 0;
}
