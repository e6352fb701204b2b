#include "platform/gif/OpenMpThreadLimit.h"

#include <dlfcn.h>

namespace cvx {

namespace {

using SetThreads = void (*)(int);
using GetThreads = int (*)();

struct OpenMpRuntime {
    SetThreads set = nullptr;
    GetThreads get = nullptr;
};

const OpenMpRuntime& Runtime() {
    static const OpenMpRuntime runtime = [] {
        OpenMpRuntime r;
        // The number of threads is a per-thread setting of the runtime, so
        // setting it here affects only regions this thread starts.
        r.set = reinterpret_cast<SetThreads>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
        r.get = reinterpret_cast<GetThreads>(::dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
        if (!r.set || !r.get) r = {};
        return r;
    }();
    return runtime;
}

}  // namespace

bool OpenMpThreadLimit::available() { return Runtime().set != nullptr; }

OpenMpThreadLimit::OpenMpThreadLimit(int maxThreads) {
    const OpenMpRuntime& r = Runtime();
    if (!r.set || maxThreads < 1) return;
    m_previous = r.get();
    r.set(maxThreads);
}

OpenMpThreadLimit::~OpenMpThreadLimit() {
    if (m_previous > 0) Runtime().set(m_previous);
}

}  // namespace cvx
