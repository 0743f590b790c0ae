// Snapshots of the machine's screen for the headless front end.
#pragma once
#include <string>

struct Frame;

// The text screen (25 rows), or in graphics mode the graphics text layer (30 rows), as
// UTF-8 lines with trailing spaces removed.
std::string snapshot_text();
// The same rows, two lowercase hex digits a cell for all 80 cells: the attribute, or in
// graphics mode the colour the character was written in and ".." where none was.
std::string snapshot_attributes();
// Writes DIR/NAME.txt, DIR/NAME.attr and DIR/NAME.png (the screen as 8-bit RGB).
bool write_snapshot(const std::string& dir, const std::string& name, std::string& error);
bool write_png(const std::string& path, const Frame& frame, std::string& error);
