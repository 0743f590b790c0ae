// Where the program's own files are: the share folder beside the executable's folder.
#pragma once
#include <string>

std::string executable_dir();  // with a trailing "/"
std::string share_dir();       // <executable_dir>/../share/keystrelle/
