#include "platform/core/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace cvx {

namespace {

thread_local bool t_insidePiece = false;

// Cores this process may run on (a CPU set or container may allow fewer
// than the machine has).
unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// One call's pieces. Workers hold it by shared pointer, so a straggler from
// a finished call never touches the next one: a job is reused only once no
// worker holds it.
struct Job {
    uint64_t generation = 0;  // set under the pool's lock
    const std::function<void(size_t)>* body = nullptr;
    size_t count = 0;
    std::atomic<size_t> next{0};
    std::atomic<size_t> finished{0};
    std::mutex errorMutex;
    std::exception_ptr error;

    // Runs pieces until none is left.
    void Work() {
        const bool outer = t_insidePiece;
        t_insidePiece = true;
        for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                (*body)(i);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!error) error = std::current_exception();
            }
            finished.fetch_add(1);
        }
        t_insidePiece = outer;
    }
};

class Pool {
public:
    Pool() {
        const unsigned helpers = std::min(UsableCores(), 16u) - 1;
        for (unsigned i = 0; i < helpers; ++i) m_threads.emplace_back([this] { WorkerLoop(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads) t.join();
    }

    size_t threads() const { return m_threads.size() + 1; }

    void Enqueue(std::function<void()> task) {
        if (m_threads.empty()) {
            RunTask(task);
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
    }

    void Run(size_t count, const std::function<void(size_t)>& body) {
        std::lock_guard runLock(m_runMutex);  // one call at a time
        std::shared_ptr<Job> job = FreeJob();
        job->body = &body;
        job->count = count;
        job->next = 0;
        job->finished = 0;
        job->error = nullptr;
        {
            std::lock_guard lock(m_mutex);
            job->generation = ++m_generation;
            m_job = job;
        }
        m_wake.notify_all();
        job->Work();
        {
            std::unique_lock lock(m_mutex);
            m_done.wait(lock, [&] { return job->finished.load() == count; });
            m_job.reset();
        }
        if (job->error) std::rethrow_exception(std::exchange(job->error, nullptr));
    }

private:
    // A job no worker still holds, so calls in a steady stream allocate
    // nothing; a straggler keeps its job and the next call takes another.
    std::shared_ptr<Job> FreeJob() {
        for (auto& j : m_jobs) {
            if (j.use_count() != 1) continue;
            // Pairs with the release of the last worker's reference, so its
            // writes to the job come before ours.
            std::atomic_thread_fence(std::memory_order_acquire);
            return j;
        }
        m_jobs.push_back(std::make_shared<Job>());
        return m_jobs.back();
    }

    static void RunTask(const std::function<void()>& task) {
        const bool outer = t_insidePiece;
        t_insidePiece = true;  // a ParallelFor inside runs serially
        try {
            task();
        } catch (...) {
            // A background task has nobody to tell; its owner sees no result.
        }
        t_insidePiece = outer;
    }

    void WorkerLoop() {
        uint64_t last = 0;
        while (true) {
            std::shared_ptr<Job> job;
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] {
                    return m_stopping || (m_job && m_job->generation != last) || !m_tasks.empty();
                });
                if (m_stopping) return;
                if (!m_job || m_job->generation == last) {
                    // ParallelFor pieces go first: the main thread waits for them.
                    task = std::move(m_tasks.front());
                    m_tasks.pop_front();
                } else {
                    job = m_job;
                    last = job->generation;
                }
            }
            if (task) {
                RunTask(task);
                continue;
            }
            job->Work();
            job.reset();  // before waking the caller, so the job is free again
            {
                std::lock_guard lock(m_mutex);
            }
            m_done.notify_all();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_runMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::shared_ptr<Job> m_job;
    std::deque<std::function<void()>> m_tasks;  // background work, oldest first
    std::vector<std::shared_ptr<Job>> m_jobs;  // reused; only Run touches it
    uint64_t m_generation = 0;
    bool m_stopping = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void ParallelFor(size_t count, const std::function<void(size_t)>& body) {
    if (count == 0) return;
    if (count == 1 || t_insidePiece) {
        for (size_t i = 0; i < count; ++i) body(i);
        return;
    }
    ThePool().Run(count, body);
}

size_t WorkerCount() { return ThePool().threads(); }

void RunInBackground(std::function<void()> task) {
    if (task) ThePool().Enqueue(std::move(task));
}

}  // namespace cvx
