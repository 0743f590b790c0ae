// What every fuzz target needs: a machine without a front end (the error box takes Esc and
// returns), the shipped layout and message table, and a scratch folder for the input file.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "control/layout_loading.h"
#include "datafiles/message_table.h"
#include "keyboard/layout.h"
#include "platform/machine.h"
#include "platform/textwin.h"
#include "state/program_paths.h"

// Where a target puts what it reads, so that the optimiser keeps the reads.
inline volatile size_t fuzz_sink = 0;

// The scratch folder under $TMPDIR, made once and removed at the normal end of the process
// (fuzz/run.sh points TMPDIR into the build folder and clears it).
inline const std::string& fuzz_dir() {
  struct scratch {
    std::string path;
    scratch() {
      std::string pattern = (std::filesystem::temp_directory_path() / "ks_fuzz_XXXXXX").string();
      if (!mkdtemp(pattern.data())) std::abort();
      path = pattern;
    }
    ~scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static scratch dir;
  return dir.path;
}

// A front end whose clock jumps over every wait and whose user presses Esc whenever the
// program looks for a key and none is waiting, so that no input ever blocks a run.
struct FuzzFrontEnd : FrontEnd {
  uint64_t now = 0;
  const char* name() const override { return "fuzz"; }
  uint64_t now_ms() override { return now++; }  // a loop that only reads the clock ends too
  int64_t start_local_seconds() override { return 1767603600; }  // 2026-01-05 09:00
  void pump() override {
    if (machine.kb.head == machine.kb.tail) machine_key_word(0x011B);
  }
  void wait_until(uint64_t deadline) override { now = deadline > now ? deadline : now + 1; }
  void present() override {}
  void sound(int) override {}
};

// Starts the machine and loads the shipped layout and message table.
inline void fuzz_start() {
  static FuzzFrontEnd front;
  std::string error;
  if (!machine_start(&front, KS_SHARE_DIR "/font8x16.psf", error)) {
    std::fprintf(stderr, "machine: %s\n", error.c_str());
    std::abort();
  }
  wn_reset_library();
  paths.program_dir = KS_SHARE_DIR "/";
  paths.data_dir = fuzz_dir();
  std::snprintf(paths.keyboard_name, keyboard_name_size, "%s", "vgakybd");
  if (load_keyboard_layout() != 0 || load_layout_message_table() != 0) std::abort();
}

// Writes the input as `name` in the scratch folder; its path.
inline std::string fuzz_write(const char* name, const uint8_t* data, size_t size) {
  std::string path = fuzz_dir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}
