// The keyboard layout file: the keyboard picture, a record for every character code telling
// where its key lies and how to draw it pressed, the images of caps, legends and marks, the
// palette, the geometry of the keyboard options and the master character lists.
#pragma once
#include <cstdint>
#include <string>

#include "state/layout_record.h"
#include "state/loaded_layout.h"

// True when the header says that the high-key block follows its image block.
bool layout_has_high_keys(const layout_header& header);

// The key record of character code `code` (0 to 255) in the loaded layout.
inline const key_shape& layout_key(uint8_t code) {
  return code < layout_chars ? keyboard_layout.key_shapes[code]
                             : keyboard_high_keys.key_shapes[code - layout_chars];
}
// True when some character of the loaded layout is typed with AltGr (the right Alt key).
bool layout_has_altgr();
// The dead stroke typed before the key of `code`, or nullptr when the character takes one
// stroke.
const key_shape* layout_dead_stroke(uint8_t code);

// The image an image_ref names in the loaded key-image block.
inline const uint8_t* layout_image(image_ref ref) {
  return key_image_block + ref.offset;
}

// Reads the message table named in the loaded layout, then wipes the name from the layout.
// 0, or 3 after a failure shown in the error box.
int load_layout_message_table();

// The path of the layout file: program_dir, keyboard_name and ".fil".
std::string keyboard_layout_path();

// Loads the layout named by keyboard_layout_path(): an empty text when loaded, else the
// failure for the error box (the file is missing, cannot be held in memory, or is damaged);
// a failed load leaves the layout in use as it was.
std::string read_keyboard_layout();

// The loader's checks, also made by the tool that builds layout files. Each returns an
// empty text when the layout is usable, else a short line saying why not.
// Before the blocks are read: the picture size is one the format allows, and the file
// holds exactly the header, the picture and the image block.
std::string check_layout_sizes(const layout_header& header, long long file_size);
// Once they are read: the picture matches its size, the palette is VGA colours, every image
// lies inside the image block, every key rectangle inside the picture and within
// key_image_size, every cap class and shift key exists, the Enter key, the space bar and every
// master-list character have a key.
// `high` is the high-key block when the header announces one.
std::string check_keyboard_layout(const layout_header& header, const uint8_t* picture,
                                  const uint8_t* image_block, const high_key_block* high = nullptr);
