// Snapshots compared byte for byte with the files kept in tests/golden/: the text (NAME.txt)
// and the attributes (NAME.attr) of a screen. Run the tests with KS_UPDATE_GOLDEN=1 to
// rewrite the kept files from this run instead; review the difference before committing it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
