#include "platform/sound_device.h"

#include <dirent.h>

#include <cstdlib>
#include <string>

namespace {

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool sound_device_present() {
  if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER") || set("AUDIODEV")) return true;
  if (DIR* d = opendir("/dev/snd")) {
    bool any = false;
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') any = true;
    closedir(d);
    if (any) return true;
  }
  if (set("XDG_RUNTIME_DIR")) {
    std::string run = std::getenv("XDG_RUNTIME_DIR");
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
      if (access((run + socket).c_str(), F_OK) == 0) return true;
  }
  return false;
}
