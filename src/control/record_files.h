// Reading and writing the options file (KEYSTREL.INI) and the settings file (SETTINGS.SAV)
// in data_dir.
#pragma once

#include "state/settings_record.h"

inline constexpr const char* options_file_name = "KEYSTREL.INI";
inline constexpr const char* settings_file_name = "SETTINGS.SAV";

// The record_io result of the read (a missing file leaves the defaults). Either switch is
// cleared for a damaged record, and statistics are never saved without settings.
int load_options_file();
// Writes the options file when the record differs from options_image: 0 when unchanged,
// else the record_io result.
int save_options_file();
// 0 when the record is usable, 3 after the corrupted-file box (start-up must stop).
int load_settings_file();
// Stamps the save date and time, collects the ticks and writes the file; record_io result.
int save_settings_file();
// The end of every successful settings load: the drill count becomes the run's target and
// an empty letters list becomes the home keys.
void finish_settings_load();
