// The drill-count editor of "Change Drill Count...": a number from 11 to 999.
#pragma once

// The typed count: at most 3 digits and NUL; empty between uses (the caller empties it
// after reading it).
extern char count_field[4];

// 1 when a number from 11 to 999 is in count_field, -1 after Esc.
int edit_drill_count();
