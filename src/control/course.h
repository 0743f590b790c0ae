// Course mode: the course window in place of the menus, the lesson runs judged against
// their targets, the course box after their statistics, and the progress file.
#pragma once

// Reads the progress file and puts the course into the main loop: the course window comes
// first and after a lesson, the course box after a lesson's statistics. A progress file
// the program did not write is refused in the error box, and the program goes on without
// the course.
void start_course();
