// The headless script parser on any text.
#include <string>
#include <vector>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ScriptCommand> commands;
  std::string error;
  parse_script(std::string_view(reinterpret_cast<const char*>(data), size), commands, error);
  return 0;
}
