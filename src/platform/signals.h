// SIGINT never ends the program; SIGTERM and SIGHUP ask it to leave through its exit path.
#pragma once

void install_signal_handlers();
bool quit_signal_received();
