#include "common/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CVX_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CVX_TEST_UNDER_ASAN 1
#endif
#endif

namespace {
thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

void Count() {
    if (t_counting) ++t_allocations;
}
}  // namespace

#ifdef CVX_TEST_UNDER_ASAN
// The sanitizer owns operator new and malloc; it reports every allocation
// to hooks installed through its public allocator interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, size_t) { Count(); }
void OnFree(const volatile void*) {}
void InstallHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    if (!installed) std::abort();
}
}  // namespace
#else
namespace {
void InstallHooks() {}
}  // namespace

// The array, nothrow and sized forms of the standard library forward to
// these two.
void* operator new(size_t size) {
    Count();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#endif

namespace cvx::test {

AllocationCounter::AllocationCounter() {
    InstallHooks();
    t_allocations = 0;
    t_counting = true;
}

AllocationCounter::~AllocationCounter() { t_counting = false; }

size_t AllocationCounter::count() const { return t_allocations; }

}  // namespace cvx::test
