// The keyboard layout file's records: for every character code where its key lies and how
// to draw it pressed, the images of caps, legends and marks, the palette, the geometry of
// the keyboard options and the master character lists. The header is the file's byte image.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the layout records are read byte for byte from a little-endian file");

// An image of the key-image block: its offset in the block, then two reserved bytes.
struct image_ref {
  uint16_t offset;
  uint16_t reserved;
  bool operator==(const image_ref&) const = default;
};
static_assert(sizeof(image_ref) == 4);

struct offset_pair {
  int16_t dx, dy;
  bool operator==(const offset_pair&) const = default;
};
static_assert(sizeof(offset_pair) == 4);

struct pixel_box {
  int16_t x1, y1, x2, y2;
};
static_assert(sizeof(pixel_box) == 8);

// Record k describes character code k. Coordinates are pixels from the picture's corner.
struct key_shape {
  uint8_t character;  // k when the keyboard has a key for it, else 0
  // In a layout with high keys: 1 + the index of the dead stroke typed before this key (a
  // character made with a dead key), 0 for none. 0 in every other layout.
  uint8_t dead_stroke;
  image_ref legend;  // drawn with AND over the caps
  int16_t legend_height;
  int16_t legend_width;
  int16_t shift_code;  // character code of the shift key to hold, 0 when none
  int16_t cap_class;   // row of cap_images
  int16_t x1, y1, x2, y2;
  offset_pair rest_offset;  // legend position from (x1, y1) at rest
  offset_pair half_offset;  // on the half-pressed cap
  offset_pair down_offset;  // on the pressed cap
};
static_assert(sizeof(key_shape) == 34);
static_assert(offsetof(key_shape, character) == 0);
static_assert(offsetof(key_shape, dead_stroke) == 1);
static_assert(offsetof(key_shape, legend) == 2);
static_assert(offsetof(key_shape, legend_height) == 6);
static_assert(offsetof(key_shape, legend_width) == 8);
static_assert(offsetof(key_shape, shift_code) == 10);
static_assert(offsetof(key_shape, cap_class) == 12);
static_assert(offsetof(key_shape, x1) == 14);
static_assert(offsetof(key_shape, y1) == 16);
static_assert(offsetof(key_shape, x2) == 18);
static_assert(offsetof(key_shape, y2) == 20);
static_assert(offsetof(key_shape, rest_offset) == 22);
static_assert(offsetof(key_shape, half_offset) == 26);
static_assert(offsetof(key_shape, down_offset) == 30);

inline constexpr int layout_chars = 128;
inline constexpr int cap_classes = 7;
inline constexpr int cap_rest = 0, cap_half = 1, cap_down = 2;  // columns of cap_images
inline constexpr int finger_segment_count = 7;
inline constexpr int master_list_size = 40;
inline constexpr int table_name_size = 36;

// Character codes with a fixed role in the layout.
inline constexpr int blank_patch_code = 3;  // not a key: corner of a blank area of key colour
inline constexpr int caps_lock_code = 5;
inline constexpr int left_ctrl_code = 6, right_ctrl_code = 16;
inline constexpr int left_alt_code = 7, right_alt_code = 17;
inline constexpr int enter_code = 10;

// The header of the file, kept in memory exactly as read. The two address fields stay as
// the file has them (the program keeps the loaded blocks in keyboard_picture and
// key_image_block), so the record remains the file's byte image.
struct layout_header {
  key_shape key_shapes[layout_chars];
  uint32_t picture_size;
  uint32_t picture_address;  // reserved
  image_ref cap_images[cap_classes][3];
  uint16_t image_block_size;
  uint16_t reserved1;
  uint16_t key_image_size;  // bytes of a buffer for the image of the largest key
  uint16_t reserved2;
  uint32_t image_block_address;  // reserved
  int16_t picture_width;
  int16_t picture_height;
  uint32_t palette[16];    // red + 256 * green + 65536 * blue, 6 bits each
  image_ref wrong_mark_1;  // drawn with OR on a wrongly pressed key
  image_ref wrong_mark_2;  // then with AND at the same place
  int16_t wrong_mark_width;
  image_ref shift_mark;  // drawn on a prompted shift key, 55, 15 pixels from its corner
  char table_name_field[table_name_size];
  // The language of the layout's exercise texts in a layout with high keys: two letters of
  // the name of their folder in program_dir ("de"), or 0 for the program's own texts.
  char text_language[2];
  pixel_box home_key_boxes[2];
  char high_keys_tag[4];  // high_keys_mark when high_key_block follows the image block
  int16_t finger_pitch;
  uint16_t reserved5;
  pixel_box finger_segments[finger_segment_count];
  uint8_t letter_groups[16];  // see letter_groups.h; all 0 in a layout without its own groups
  char master_letters[master_list_size];  // 0x11 stands for the Enter key
  char master_numbers[master_list_size];
  char master_symbols[master_list_size];
  char master_capitals[master_list_size];
};
static_assert(sizeof(layout_header) == 4832);
static_assert(offsetof(layout_header, key_shapes) == 0);
static_assert(offsetof(layout_header, picture_size) == 4352);
static_assert(offsetof(layout_header, picture_address) == 4356);
static_assert(offsetof(layout_header, cap_images) == 4360);
static_assert(offsetof(layout_header, image_block_size) == 4444);
static_assert(offsetof(layout_header, reserved1) == 4446);
static_assert(offsetof(layout_header, key_image_size) == 4448);
static_assert(offsetof(layout_header, reserved2) == 4450);
static_assert(offsetof(layout_header, image_block_address) == 4452);
static_assert(offsetof(layout_header, picture_width) == 4456);
static_assert(offsetof(layout_header, picture_height) == 4458);
static_assert(offsetof(layout_header, palette) == 4460);
static_assert(offsetof(layout_header, wrong_mark_1) == 4524);
static_assert(offsetof(layout_header, wrong_mark_2) == 4528);
static_assert(offsetof(layout_header, wrong_mark_width) == 4532);
static_assert(offsetof(layout_header, shift_mark) == 4534);
static_assert(offsetof(layout_header, table_name_field) == 4538);
static_assert(offsetof(layout_header, text_language) == 4574);
static_assert(offsetof(layout_header, home_key_boxes) == 4576);
static_assert(offsetof(layout_header, high_keys_tag) == 4592);
static_assert(offsetof(layout_header, finger_pitch) == 4596);
static_assert(offsetof(layout_header, reserved5) == 4598);
static_assert(offsetof(layout_header, finger_segments) == 4600);
static_assert(offsetof(layout_header, letter_groups) == 4656);
static_assert(offsetof(layout_header, master_letters) == 4672);
static_assert(offsetof(layout_header, master_numbers) == 4712);
static_assert(offsetof(layout_header, master_symbols) == 4752);
static_assert(offsetof(layout_header, master_capitals) == 4792);

// Sizes the format allows for the picture: the original read 64,000 bytes before the rest
// and counted the rest in 16 bits.
inline constexpr uint32_t min_picture_size = 64000;
inline constexpr uint32_t max_picture_size = 129535;

// A layout whose header carries high_keys_mark in high_keys_tag has, right after its image
// block, the key records of the code page 437 characters 128 to 255 and the strokes of its
// dead keys. The layouts without the mark hold the codes 0 to 127 only, as they always did.
inline constexpr char high_keys_mark[4] = {'C', 'P', '4', '7'};
inline constexpr int high_chars = 128;  // codes 128 to 255
inline constexpr int dead_stroke_count = 8;
struct high_key_block {
  key_shape key_shapes[high_chars];  // record k describes character code 128 + k
  // The dead keys' strokes: where each lies, its legend, and the shift key it is typed with.
  // The character field is 0, as a dead key types nothing by itself.
  key_shape dead_strokes[dead_stroke_count];
};
static_assert(sizeof(high_key_block) == 4624);
static_assert(offsetof(high_key_block, dead_strokes) == 4352);
