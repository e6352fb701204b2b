#pragma once
// Counts every malloc, calloc and realloc of the process, the C libraries'
// (SDL's) included: the program's own definitions replace the C library's
// (glibc looks them up in the executable first) and pass on to it.
// Include in exactly one source file of a benchmark executable.
#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace cvx::bench {
inline std::atomic<bool> g_countMallocs{false};
inline std::atomic<size_t> g_mallocs{0};
inline void CountMalloc() {
    if (g_countMallocs.load(std::memory_order_relaxed)) g_mallocs.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace cvx::bench

extern "C" {
void* malloc(size_t n) {
    cvx::bench::CountMalloc();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    cvx::bench::CountMalloc();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    cvx::bench::CountMalloc();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
    cvx::bench::CountMalloc();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    cvx::bench::CountMalloc();
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void* aligned_alloc(size_t alignment, size_t n) {
    cvx::bench::CountMalloc();
    return __libc_memalign(alignment, n);
}
}
