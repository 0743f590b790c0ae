// The keys of a keyboard layout file as the report draws them: each key's rectangle on the
// keyboard picture, the characters it types and the ink of its legend, read from the same
// file the program draws its keyboard from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A horizontal run of legend ink: `length` pixels from (x, y) of the picture.
struct ink_run {
  int16_t x, y, length;
};

struct drawn_key {
  int x1, y1, x2, y2;               // pixels of the picture, both corners inside the key
  std::vector<uint8_t> characters;  // the character codes the key types: first those typed
  size_t unshifted = 0;             // without a shift key (this many), then those with one
  std::vector<ink_run> legend;      // its legend where the key is at rest
  bool dead = false;                // a dead key: it types no character by itself
};

struct layout_keys {
  std::string error;  // why the file cannot be used; empty when read
  int width = 0, height = 0;
  uint32_t colours[16] = {};    // the palette as 0xRRGGBB
  uint32_t case_colour = 0;     // the colour of the picture's corner: the keyboard's case
  bool high_keys = false;       // the file has keys for codes 128 to 255 (its own letters)
  std::string language;         // the folder of the layout's own texts ("de"), else empty
  std::vector<drawn_key> keys;  // top row first, each row from the left
};

// Reads the layout file at `path`. A file that cannot be opened, is shorter than its
// header promises (the records of the codes 128 to 255 included when the header announces
// them), or holds a legend or a key outside its picture or block gives `error`.
layout_keys read_layout_keys(const std::string& path);

// The name a key goes by on the page: the capital of its letter ("A", "Ä") or its characters
// ("1 !"), or the name of a key that types no character (Shift, Enter..., "Dead key").
// UTF-8.
std::string key_label(const drawn_key& key);

// The character code of a key as the key record writes it ("a", "Space", "Enter"), -1 for
// one no key can have.
int key_record_code(const std::string& field);
