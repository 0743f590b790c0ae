// The two options of the Linux convention, and the list of layouts, answered before any
// front end opens.
#pragma once

// --help, --version or --list-layouts anywhere on the command line: the text printed on
// standard output, true (the program then ends with status 0). False when none is given.
bool answer_shell_options(int argc, char** argv);
