// state * 214013 + 2531011, the result bits 16 to 30 of the new state.
#include "services/random.h"

namespace {
uint32_t state = 1;
}  // namespace

void seed_random(uint32_t seed) {
  state = seed;
}

int random_number() {
  state = state * 214013u + 2531011u;
  return int(state >> 16 & 0x7FFF);
}
