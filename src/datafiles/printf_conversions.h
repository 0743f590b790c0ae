// The printf conversions of a message-table text, which the message builder checks against
// what each caller passes and the program checks again in the table it loads: a text whose
// conversions take other arguments than its caller gives would read past them.
#pragma once
#include <cctype>
#include <optional>
#include <string>

// The argument kinds that the conversions of `format` take, in order: 'i' an int, 'l' a
// long, 's' a text, 'f' a double. Empty optional, with `why`, for a conversion the callers
// cannot fill safely.
inline std::optional<std::string> printf_conversions(const std::string& format, std::string& why) {
  std::string kinds;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos) ++i;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    if (i < format.size() && format[i] == '.') {
      ++i;
      while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    }
    std::string length;
    while (i < format.size() && (format[i] == 'h' || format[i] == 'l')) length += format[i++];
    char conv = i < format.size() ? format[i] : '\0';
    bool integer = std::string("diouxXc").find(conv) != std::string::npos && conv != '\0';
    if (integer && (length.empty() || length == "h" || length == "hh")) {
      kinds += 'i';
    } else if (integer && length == "l") {
      kinds += 'l';
    } else if (conv == 's' && length.empty()) {
      kinds += 's';
    } else if (std::string("feEgG").find(conv) != std::string::npos && conv != '\0' &&
               length.empty()) {
      kinds += 'f';
    } else {
      why = "the conversion \"" + format.substr(format.rfind('%', i)) +
            "\" is not one the callers fill (use d, u, x, c, s, f; no * widths)";
      return std::nullopt;
    }
  }
  return kinds;
}
