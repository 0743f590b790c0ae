#include "keyboard/layout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "control/layout_loading.h"
#include "fake_frontend.h"
#include "layout_pictures.h"
#include "platform/video.h"
#include "services/error_box.h"
#include "services/shown_path.h"
#include "state/program_paths.h"
#include "state/reset.h"

namespace {

namespace fs = std::filesystem;

// The shift keys have records of their own under these codes, and a character's shift_code holds
// one of them, or 0 when it needs no shift.
constexpr int left_shift = 27, right_shift = 28;

// A file that can't be opened gives an empty vector rather than an error, so a caller that needs
// the contents has to check the size.
std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The subscript isn't checked: pass a code from 0 to layout_chars - 1, and turn a char that may be
// negative into unsigned char first.
const key_shape& key(int c) {
  return keyboard_layout.key_shapes[c];
}
// Both corners belong to the key, hence the 1: x1 = 10 and x2 = 49 make it 40 wide.
int key_w(const key_shape& k) {
  return k.x2 - k.x1 + 1;
}
int key_h(const key_shape& k) {
  return k.y2 - k.y1 + 1;
}

// The legends that Hidden Keys covers with blank patches.
bool legend_hidden(int c) {
  // Shifted characters are left out by their positive shift_code: 'A' shares the key of 'a', which
  // is already covered. Code 13 does pass, though it shares the Enter key with the excluded 10,
  // and its one-pixel legend area keeps that harmless.
  return c != 3 && c != 10 && c != 27 && c != 28 && key(c).character && key(c).shift_code <= 0;
}

class Layout : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    reset_state();
    start_machine(nullptr);  // no front end: the error box takes Esc and returns
    dir = fs::temp_directory_path() / ("ks_layout_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    use(KS_SHARE_DIR "/", "vgakybd");
    ASSERT_EQ(load_keyboard_layout(), 0) << shown_error.last_error_message;
  }
  void TearDown() override { fs::remove_all(dir); }
  static void use(const std::string& folder, const char* name) {
    paths.program_dir = folder;
    std::snprintf(paths.keyboard_name, keyboard_name_size, "%s", name);
  }
  std::vector<uint8_t> shipped() { return read_bytes(KS_SHARE_DIR "/vgakybd.fil"); }
  int load_bytes(const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / "bad.fil", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    use(dir.string() + "/", "bad");
    return load_keyboard_layout();
  }
};

TEST_F(Layout, PathIsProgramDirNameAndExtension) {
  use("/opt/ks/share/", "mykbd");
  EXPECT_EQ(keyboard_layout_path(), "/opt/ks/share/mykbd.fil");
}

TEST_F(Layout, ShippedLayoutLoads) {
  EXPECT_EQ(keyboard_layout.picture_width, 640);
  EXPECT_GE(keyboard_layout.picture_size, min_picture_size);
  EXPECT_LE(keyboard_layout.picture_size, max_picture_size);
  // The picture carries its own size in front of its pixels, and it has to agree with the one in
  // the layout header.
  EXPECT_EQ(image_w(keyboard_picture), keyboard_layout.picture_width);
  EXPECT_EQ(image_h(keyboard_picture), keyboard_layout.picture_height);
}

TEST_F(Layout, MissingFileIsReported) {
  use(dir.string() + "/", "none");
  EXPECT_EQ(load_keyboard_layout(), 3);
  EXPECT_EQ(shown_error.last_error_message,
            "Open for READ of KEYBOARD failed\n  " + shown_path(dir.string() + "/none.fil"));
  fs::create_directory(dir / "adir.fil");
  use(dir.string() + "/", "adir");
  EXPECT_EQ(load_keyboard_layout(), 3);
  EXPECT_EQ(shown_error.last_error_message,
            "Open for READ of KEYBOARD failed\n  " + shown_path(dir.string() + "/adir.fil"));
}

// A damaged file, described by what is changed in the shipped one and what the error box
// then says.
struct corruption {
  // Shown only in the trace of a failing case.
  const char* name;
  // Gets the whole file and a separate copy of its header. Size changes and image bytes go through
  // the first, header fields through the second, which is later copied over the front of the file.
  std::function<void(std::vector<uint8_t>&, layout_header&)> change;
  // A part of the expected text, including the line break where the message is wrapped for the
  // box.
  const char* message;
};

// The vector must hold at least a whole header, and the reference dies when the vector is resized
// to a larger capacity, so the caller copies the header out.
layout_header& header_of(std::vector<uint8_t>& bytes) {
  return *reinterpret_cast<layout_header*>(bytes.data());
}

// The record of a character (a plain char would be a signed subscript).
key_shape& shape(layout_header& h, unsigned char c) {
  return h.key_shapes[c];
}

// Several cases sit just beyond a limit. 63999 is one below the 64000 in the message, and taking 2
// from the width of 640 makes the header disagree with the picture. A legend 2 bytes before the
// end of the block has no room for its 4 size bytes and "lies outside"; one 8 bytes before it has
// a size but too few bytes for pixels and "runs past".
const corruption corruptions[] = {
    {"shorter than the header", [](auto& b, auto&) { b.resize(100); }, "shorter than its header"},
    {"empty", [](auto& b, auto&) { b.clear(); }, "shorter than its header"},
    {"last byte missing", [](auto& b, auto&) { b.pop_back(); }, "its header says"},
    {"a byte too many", [](auto& b, auto&) { b.push_back(0); }, "its header says"},
    {"picture too small", [](auto&, auto& h) { h.picture_size = 63999; }, "outside\n64000"},
    {"picture too large", [](auto&, auto& h) { h.picture_size = 129536; }, "outside\n64000"},
    {"picture width off", [](auto&, auto& h) { h.picture_width -= 2; }, "does not match"},
    {"picture wider than the screen", [](auto&, auto& h) { h.picture_width = 700; },
     "does not fit the screen"},
    {"picture taller than the screen", [](auto&, auto& h) { h.picture_height = 480; },
     "does not fit the screen"},
    {"palette beyond 6 bits", [](auto&, auto& h) { h.palette[7] = 0x404040; }, "not\na VGA colour"},
    {"legend offset past the block",
     [](auto&, auto& h) { shape(h, 'a').legend.offset = uint16_t(h.image_block_size - 2); },
     "Legend of character 97\nlies outside"},
    {"legend pixels past the block",
     [](auto&, auto& h) { shape(h, 'a').legend.offset = uint16_t(h.image_block_size - 8); },
     "Legend of character 97\nruns past"},
    {"image of zero width",
     [](auto& b, auto& h) {
       // Header, picture and image block follow one another in the file, and legend offsets count
       // from the start of the block. The two bytes cleared are the width. The message names 81
       // because Q uses the same image.
       size_t at = sizeof(layout_header) + h.picture_size + shape(h, 'q').legend.offset;
       b[at] = b[at + 1] = 0;
     },
     "Legend of character 81\nruns past"},  // Q comes before q
    {"cap image past the block", [](auto&, auto& h) { h.cap_images[3][1].offset = 0xFFFF; },
     "Key cap image 3\nlies outside"},
    {"never-drawn cap image past the block",
     [](auto&, auto& h) { h.cap_images[6][0].offset = 0xFFF0; }, "Key cap image 6"},
    {"wrong mark past the block", [](auto&, auto& h) { h.wrong_mark_2.offset = 0xFFFF; },
     "Wrong-key mask"},
    {"shift mark past the block", [](auto&, auto& h) { h.shift_mark.offset = 0xFFFF; },
     "Shift mark"},
    {"key beyond the right edge", [](auto&, auto& h) { shape(h, 'p').x2 = h.picture_width; },
     "outside the picture"},
    {"key turned inside out", [](auto&, auto& h) { shape(h, 'p').x1 = shape(h, 'p').x2 + 1; },
     "outside the picture"},
    {"record without a key, far off", [](auto&, auto& h) { h.key_shapes[1].y2 = 30000; },
     "character 1 lies\noutside"},
    {"key image size too small", [](auto&, auto& h) { h.key_image_size = 100; },
     "larger\nthan the key image size"},
    {"cap class beyond the table", [](auto&, auto& h) { shape(h, 'k').cap_class = 7; },
     "cap class 7"},
    {"negative cap class", [](auto&, auto& h) { shape(h, 'k').cap_class = -1; }, "cap class -1"},
    {"shift code beyond the table", [](auto&, auto& h) { shape(h, 'K').shift_code = 200; },
     "names shift key 200"},
    {"negative shift code", [](auto&, auto& h) { shape(h, 'K').shift_code = -1; },
     "names shift key -1"},
    {"shift key that does not exist", [](auto&, auto& h) { shape(h, 'K').shift_code = 1; },
     "names shift key 1"},
    {"record of another character", [](auto&, auto& h) { shape(h, 'a').character = 'b'; },
     "Key record 97 names\ncharacter 98"},
    {"legend area of no size", [](auto&, auto& h) { shape(h, 'w').legend_width = 0; },
     "Legend area of character 119"},
    {"no Enter key", [](auto&, auto& h) { h.key_shapes[10].character = 0; },
     "no key\nfor character 10"},
    {"no space bar", [](auto&, auto& h) { shape(h, ' ').character = 0; },
     "no key\nfor character 32"},
    {"master list without its end",
     [](auto&, auto& h) { std::memset(h.master_symbols, '.', master_list_size); },
     "not terminated"},
    {"master list character without a key",
     [](auto&, auto& h) { h.master_letters[3] = char(0x82); }, "character 130\nhas no key"},
};

TEST_F(Layout, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = shipped();
  ASSERT_GT(good.size(), sizeof(layout_header));
  const layout_header before = keyboard_layout;
  for (const corruption& c : corruptions) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    layout_header h = header_of(bytes);
    c.change(bytes, h);
    if (bytes.size() >= sizeof(layout_header)) std::memcpy(bytes.data(), &h, sizeof h);
    shown_error.last_error_message.clear();
    EXPECT_EQ(load_bytes(bytes), 3);
    EXPECT_NE(shown_error.last_error_message.find("bad.fil is damaged"), std::string::npos)
        << shown_error.last_error_message;
    EXPECT_NE(shown_error.last_error_message.find(c.message), std::string::npos)
        << shown_error.last_error_message;
    // The box shows three rows of 35 characters: the message is laid out to fit them.
    std::istringstream rows(shown_error.last_error_message);
    int count = 0;
    for (std::string row; std::getline(rows, row); ++count) EXPECT_LE(row.size(), 35u) << row;
    EXPECT_LE(count, 3) << shown_error.last_error_message;
    // The layout in use stays as it was.
    EXPECT_EQ(std::memcmp(&before, &keyboard_layout, sizeof before), 0);
  }
}

// The high keys of a layout that carries them (the German one), damaged; the header's tag
// on a layout without the block makes it one block short.
TEST_F(Layout, DamagedHighKeysAreRefused) {
  const std::vector<uint8_t> good = read_bytes(KS_SHARE_DIR "/de.fil");
  const size_t high_at = good.size() - sizeof(high_key_block);
  auto high_of = [&](std::vector<uint8_t>& b) -> high_key_block& {
    return *reinterpret_cast<high_key_block*>(b.data() + high_at);
  };
  struct high_corruption {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* message;
  };
  const high_corruption cases[] = {
      {"block cut short", [](auto& b) { b.erase(b.end() - 34, b.end()); }, "its header says"},
      {"record of another character",
       [&](auto& b) { high_of(b).key_shapes[0x84 - 128].character = 0x85; },
       "Key record 132 names\ncharacter 133"},
      {"high key off the picture", [&](auto& b) { high_of(b).key_shapes[0x94 - 128].y2 = 900; },
       "character 148 lies\noutside"},
      {"dead stroke that does not exist",
       [&](auto& b) { high_of(b).key_shapes[0x88 - 128].dead_stroke = 9; },
       "Character 136 names\ndead key 9"},
      {"dead stroke off the picture", [&](auto& b) { high_of(b).dead_strokes[0].x2 = 700; },
       "Dead Key of character 0"},
      {"dead stroke's legend larger than a key",
       [&](auto& b) { high_of(b).dead_strokes[0].legend_width = 4000; },
       "Legend area of dead key 0"},
  };
  for (const high_corruption& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    shown_error.last_error_message.clear();
    EXPECT_EQ(load_bytes(bytes), 3);
    EXPECT_NE(shown_error.last_error_message.find(c.message), std::string::npos)
        << shown_error.last_error_message;
  }
  EXPECT_EQ(load_bytes(good), 0) << shown_error.last_error_message;
  std::vector<uint8_t> us = shipped();
  std::memcpy(header_of(us).high_keys_tag, high_keys_mark, sizeof high_keys_mark);
  EXPECT_EQ(load_bytes(us), 3);
  EXPECT_NE(shown_error.last_error_message.find("its header says"), std::string::npos)
      << shown_error.last_error_message;
}

TEST_F(Layout, UnchangedCopyLoads) {
  EXPECT_EQ(load_bytes(shipped()), 0) << shown_error.last_error_message;
}

// --- The shipped layout ---------------------------------------------------------------

TEST_F(Layout, MasterListsHaveKeysAndFitTheDrillFields) {
  const layout_header& h = keyboard_layout;
  EXPECT_EQ(std::string(h.master_letters, 9), "asdfjkl; ");  // the HOME Keys drill
  EXPECT_LE(std::strlen(h.master_letters), 31u);
  EXPECT_LE(std::strlen(h.master_numbers), 11u);
  EXPECT_LE(std::strlen(h.master_symbols), 39u);
  EXPECT_LE(std::strlen(h.master_capitals), 29u);
  EXPECT_NE(std::strchr(h.master_letters, 0x11), nullptr);  // the Enter key is drilled
  for (const char* list : {h.master_letters, h.master_numbers, h.master_symbols, h.master_capitals})
    for (const char* p = list; *p; ++p) {
      // 0x11 stands for the Enter key in the master lists and isn't the code of its record, so the
      // records 10 and 13 are looked up instead.
      if (*p == 0x11) {
        EXPECT_NE(key(10).character, 0);  // exercises prompt Enter as the line feed
        EXPECT_NE(key(13).character, 0);  // drills as the carriage return
      } else {
        // The cast keeps codes above 127 from becoming negative subscripts.
        EXPECT_EQ(key(static_cast<unsigned char>(*p)).character, static_cast<unsigned char>(*p))
            << "'" << *p << "'";
      }
    }
}

TEST_F(Layout, EveryTypableCharacterHasItsKey) {
  for (int c = 32; c < 127; ++c) EXPECT_EQ(key(c).character, c) << "'" << char(c) << "'";
  for (int c : {5, 6, 7, 8, 9, 10, 13, 16, 17, left_shift, right_shift})
    EXPECT_EQ(key(c).character, c) << c;
  EXPECT_EQ(key(3).character, 0);  // the blank patch is not a key
  // A shifted character shares its key and names the shift key of the other hand.
  auto same_key = [](int a, int b) { return key(a).x1 == key(b).x1 && key(a).y1 == key(b).y1; };
  EXPECT_TRUE(same_key('a', 'A'));
  EXPECT_TRUE(same_key('1', '!'));
  EXPECT_TRUE(same_key(10, 13));
  // 'A' is typed by the left hand, so it names the right shift key, and ':' the other way round.
  EXPECT_EQ(key('A').shift_code, right_shift);
  EXPECT_EQ(key(':').shift_code, left_shift);
  EXPECT_EQ(key('a').shift_code, 0);
  for (int c = 0; c < layout_chars; ++c)
    if (key(c).shift_code) {
      EXPECT_TRUE(key(c).shift_code == left_shift || key(c).shift_code == right_shift) << c;
    }
}

TEST_F(Layout, LegendsLieOnTheirKeysInEveryState) {
  for (int c = 0; c < layout_chars; ++c) {
    const key_shape& k = key(c);
    if (!k.character) continue;
    const uint8_t* legend = layout_image(k.legend);
    if (c != 13) {  // its legend area is one pixel: see CarriageReturnLeavesEnterLegendVisible
      EXPECT_EQ(image_w(legend), k.legend_width) << c;
      EXPECT_EQ(image_h(legend), k.legend_height) << c;
    }
    // The offsets count from the key's top left corner. The whole image must stay within the key
    // at each of the three, so a legend 12 wide at dx = 10 needs a key at least 22 wide.
    for (offset_pair at : {k.rest_offset, k.half_offset, k.down_offset}) {
      EXPECT_GE(at.dx, 0) << c;
      EXPECT_GE(at.dy, 0) << c;
      EXPECT_LE(at.dx + image_w(legend), key_w(k)) << c;
      EXPECT_LE(at.dy + image_h(legend), key_h(k)) << c;
    }
  }
}

TEST_F(Layout, CapsAndMarksFitTheKeys) {
  const layout_header& h = keyboard_layout;
  size_t largest = 0;
  for (int c = 0; c < layout_chars; ++c) {
    const key_shape& k = key(c);
    if (!k.character) continue;
    // image_size gives the bytes needed to hold a picture of the key, and the maximum is compared
    // with the header's key_image_size after the loop.
    largest = std::max(largest, image_size(k.x1, k.y1, k.x2, k.y2));
    for (int col = 0; col < 3; ++col) {
      // Keys of one cap class share their cap images, so all of them must have exactly the same
      // size.
      const uint8_t* cap = layout_image(h.cap_images[k.cap_class][col]);
      EXPECT_EQ(image_w(cap), key_w(k)) << c;
      EXPECT_EQ(image_h(cap), key_h(k)) << c;
    }
    // The wrong-key mark is centred across the key and drawn a pixel below its top.
    EXPECT_LE(h.wrong_mark_width, key_w(k)) << c;
    // The 1 is the row left free above the mark: a mark 10 high needs a key of at least 11.
    EXPECT_LE(1 + image_h(layout_image(h.wrong_mark_1)), key_h(k)) << c;
  }
  // Equality is asked for, so a size that is merely large enough fails too.
  EXPECT_EQ(h.key_image_size, largest);
  EXPECT_EQ(image_w(layout_image(h.wrong_mark_1)), h.wrong_mark_width);
  EXPECT_EQ(image_w(layout_image(h.wrong_mark_2)), h.wrong_mark_width);
  // The two marks must agree in height as well as width, because only the first is measured
  // against the keys above.
  EXPECT_EQ(image_h(layout_image(h.wrong_mark_1)), image_h(layout_image(h.wrong_mark_2)));
  for (int c : {left_shift, right_shift}) {
    EXPECT_LE(55 + image_w(layout_image(h.shift_mark)), key_w(key(c)));
    EXPECT_LE(15 + image_h(layout_image(h.shift_mark)), key_h(key(c)));
  }
}

TEST_F(Layout, BlankPatchCoversEveryHiddenLegend) {
  // Record 3 isn't a key; its box marks an area of the picture in one plain colour, from which the
  // covering patches are cut.
  const key_shape& b = key(3);
  const uint8_t* pic = keyboard_picture;
  int patch_w = b.x2 - b.x1 + 1, patch_h = b.y2 - b.y1 + 1;
  // These stop the test before the pixel loop could read beyond the picture.
  ASSERT_LE(b.x2, keyboard_layout.picture_width - 1);
  ASSERT_LE(b.y2, keyboard_layout.picture_height - 1);
  int face = image_pixel(pic, b.x1, b.y1);
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x) ASSERT_EQ(image_pixel(pic, x, y), face) << x << "," << y;
  for (int c = 0; c < layout_chars; ++c) {
    if (!legend_hidden(c)) continue;
    const key_shape& k = key(c);
    // A patch is cut to the size of the legend it covers, so a larger legend would take in pixels
    // from outside the plain area.
    EXPECT_LE(k.legend_width, patch_w) << c;
    EXPECT_LE(k.legend_height, patch_h) << c;
    // Around its ink the legend area is the key's face, the colour of the patch.
    const uint8_t* legend = layout_image(k.legend);
    for (int y = 0; y < k.legend_height; ++y)
      for (int x = 0; x < k.legend_width; ++x)
        if (image_pixel(legend, x, y) == 15) {
          // Colour 15 in a legend image means no ink. Where the legend has none, the picture must
          // already show the patch's colour, or the patch would stand out as a rectangle on the
          // key.
          ASSERT_EQ(image_pixel(pic, k.x1 + k.rest_offset.dx + x, k.y1 + k.rest_offset.dy + y),
                    face)
              << "character " << c;
        }
  }
}

TEST_F(Layout, CarriageReturnLeavesEnterLegendVisible) {
  // Hiding also visits 13, whose legend area is a single pixel. That pixel is the corner of the
  // legend shared with 10 and holds no ink, so covering it leaves the Enter legend whole.
  const key_shape &lf = key(10), &cr = key(13);
  EXPECT_EQ(cr.legend.offset, lf.legend.offset);
  EXPECT_EQ(cr.rest_offset.dx, lf.rest_offset.dx);
  EXPECT_EQ(cr.rest_offset.dy, lf.rest_offset.dy);
  EXPECT_EQ(cr.legend_width, 1);
  EXPECT_EQ(cr.legend_height, 1);
  EXPECT_EQ(image_pixel(layout_image(cr.legend), 0, 0), 15);  // the corner is no ink
}

TEST_F(Layout, HomeFramesAndFingerLinesStayBetweenTheKeys) {
  const layout_header& h = keyboard_layout;
  for (int b = 0; b < 2; ++b) {
    const pixel_box& box = h.home_key_boxes[b];
    for (char c : std::string(b == 0 ? "asdf" : "jkl;")) {
      // The frame fills x1 to x1 + 3, so with x1 = 100 it takes columns 100 to 103 and a key may
      // begin at 104.
      EXPECT_GT(key(c).x1, box.x1 + 3) << c;
      EXPECT_LT(key(c).x2, box.x2 - 3) << c;
      EXPECT_GT(key(c).y1, box.y1 + 3) << c;
      EXPECT_LT(key(c).y2, box.y2 - 3) << c;
    }
    // The frame is drawn four pixels thick inward from the box.
    for (int y = box.y1; y <= box.y2; ++y)
      for (int x = box.x1; x <= box.x2; ++x) {
        bool frame = x < box.x1 + 4 || x > box.x2 - 4 || y < box.y1 + 4 || y > box.y2 - 4;
        if (frame) {
          // Tests against every key and not just the four inside, since the frame could also run
          // over a neighbour.
          ASSERT_FALSE(inside_any_key(x, y)) << x << "," << y;
        }
      }
  }
  int offset = 0;
  for (int i = 1; i <= 7; ++i) {
    // Each line is the same set of segments moved right, with a double step at the fourth and
    // fifth. A pitch of 40 gives offsets of 40, 80, 120, 200, 280, 320 and 360.
    offset += (i == 4 || i == 5) ? 2 * h.finger_pitch : h.finger_pitch;
    for (const pixel_box& s : h.finger_segments) {
      // A segment with its ends swapped would make the loops below run zero times and pass
      // unchecked.
      ASSERT_LE(s.x1, s.x2);
      ASSERT_LE(s.y1, s.y2);
      for (int y = s.y1; y <= s.y2; ++y)
        for (int x = s.x1 + offset; x <= s.x2 + offset; ++x) {
          ASSERT_TRUE(x >= 0 && x < h.picture_width && y >= 0 && y < h.picture_height);
          ASSERT_FALSE(inside_any_key(x, y)) << "line " << i << " at " << x << "," << y;
        }
    }
  }
  // The first line runs between the left little finger's and ring finger's columns.
  const pixel_box& top = h.finger_segments[0];
  EXPECT_LT(key('1').x2, top.x1 + h.finger_pitch);
  EXPECT_GT(key('2').x1, top.x2 + h.finger_pitch);
}

TEST_F(Layout, TableNameFieldNamesTheMessageTable) {
  std::string expected = "ks.msg";
  if (std::ifstream in(KS_SOURCE_DIR "/data/messages/table_name.txt"); in) {
    std::getline(in, expected);
    // Drops trailing blanks and a carriage return, which getline keeps.
    while (!expected.empty() && std::isspace(static_cast<unsigned char>(expected.back())))
      expected.pop_back();
  }
  const char* f = keyboard_layout.table_name_field;
  std::string every_third, up_to_first_zero;
  // The name sits in every third byte from index 3. This reading looks for the closing zero only
  // at those places, the next one at every byte from 2. With "ks.msg" and a zero at index 7 the
  // first would still find the whole name, but the second would stop after "ks".
  for (int i = 3; i < table_name_size && f[i]; i += 3) every_third += f[i];
  for (int i = 2; i < table_name_size && f[i]; ++i)
    if (i % 3 == 0) up_to_first_zero += f[i];
  EXPECT_EQ(every_third, expected);  // however a reader looks for the end, the name is the same
  EXPECT_EQ(up_to_first_zero, expected);
}

// The picture drawn as the typing screen draws it: centred at the bottom, with the twelve
// text rows above it left free.
TEST_F(Layout, PictureDrawsAtTheBottomOfTheScreen) {
  const layout_header& h = keyboard_layout;
  set_video_mode(0x12);
  ASSERT_NE(remap_palette(h.palette), 0);
  // At a width of 640 the picture starts at column 0. The extra 1 leaves one screen row free below
  // it.
  int x1 = (640 - h.picture_width) / 2, y1 = 480 - h.picture_height - 1;
  // Twelve rows of 16 pixels take 192, so the picture may be at most 287 high.
  EXPECT_GE(y1, 12 * 16);
  // From here on drawing and reading coordinates count from the viewport's corner, which is why
  // picture coordinates are used unchanged below.
  set_viewport(x1, y1, x1 + h.picture_width - 1, 479);
  put_image(0, 0, keyboard_picture, put_pset);
  for (int y = 0; y < h.picture_height; y += 7)
    for (int x = 0; x < h.picture_width; x += 5)
      ASSERT_EQ(get_pixel(x, y), image_pixel(keyboard_picture, x, y)) << x << "," << y;

  // Hidden Keys: every covered legend leaves no ink behind.
  const key_shape& b = key(3);
  // Large enough for the image of any key, and so for any legend, which fits on its key.
  std::vector<uint8_t> patch(h.key_image_size);
  for (int c = 0; c < layout_chars; ++c) {
    if (!legend_hidden(c)) continue;
    const key_shape& k = key(c);
    // Cut anew for each character, at exactly the size of its legend area.
    get_image(b.x1, b.y1, b.x1 + k.legend_width - 1, b.y1 + k.legend_height - 1, patch.data());
    put_image(k.x1 + k.rest_offset.dx, k.y1 + k.rest_offset.dy, patch.data(), put_pset);
  }
  int ink_left = 0;
  for (int c = 0; c < layout_chars; ++c) {
    if (!legend_hidden(c) || c == 13) continue;  // the Enter key keeps its legend
    const key_shape& k = key(c);
    // The key boxes are scanned for colour 0, the ink, only after all patches are down. A shifted
    // character gets no patch of its own, so the one for '1' has to clear the '!' on that key as
    // well.
    for (int y = k.y1; y <= k.y2; ++y)
      for (int x = k.x1 + 3; x <= k.x2 - 3; ++x)  // the face, between the outlines
        if (y > k.y1 + 2 && y < k.y2 - 4 && get_pixel(x, y) == 0) ++ink_left;
  }
  EXPECT_EQ(ink_left, 0);
}

}  // namespace
