// The question asked when the user leaves the main menu.
#pragma once

// -1 leave the program, 0 stay, 93 show the performance history.
int ask_exit();
