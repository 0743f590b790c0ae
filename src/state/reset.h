// Every record of the program's state back to the values it starts with.
#pragma once

// The settings and options records to their defaults; the paths, the navigation, the run,
// the session's totals, the drills' characters and the exercise window (its lines given
// back) to their initial values. Start-up calls it before anything else, and every test
// fixture before its test.
void reset_state();
