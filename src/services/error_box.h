// The error box: the one way the program tells the user that something failed, and the
// device-error handler that shows failed disk and printer operations in it.
#pragma once
#include <cstddef>
#include <string>

#include "state/error_report.h"

// A message is formatted into a buffer of this size: at most 99 characters are shown.
inline constexpr size_t error_box_buffer_size = 100;

// A small red window titled with the product name that shows the formatted message and
// waits for a key. Switches the graphics typing screen back to text first.
void error_box(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The DOS critical-error texts, indexed by the critical-error code.
inline constexpr int device_error_count = 13;
extern const char* const device_error_texts[device_error_count];

// Shows "DEVICE ERROR; " and the text of `error_code` in the error box; the failed
// operation then returns its failure to its caller.
void device_error_handler(int error_code);
