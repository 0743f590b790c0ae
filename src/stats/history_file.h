// The history file HISTORY.HST in the data folder: one 28-byte record a saved run, oldest
// first, with no header. The statistics screen appends to it; the performance history reads
// the newest records back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "state/history_record.h"

// Appends history_record when "Save Typing Statistics" is on: 0 (also when off), or 3 after
// a failure shown in the error box. The file only ever gains whole records.
int append_history();
// Reads the newest records into history_records: true when at least one is there; false
// for no file, an empty one, or a failure already shown.
bool load_history();
// Releases the loaded records; safe without any.
void free_history();
