// Changing the session's navigation: the screens note how they were left, the menus and the
// course what comes next, and the main loop reads it all at the start of its next pass.
#pragma once

#include "state/navigation.h"

// The key that ended the run or screen: 0 none, F10 the same kind again at once, F1-F5 a
// menu, Esc.
void note_menu_key(int key);
// Whether the menus are now reached from a typing screen, where F1 opens help.
void note_typing_screen(bool typing);
// The exercise kind that the main loop puts back after the dispatch.
void note_resume_kind(int kind);
// The topic the help menu starts with.
void note_help_topic(int topic);
