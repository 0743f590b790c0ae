// Loading the keyboard layout with its failure shown to the user.
#pragma once

// read_keyboard_layout: 0 when loaded; 3 after its failure shown in the error box.
int load_keyboard_layout();
