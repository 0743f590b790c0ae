// state * 214013 + 2531011, the result bits 16 to 30 of the new state.
#include "services/random.h"

#include "state/random_state.h"

void seed_random(uint32_t seed) {
  random_sequence.sequence = seed;
}

int random_number() {
  random_sequence.sequence = random_sequence.sequence * 214013u + 2531011u;
  return int(random_sequence.sequence >> 16 & 0x7FFF);
}
