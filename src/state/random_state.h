// The pseudo-random generator's place in its sequence.
#pragma once
#include <cstdint>

struct random_state {
  uint32_t sequence = 1;  // the last state; start-up seeds it from the clock
  // Compared whole by the tests of the reset.
  bool operator==(const random_state&) const = default;
};
extern random_state random_sequence;  // written by src/services alone
