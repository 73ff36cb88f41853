#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/workers.h"

namespace engine {
namespace {

// The threads of jobs that each hold until all of them have begun: as many as there are jobs, if each has a
// thread of its own.
std::set<std::thread::id> ThreadsThatMeet(int jobs) {
    std::set<std::thread::id> threads;
    std::mutex mutex;
    std::atomic<int> holding = 0;
    Workers::ForEach(static_cast<std::size_t>(jobs), [&](std::size_t) {
        {
            const std::scoped_lock lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        ++holding;
        while (holding < jobs) {
            std::this_thread::yield();
        }
    });
    return threads;
}

struct WorkersTest : testing::Test {
    void SetUp() override { Workers::SetThreads(4); }
    void TearDown() override { Workers::SetThreads(0); }
};

// Every part runs exactly once, the calling thread takes a share, and the parts really are spread: each
// waits until all four threads have one in hand. Many jobs in a row find the workers awake or asleep.
TEST_F(WorkersTest, EveryPartRunsOnceAcrossTheThreads) {
    for (int job = 0; job < 200; ++job) {
        std::vector<std::atomic<int>> runs(37);
        Workers::ForEach(runs.size(), [&](std::size_t part) { ++runs[part]; });
        for (const std::atomic<int>& count : runs) {
            ASSERT_EQ(count, 1) << "job " << job;
        }
        if (job % 50 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    const std::set<std::thread::id> threads = ThreadsThatMeet(4);
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_TRUE(threads.contains(std::this_thread::get_id()));
}

// A part that throws does not stop the others; its exception comes out once they have ended. A part that
// hands out parts of its own runs them itself.
TEST_F(WorkersTest, ThrowingAndNestedParts) {
    std::atomic<int> ran = 0;
    EXPECT_THROW(Workers::ForEach(16,
                                  [&](std::size_t part) {
                                      ++ran;
                                      if (part == 3) {
                                          throw std::runtime_error("part 3");
                                      }
                                  }),
                 std::runtime_error);
    EXPECT_EQ(ran, 16);

    std::atomic<int> inner = 0;
    Workers::ForEach(4, [&](std::size_t) {
        const std::thread::id outer = std::this_thread::get_id();
        Workers::ForEach(8, [&](std::size_t) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            ++inner;
        });
    });
    EXPECT_EQ(inner, 32);

    Workers::SetThreads(1);
    ran = 0;
    EXPECT_THROW(Workers::ForEach(5,
                                  [&](std::size_t part) {
                                      ++ran;
                                      if (part == 0) {
                                          throw std::runtime_error("part 0");
                                      }
                                  }),
                 std::runtime_error);
    EXPECT_EQ(ran, 5);
}

// Started parts run on the workers while the caller goes on: here they wait for the caller to let them end,
// which it does only after the start. What the caller hands out meanwhile runs on itself. Join takes what is
// left and throws what a part threw; the workers are free again afterwards. On one thread the parts run at
// the start.
TEST_F(WorkersTest, StartedPartsRunWhileTheCallerGoesOn) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> letGo = false;
    std::atomic<int> waitedFor = 0;
    std::atomic<int> elsewhere = 0;
    Workers::Started started(8, [&](std::size_t) {
        elsewhere += std::this_thread::get_id() != caller ? 1 : 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!letGo && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        waitedFor += letGo ? 1 : 0;
    });
    std::atomic<int> meanwhile = 0;
    Workers::ForEach(4, [&](std::size_t) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++meanwhile;
    });
    EXPECT_EQ(Workers::Threads(), 4u);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (elsewhere < 3 && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    letGo = true;
    started.Join();
    EXPECT_EQ(waitedFor, 8);
    EXPECT_GE(elsewhere, 3);
    EXPECT_EQ(meanwhile, 4);

    // A caller that waits for parts to end helps with those not yet taken, here while the workers hold
    // theirs until it has run twenty.
    std::vector<std::atomic<int>> runs(32);
    std::atomic<int> byCaller = 0;
    std::atomic<int> heldBack = 0;
    Workers::Started helped(runs.size(), [&](std::size_t part) {
        ++runs[part];
        if (std::this_thread::get_id() == caller) {
            ++byCaller;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (byCaller < 20 && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        heldBack += byCaller >= 20 ? 1 : 0;
    });
    const auto helpUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (byCaller < 20 && std::chrono::steady_clock::now() < helpUntil) {
        helped.Help();
    }
    helped.Join();
    EXPECT_GE(byCaller, 20);
    EXPECT_EQ(heldBack + byCaller, 32);
    for (const std::atomic<int>& count : runs) {
        EXPECT_EQ(count, 1);
    }

    std::atomic<int> ran = 0;
    Workers::Started failing(16, [&](std::size_t part) {
        ++ran;
        if (part == 5) {
            throw std::runtime_error("part 5");
        }
    });
    EXPECT_THROW(failing.Join(), std::runtime_error);
    EXPECT_EQ(ran, 16);
    {
        Workers::Started dropped(3, [](std::size_t) { throw std::runtime_error("dropped"); });
    }
    const std::set<std::thread::id> threads = ThreadsThatMeet(4);
    EXPECT_EQ(threads.size(), 4u);

    Workers::SetThreads(1);
    ran = 0;
    Workers::Started alone(5, [&](std::size_t) { ++ran; });
    EXPECT_EQ(ran, 5);
    alone.Join();
}

}  // namespace
}  // namespace engine
