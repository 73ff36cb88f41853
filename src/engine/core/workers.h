#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace engine {

// A few threads of the engine's own, for the work of a frame that splits into parts which touch nothing in
// common: the parts run at once on them and on the calling thread, and the call returns when all are done.
// What each part makes is the caller's to merge, in the order of the parts, so that the result is the same
// whichever thread ran which part and however many there are.
class Workers {
public:
    // Calls `work(part)` once for each part from 0 to `parts` - 1. A part that throws has its first
    // exception thrown here, once every part has ended. From inside a part, or while another thread has the
    // workers, the parts run one after the other on the calling thread.
    static void ForEach(std::size_t parts, const std::function<void(std::size_t part)>& work);

    // The parts of ForEach handed out to the workers at once, while the caller goes on with work of its own
    // that touches nothing the parts touch; Join then takes the parts left on the calling thread, waits for
    // the others and throws the first part's exception. Where ForEach would run the parts one after the
    // other, they run so here as it is made. Ending without Join joins and drops any exception.
    class Started {
    public:
        Started(std::size_t parts, std::function<void(std::size_t part)> work);
        ~Started();
        Started(const Started&) = delete;
        Started& operator=(const Started&) = delete;
        // Runs one of the parts not yet taken on the calling thread, or when none is left waits a moment: for
        // a caller that waits for some of the parts to end before the others have.
        void Help();
        void Join();

    private:
        std::function<void(std::size_t)> work_;
        bool handed_ = false;
        std::exception_ptr failure_;
    };

    // Waits a moment without giving up the core: for a part that waits for another part, which is running,
    // to end.
    static void Pause();

    // The threads that share the parts, the caller's included: 1 runs them all on the caller.
    static std::size_t Threads();
    // For measuring and tests; 0 restores the usual count, found from the processor's cores.
    static void SetThreads(std::size_t threads);
};

}  // namespace engine
