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

    std::atomic<int> holding = 0;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    Workers::ForEach(4, [&](std::size_t) {
        {
            const std::scoped_lock lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        ++holding;
        while (holding < 4) {
            std::this_thread::yield();
        }
    });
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

}  // namespace
}  // namespace engine
