#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "engine/scene/templates.h"
#include "game/foundation/prelude.h"

namespace game {

// Keeps used objects (components T) for reuse, by kind E. Showing, hiding and placing them is up to the
// caller. The objects are children of the pool and go with it.
template <class T, class E>
class PoolGeneric : public Component {
public:
    // The object that has waited longest, or a new one.
    T* Get(E kind) {
        std::deque<Handle<T>>& queue = pools_deactive[kind];
        while (!queue.empty()) {
            T* object = queue.front();
            queue.pop_front();
            if (object && !object->node()->IsDestroyed()) {
                return object;
            }
        }
        return Create(GetName(kind));
    }

    // A new object stands far off the field until it is placed.
    T* Create(const std::string& name) { return Instantiate(name, node(), {1000, 0})->template Get<T>(); }

    // Returning an object twice queues it once.
    virtual void Return(T* object, E kind) {
        std::deque<Handle<T>>& queue = pools_deactive[kind];
        if (std::ranges::find(queue, object, &Handle<T>::Get) == queue.end()) {
            queue.push_back(object);
        }
    }

    // Frees the waiting objects that are hidden.
    virtual void RemoveInActive() {
        for (auto& [kind, queue] : pools_deactive) {
            for (const Handle<T>& object : queue) {
                if (object && !object->node()->IsActiveSelf()) {
                    object->node()->Destroy();
                }
            }
            std::erase_if(queue,
                          [](const Handle<T>& object) { return !object || object->node()->IsDestroyed(); });
        }
        std::erase_if(pools_deactive, [](const auto& entry) { return entry.second.empty(); });
    }

    // The template of a kind.
    virtual std::string GetName(E kind) const { return EnumName(kind); }

    void OnRemove() override { pools_deactive.clear(); }

protected:
    std::map<E, std::deque<Handle<T>>> pools_deactive;
};

}  // namespace game
