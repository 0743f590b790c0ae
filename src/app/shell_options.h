// The two options of the Linux convention, answered before any front end opens.
#pragma once

// --help or --version anywhere on the command line: the text printed on standard output,
// true (the program then ends with status 0). False when neither is given.
bool answer_shell_options(int argc, char** argv);
