// The keyboard layout in use, as its file was last loaded: the header, the records of the
// codes 128 to 255 and the dead strokes, and the picture and the key-image block.
#pragma once
#include <cstdint>
#include <memory>

#include "state/layout_record.h"

extern layout_header keyboard_layout;  // written by src/keyboard alone
// The records of the codes 128 to 255 and the dead strokes: all 0 for a layout without them.
extern high_key_block keyboard_high_keys;  // written by src/keyboard alone

// The loaded blocks: the picture (picture_size bytes) and the key-image block
// (image_block_size bytes), owned by this record until the next load replaces them.
struct layout_blocks {
  std::unique_ptr<uint8_t[]> picture_store, image_store;
  // Compared whole by the tests of the reset.
  bool operator==(const layout_blocks&) const = default;
};
extern layout_blocks layout_store;  // written by src/keyboard alone
// Where the loaded blocks are (null before the first load).
extern const uint8_t* keyboard_picture;  // written by src/keyboard alone
extern const uint8_t* key_image_block;   // written by src/keyboard alone
