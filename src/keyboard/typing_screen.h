// The graphics typing screen: the keyboard half with the keyboard helpers, the title line
// with its rules, and the heading of a drill.
#pragma once

#include "keyboard/screen_areas.h"

// Sets the viewport to an area of the screen.
void use_area(const screen_area& area);
// Makes one of the text windows of the typing screen the current text window.
void use_text_window(const text_window_rect& window);

// With `draw` non-zero: graphics mode, the layout's palette, the keyboard picture, then
// hidden legends, Caps Lock, finger lines and home-key frames as the options say. In
// every case clears typing_help_flag.
void draw_keyboard_screen(int draw);
// The title at column 2 and "Time: " at column 69 of the title line, ruled off below.
void draw_title_line(const char* title);
// Clears the area above the keyboard and draws the drill's title line, its count and the
// heading over its four character lists.
void draw_drill_screen();
