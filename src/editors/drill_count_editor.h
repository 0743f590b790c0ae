// The drill-count editor of "Change Drill Count...": a number from 11 to 999.
#pragma once

// 1 when a number from 11 to 999 is in editing.count_field, -1 after Esc.
int edit_drill_count();
// The count typed there, as a number; the field is emptied for the next use.
int take_drill_count();
