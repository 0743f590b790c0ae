// The small keyboard and timing services that the screens call.
#pragma once

// Returns after `seconds` whole seconds of the program clock, or at once when a key is
// waiting (the key stays waiting). The start second is the clock truncated to whole
// seconds, so a wait of n seconds lasts between n - 1 and n seconds.
void pause_or_key(int seconds);
int pause_then_flush(int seconds);  // pause_or_key, then flush_keys; 0
int wait_any_key();                 // reads keys until one whose scan code is not 3; 0
void reset_key_state();             // flush_keys, then clears the fields of key_event
