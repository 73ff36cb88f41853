#include "engine/core/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A frame's parts are short and wait on memory more than they compute: a battle of a thousand monsters and
// more, whose trees no core's own cache holds, is walked and drawn about as many times faster as there are
// threads up to about eight. Past that, what the main thread does alone (joining the parts, sorting) costs
// more than the threads save, and a software renderer draws the frame before on the other cores meanwhile.
constexpr std::size_t kMostThreads = 8;

// Counted once: the count reads a file of the system each time, which costs about as much as walking a
// few monsters, and a frame asks several times.
std::size_t UsualThreads() {
    static const std::size_t usual = [] {
        const unsigned cores = std::thread::hardware_concurrency();
        return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, kMostThreads);
    }();
    return usual;
}

// Set on a thread while it runs a part.
thread_local bool inPart = false;

class Pool {
public:
    ~Pool() { Resize(1); }

    std::size_t threads() const { return threads_.size() + 1; }

    // Stops the workers there are and starts `threads` - 1 new ones.
    void Resize(std::size_t threads) {
        {
            const std::scoped_lock lock(mutex_);
            stopping_ = true;
        }
        woken_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
        threads_.clear();
        stopping_ = false;
        // A new worker takes part in the next job, however late it starts.
        for (std::size_t i = 1; i < threads; ++i) {
            threads_.emplace_back([this, seen = job_.number] { Serve(seen); });
        }
    }

    void Run(std::size_t parts, const std::function<void(std::size_t)>& work) {
        Begin(parts, work);
        Finish();
    }

    // Hands the parts out; the caller's thread takes its own in Finish.
    void Begin(std::size_t parts, const std::function<void(std::size_t)>& work) {
        finished_.store(0, std::memory_order_relaxed);
        failure_ = nullptr;
        {
            const std::scoped_lock lock(mutex_);
            job_ = {job_.number + 1, parts, &work};
            // The job's number in the upper half, the next part to take in the lower.
            ticket_.store(job_.number << 32, std::memory_order_release);
        }
        woken_.notify_all();
    }

    bool TakeOne() { return Take(job_, 1) > 0; }

    void Finish() {
        const Job job = job_;
        Take(job);
        while (finished_.load(std::memory_order_acquire) < job.parts) {
            Workers::Pause();
        }
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
    }

private:
    struct Job {
        std::uint64_t number = 0;
        std::size_t parts = 0;
        const std::function<void(std::size_t)>* work = nullptr;
    };

    // Runs parts of the job until none is left to take, or `most` of them; returns how many. The ticket says
    // whether the job is still the one handed out: a worker that comes late takes nothing of the next.
    std::size_t Take(const Job& job, std::size_t most = SIZE_MAX) {
        std::uint64_t ticket = ticket_.load(std::memory_order_acquire);
        std::size_t taken = 0;
        for (;;) {
            if (taken == most || ticket >> 32 != job.number || (ticket & 0xFFFFFFFF) >= job.parts) {
                return taken;
            }
            if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel)) {
                continue;
            }
            inPart = true;
            try {
                (*job.work)(ticket & 0xFFFFFFFF);
            } catch (...) {
                const std::scoped_lock lock(failureMutex_);
                if (!failure_) {
                    failure_ = std::current_exception();
                }
            }
            inPart = false;
            finished_.fetch_add(1, std::memory_order_acq_rel);
            ++taken;
            ticket = ticket_.load(std::memory_order_acquire);
        }
    }

    void Serve(std::uint64_t seen) {
        for (;;) {
            // The jobs of a frame come further apart than a sleeping thread takes to wake.
            Job job;
            {
                std::unique_lock lock(mutex_);
                woken_.wait(lock, [&] { return stopping_ || job_.number != seen; });
                if (stopping_) {
                    return;
                }
                job = job_;
            }
            seen = job.number;
            Take(job);
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopping_ = false;
    Job job_;
    std::atomic<std::uint64_t> ticket_{0};
    std::atomic<std::size_t> finished_{0};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
};

// One part after the other on this thread, with the same promise about exceptions.
void RunHere(std::size_t parts, const std::function<void(std::size_t)>& work) {
    std::exception_ptr failure;
    for (std::size_t part = 0; part < parts; ++part) {
        try {
            work(part);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Taken by the thread that hands out parts.
std::mutex handing;
std::size_t wanted = 0;

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// Set on the thread that holds `handing`, whose parts may still be running: what it hands out meanwhile
// runs on itself.
thread_local bool handingOut = false;

// The pool, with `handing` taken, when the parts may go to it; otherwise none.
Pool* TakePool(std::size_t parts, std::unique_lock<std::mutex>& lock) {
    if (parts <= 1 || inPart || handingOut) {
        return nullptr;
    }
    lock = std::unique_lock(handing, std::try_to_lock);
    if (!lock) {
        return nullptr;
    }
    const std::size_t threads = wanted > 0 ? wanted : UsualThreads();
    if (threads == 1) {
        lock.unlock();
        return nullptr;
    }
    Pool& pool = ThePool();
    if (pool.threads() != threads) {
        pool.Resize(threads);
    }
    return &pool;
}

std::unique_lock<std::mutex> startedLock;

}  // namespace

void Workers::ForEach(std::size_t parts, const std::function<void(std::size_t)>& work) {
    std::unique_lock<std::mutex> lock;
    Pool* pool = TakePool(parts, lock);
    if (!pool) {
        return RunHere(parts, work);
    }
    pool->Run(parts, work);
}

Workers::Started::Started(std::size_t parts, std::function<void(std::size_t)> work) : work_(std::move(work)) {
    std::unique_lock<std::mutex> lock;
    Pool* pool = TakePool(parts, lock);
    if (!pool) {
        try {
            RunHere(parts, work_);
        } catch (...) {
            failure_ = std::current_exception();
        }
        return;
    }
    pool->Begin(parts, work_);
    handed_ = true;
    handingOut = true;
    startedLock = std::move(lock);
}

Workers::Started::~Started() {
    try {
        Join();
    } catch (...) {
        // Its owner is failing already, or did not ask.
    }
}

void Workers::Started::Help() {
    if (!handed_ || !ThePool().TakeOne()) {
        Workers::Pause();
    }
}

void Workers::Started::Join() {
    if (handed_) {
        handed_ = false;
        // The lock goes however the parts ended.
        const std::unique_lock<std::mutex> lock = std::move(startedLock);
        handingOut = false;
        ThePool().Finish();
    }
    if (failure_) {
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

// While the caller waits for the last parts, which are short.
void Workers::Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

std::size_t Workers::Threads() {
    if (handingOut) {
        return wanted > 0 ? wanted : UsualThreads();
    }
    const std::scoped_lock lock(handing);
    return wanted > 0 ? wanted : UsualThreads();
}

void Workers::SetThreads(std::size_t threads) {
    const std::scoped_lock lock(handing);
    wanted = threads;
}

}  // namespace engine
