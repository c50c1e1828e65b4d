#include "app/window/quiet_alsa.h"

#include <dlfcn.h>

namespace app::window {

namespace {
// The shape of ALSA's error handler; its arguments are ignored.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
}  // namespace

void quietAlsa() {
    // The library SDL loads itself: opening it here gives the same copy, kept loaded for the run.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ignoreAlsaError);
}

}  // namespace app::window
