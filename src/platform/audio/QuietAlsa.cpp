#include "platform/audio/QuietAlsa.h"

#include <dlfcn.h>

namespace cvx {

namespace {
// ALSA's error handler type: file, line, function, error number, format, ...
void Quiet(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void SilenceAlsaErrors() {
    static bool done = false;
    if (done) return;
    done = true;
    // Looked up at run time: SDL loads the same library the same way, so the
    // handler set here is the one its probes meet. The handle is kept open
    // for that reason.
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(Quiet);
}

}  // namespace cvx
