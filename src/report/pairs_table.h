// The letter pairs that slow the typist and the keys typed in place of others, as the
// ranked tables of the progress page.
#pragma once
#include <string>

#include "report/key_table.h"

// Pairs with at least this many timed right second keys are ranked.
inline constexpr int pair_samples = 8;

std::string pairs_section(const key_record_read& record);
