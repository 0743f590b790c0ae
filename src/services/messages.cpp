// The message table's storage.
#include "services/messages.h"

uint8_t message_table[message_table_size];
