#pragma once
// The platform's pool of worker threads, for work that splits into
// independent pieces (image kernels, loading many files). App code calls
// ParallelFor from the main thread and gets control back when every piece
// is done; it never sees a thread or a lock.
#include <cstddef>
#include <functional>

namespace cvx {

// Runs body(i) for i in [0, count), spread over the pool and the calling
// thread. Pieces must not depend on each other. A call from inside a piece
// runs serially. The first exception a piece throws is rethrown here once
// all pieces have finished.
void ParallelFor(size_t count, const std::function<void(size_t)>& body);

// Threads that share the work, the calling one included (at least 1).
size_t WorkerCount();

// Runs `task` on a pool thread when one is free, behind any ParallelFor
// pieces; returns at once. With no pool threads (one core) it runs here
// before returning. Tasks must not wait for each other or for the caller.
void RunInBackground(std::function<void()> task);

}  // namespace cvx
