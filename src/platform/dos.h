// Files, device errors and the printer.
#pragma once
#include <string>

// DOS error numbers the program's messages distinguish.
inline constexpr int dos_access_denied = 13, dos_too_many_files = 24, dos_bad_handle = 9,
                     dos_no_space = 28, dos_other = 31;
int dos_error_from_errno(int err);

// Critical-error codes (0 write protected, 2 drive not ready, ... 12 general failure) that
// a failed operation raises before it fails; -1 when the error is an ordinary one.
int critical_error_code(int err);
// The program's device-error handler, called with the critical-error code before the
// failing operation returns its failure.
void set_device_error_handler(void (*handler)(int code));
void report_device_error(int err);  // calls the handler when `err` is a device error

// Writes `text` (code page 437) to the system print spooler (lp, else lpr). False when
// there is no spooler or it failed; the device-error handler has then been told.
bool print_text(const std::string& text);
