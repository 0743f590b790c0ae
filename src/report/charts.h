// Net WPM and accuracy over the saved runs: a PNG picture and a text chart.
#pragma once
#include <string>
#include <vector>

#include "stats/history_file.h"

// Draws the chart of `runs` (oldest first, at least one) into a PNG file, its texts in the
// 8x16 PSF font at `font_path`. An empty text when written, else why not.
std::string write_chart_png(const std::vector<history_data>& runs, const std::string& font_path,
                            const std::string& path);

// The same chart as text, at most `width` columns of runs wide: net WPM above accuracy, a
// column of '#' a run, or the mean of a group of runs when there are more runs than columns.
std::string text_chart(const std::vector<history_data>& runs, int width);
