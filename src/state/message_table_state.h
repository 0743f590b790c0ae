// The message table in memory: the texts and small record tables that the screens take by
// byte offset, as read in at start-up.
#pragma once
#include <cstdint>

inline constexpr int message_table_size = 12014;
extern uint8_t message_table[message_table_size];  // written by src/datafiles alone
