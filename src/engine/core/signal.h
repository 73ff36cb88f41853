#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

// A list of callbacks, each of which ends with its owner. Callbacks may add and remove others while it fires.
template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    void Add(const Tracked* owner, Callback callback) {
        std::erase_if(slots_, [](const Slot& slot) { return !slot.lifetime.IsAlive(); });
        slots_.push_back({owner, owner->lifetime(), std::move(callback)});
    }
    // Replaces all callbacks by this one.
    void Set(const Tracked* owner, Callback callback) {
        Clear();
        Add(owner, std::move(callback));
    }
    void Remove(const Tracked* owner) {
        std::erase_if(slots_, [owner](const Slot& slot) { return slot.owner == owner; });
    }
    void Clear() { slots_.clear(); }
    bool IsEmpty() const { return slots_.empty(); }

    void operator()(Args... args) const {
        for (const Slot& slot : std::vector<Slot>(slots_)) {
            if (slot.lifetime.IsAlive()) {
                slot.callback(args...);
            }
        }
    }

private:
    struct Slot {
        const Tracked* owner;
        Lifetime lifetime;
        Callback callback;
    };

    std::vector<Slot> slots_;
};

}  // namespace engine
