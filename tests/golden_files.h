// Snapshots compared byte for byte with the files kept in tests/golden/: the text (NAME.txt)
// and the attributes (NAME.attr) of a screen, and for the graphics screens, whose keyboard
// picture the text does not show, the picture (NAME.png, compared pixel by pixel). Run the
// tests with KS_UPDATE_GOLDEN=1 to rewrite the kept files from this run instead; review the
// difference before committing it.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "read_text.h"

inline const std::filesystem::path golden_dir = KS_SOURCE_DIR "/tests/golden";

inline bool updating_golden_files() {
  return std::getenv("KS_UPDATE_GOLDEN") != nullptr;
}

// Compares (or, when updating, rewrites) the kept file `golden` with the file `made`.
inline void expect_golden_file(const std::filesystem::path& made, const std::string& golden) {
  ASSERT_TRUE(std::filesystem::exists(made)) << made << " was not written";
  if (updating_golden_files())
    std::filesystem::copy_file(made, golden_dir / golden,
                               std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(std::filesystem::exists(golden_dir / golden))
      << golden << " is not kept yet: run with KS_UPDATE_GOLDEN=1 and review it";
  EXPECT_EQ(read_text(made), read_text(golden_dir / golden)) << golden;
}

// The snapshot `snap` in `out` against the kept screen `golden` (.txt and .attr).
inline void expect_golden_screen(const std::filesystem::path& out, const std::string& snap,
                                 const std::string& golden) {
  for (const char* kind : {".txt", ".attr"}) expect_golden_file(out / (snap + kind), golden + kind);
}

// A picture's pixels as 8-bit RGB rows; empty when it cannot be read.
inline std::vector<uint8_t> picture_pixels(const std::filesystem::path& path, int& width,
                                           int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  width = height = 0;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
  width = int(image.width);
  height = int(image.height);
  png_image_free(&image);
  return rgb;
}

// A snapshot's picture as 8-bit RGB: the three bytes of a pixel, or the pixel as 0xRRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const {
    return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
  }
  uint32_t rgb_at(int x, int y) const {
    const uint8_t* p = at(x, y);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};
inline bool read_png(const std::filesystem::path& path, Picture& pic) {
  pic.rgb = picture_pixels(path, pic.width, pic.height);
  return !pic.rgb.empty();
}

// The picture of the snapshot `snap` in `out` against the kept `golden`.png: the same size,
// and where they differ, the first pixel that does.
inline void expect_golden_picture(const std::filesystem::path& out, const std::string& snap,
                                  const std::string& golden) {
  const std::filesystem::path made = out / (snap + ".png"), kept = golden_dir / (golden + ".png");
  ASSERT_TRUE(std::filesystem::exists(made)) << made << " was not written";
  if (updating_golden_files())
    std::filesystem::copy_file(made, kept, std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(std::filesystem::exists(kept))
      << kept << " is not kept yet: run with KS_UPDATE_GOLDEN=1 and review it";
  int w = 0, h = 0, kept_w = 0, kept_h = 0;
  const std::vector<uint8_t> now = picture_pixels(made, w, h),
                             before = picture_pixels(kept, kept_w, kept_h);
  ASSERT_FALSE(now.empty()) << made;
  ASSERT_FALSE(before.empty()) << kept;
  ASSERT_EQ(w, kept_w) << golden;
  ASSERT_EQ(h, kept_h) << golden;
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i] != before[i]) {
      const size_t pixel = i / 3;
      ADD_FAILURE() << golden << ".png differs first at x " << pixel % size_t(w) << ", y "
                    << pixel / size_t(w);
      return;
    }
}
