// The opening windows shown at start-up, then the introduction window.
#pragma once

// Text mode, screen cleared. Every window it opens is closed before it returns.
void show_title_sequence();
