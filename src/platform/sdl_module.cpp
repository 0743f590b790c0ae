/*
 * Loads the module at the first request and answers later ones from what the function's statics
 * keep.
 */
#include "platform/sdl_module.h"

#include <dlfcn.h>

#include "platform/paths.h"

const SdlModule* load_sdl_module(std::string& error) {
  static const SdlModule* module = nullptr;
  static std::string failure;
  if (module) return module;
  // A recorded failure is final: later calls return the same reason without trying again.
  if (failure.empty()) {
    std::string path = executable_dir() + "../lib/keystrelle/keystrelle_sdl.so";
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      using Entry = const SdlModule* (*)();
      if (auto entry = reinterpret_cast<Entry>(dlsym(handle, "keystrelle_sdl_module")))
        module = entry();
      else
        failure = path + " is not Keystrelle's SDL module";
    } else {
      // Reading dlerror clears it, so one call's result is kept.
      const char* why = dlerror();
      failure = why ? why : "cannot load " + path;
    }
  }
  if (!module) error = failure;
  return module;
}
