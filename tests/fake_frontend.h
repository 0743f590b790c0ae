// A front end for unit tests: a clock the test sets, waits that jump the clock, and a
// record of the sounds played.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine.h"

struct FakeFrontEnd : FrontEnd {
  uint64_t now = 0;
  int64_t start_local = 0;  // seconds since 1970, local time as if UTC
  std::vector<int> sounds;
  std::vector<uint16_t> pending_keys;  // delivered one at a time when the program looks
  int waits = 0;

  ~FakeFrontEnd() override {
    if (machine.front == this) machine.front = nullptr;  // later tests run without it
  }
  const char* name() const override { return "fake"; }
  uint64_t now_ms() override { return now; }
  int64_t start_local_seconds() override { return start_local; }
  void pump() override {
    if (!pending_keys.empty() && machine.kb.head == machine.kb.tail) {
      machine_key_word(pending_keys.front());
      pending_keys.erase(pending_keys.begin());
    }
  }
  void wait_until(uint64_t deadline) override {
    ++waits;
    if (deadline > now) now = deadline;
  }
  void present() override {}
  void sound(int hz) override { sounds.push_back(hz); }
};

// Starts the machine on `fe` with the build's font.
inline void start_machine(FrontEnd* fe) {
  std::string error;
  if (!machine_start(fe, KS_SHARE_DIR "/font8x16.psf", error)) throw std::runtime_error(error);
}
