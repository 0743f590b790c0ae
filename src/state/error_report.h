// What the error box last told the user.
#pragma once
#include <string>

struct error_report {
  std::string last_error_message;  // the last message shown, as formatted
  // Compared whole by the tests of the reset.
  bool operator==(const error_report&) const = default;
};
extern error_report shown_error;  // written by src/services alone
