/*
 * Runs a thread that, after each interval, takes the linked sessions from the rooms, asks a
 * callback which may still act, and has the rooms end the links of the rest. The constructor
 * starts the thread; the destructor raises a flag, wakes the thread and joins it. The mutex guards
 * that flag alone, so the rooms and the callback are called without it.
 */
#include "backend/live/watch.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "backend/live/rooms.h"

namespace backend::live {

struct SessionWatch::State {
    Rooms& rooms;
    StillActive stillActive;
    Log log;
    std::chrono::milliseconds every;

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Said once, rather than twice a second while the database is away.
    std::string lastFault;
    std::thread thread;

    void Look() {
        std::vector<std::string> linked = rooms.Sessions();
        if (linked.empty()) {
            return;
        }
        std::vector<std::string> active;
        try {
            active = stillActive(linked);
            lastFault.clear();
        } catch (const std::exception& fault) {
            // Nothing is ended on a guess: the links go on until the database can tell.
            if (log && fault.what() != lastFault) {
                log(std::string("live: cannot tell which sessions ended: ") + fault.what());
            }
            lastFault = fault.what();
            return;
        }
        // Sorted for the binary search below. With a, b and c linked and c and a active, b alone
        // stays in the list and is ended.
        std::ranges::sort(active);
        std::erase_if(
            linked, [&](const std::string& session) { return std::ranges::binary_search(active, session); });
        if (!linked.empty()) {
            rooms.EndSessions(linked);
        }
    }
};

SessionWatch::SessionWatch(Rooms& rooms, StillActive stillActive, Log log, std::chrono::milliseconds every)
    : state_(new State{rooms, std::move(stillActive), std::move(log), every}) {
    state_->thread = std::thread([state = state_.get()] {
        std::unique_lock lock(state->mutex);
        // True only once stopping, so each timeout gives one look; the first comes a full interval
        // after construction.
        while (!state->wake.wait_for(lock, state->every, [&] { return state->stopping; })) {
            lock.unlock();
            state->Look();
            lock.lock();
        }
    });
}

SessionWatch::~SessionWatch() {
    {
        const std::scoped_lock lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
}

}  // namespace backend::live
