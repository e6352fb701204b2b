#pragma once
// Bounds the threads of OpenMP parallel regions started from the calling
// thread while it lives, then restores the previous bound.
//
// libimagequant parallelises with OpenMP over every core by default, which
// on a busy many-core machine was several times slower than a few threads.
// The library has no setting of its own for this, so the bound goes to the
// OpenMP runtime it was built with. That runtime is looked up at run time:
// we need no OpenMP headers or compiler flags, and a build of the library
// without OpenMP (single-threaded anyway) simply makes this a no-op.
namespace cvx {

class OpenMpThreadLimit {
public:
    explicit OpenMpThreadLimit(int maxThreads);
    ~OpenMpThreadLimit();
    OpenMpThreadLimit(const OpenMpThreadLimit&) = delete;
    OpenMpThreadLimit& operator=(const OpenMpThreadLimit&) = delete;

    // False when no OpenMP runtime is loaded in the process.
    static bool available();

private:
    int m_previous = 0;  // 0: nothing to restore
};

}  // namespace cvx
