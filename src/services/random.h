// The program's pseudo-random generator: the classic 15-bit linear congruential one, so
// that drills are the same on every platform for the same seed.
#pragma once
#include <cstdint>

inline constexpr int random_max = 32767;

void seed_random(uint32_t seed);
int random_number();  // 0 to random_max
