#include "engine/physics/physics.h"

#include "engine/physics/collider_state.h"
#include "engine/physics/solver.h"

#include <chrono>

namespace engine {
namespace {

Physics::Cost stepCost;

// A layer's triggers, or its solid colliders, sorted by their left ends. It keeps its order from step to
// step, where things move little, and takes in those that come and lets go of those that leave.
struct Sweep {
    struct Entry {
        Rect bounds;
        ColliderState* state;
        uint32_t run;
    };

    std::vector<Entry> entries;
    float widest = 0;
    // The layer's changes that the entries have taken in.
    uint64_t changes = 0;

    void Fill(const std::vector<ColliderState*>& layer, bool triggers, uint64_t layerChanges) {
        if (std::exchange(changes, layerChanges) != layerChanges) {
            Renew(layer, triggers);
        }
        widest = 0;
        for (Entry& entry : entries) {
            // A collider that is nowhere, such as one scaled to nothing, sorts last and meets nothing.
            entry.bounds = entry.state->CurrentShape().bounds;
            if (std::isfinite(entry.bounds.min.x)) {
                widest = std::max(widest, entry.bounds.Size().x);
            } else {
                entry.bounds = {{kMaxFloat, kMaxFloat}, {-kMaxFloat, -kMaxFloat}};
            }
        }
        // Nearly sorted already: each entry moves only past those that it overtook.
        for (size_t i = 1; i < entries.size(); ++i) {
            if (Left(entries[i]) < Left(entries[i - 1])) {
                const Entry entry = entries[i];
                size_t at = i;
                for (; at > 0 && Left(entry) < Left(entries[at - 1]); --at) {
                    entries[at] = entries[at - 1];
                }
                entries[at] = entry;
            }
        }
    }

    static float Left(const Entry& entry) { return entry.bounds.min.x; }

private:
    void Renew(const std::vector<ColliderState*>& layer, bool triggers) {
        static uint64_t lastMark = 0;
        const uint64_t mark = ++lastMark;
        // A run that still goes on is the same collider, in the same layer, as trigger or solid as it was.
        std::erase_if(entries, [&](const Entry& entry) {
            ColliderState* state = ColliderState::OfRun(entry.run);
            if (state) {
                state->sweepMark = mark;
            }
            return state == nullptr;
        });
        for (ColliderState* state : layer) {
            if (state->sweepMark != mark && state->collider->IsTrigger() == triggers) {
                entries.push_back({{}, state, state->run});
            }
        }
    }
};

void FindTouches(const Sweep& few, const Sweep& many, std::vector<uint64_t>& touches) {
    if (few.entries.size() > many.entries.size()) {
        return FindTouches(many, few, touches);
    }
    for (const Sweep::Entry& entry : few.entries) {
        const Rect& bounds = entry.bounds;
        const ColliderState* a = entry.state;
        auto other = std::ranges::lower_bound(many.entries, bounds.min.x - many.widest, {}, Sweep::Left);
        for (; other != many.entries.end() && other->bounds.min.x <= bounds.max.x; ++other) {
            const ColliderState* b = other->state;
            if (bounds.Overlaps(other->bounds) && a != b && (!a->body || a->body.Get() != b->body.Get()) &&
                a->shape.Overlaps(b->shape)) {
                touches.push_back(uint64_t{std::min(a->run, b->run)} << 32 | std::max(a->run, b->run));
            }
        }
    }
}

void FindTriggerTouches(std::vector<uint64_t>& touches) {
    static std::array<Sweep, Layer::kMaxCount> triggers;
    static std::array<Sweep, Layer::kMaxCount> solids;
    std::array<uint32_t, Layer::kMaxCount> meets{};
    uint32_t withTriggers = 0;
    for (int i = 0; i < Layer::kMaxCount; ++i) {
        const std::vector<ColliderState*>& layer = ColliderState::Running()[i];
        meets[i] = layer.empty() ? 0 : layer.front()->layer.MeetsBits();
        if (meets[i] != 0) {
            triggers[i].Fill(layer, true, ColliderState::Changes()[i]);
            withTriggers |= triggers[i].entries.empty() ? 0 : 1u << i;
        }
    }
    // Solid colliders matter only to a layer with triggers that meets them.
    uint32_t solidsMet = 0;
    for (int a = 0; a < Layer::kMaxCount; ++a) {
        solidsMet |= (withTriggers >> a & 1) != 0 ? meets[a] : 0;
    }
    for (int b = 0; b < Layer::kMaxCount; ++b) {
        if ((solidsMet >> b & 1) != 0 && meets[b] != 0) {
            solids[b].Fill(ColliderState::Running()[b], false, ColliderState::Changes()[b]);
        }
    }
    for (int a = 0; a < Layer::kMaxCount; ++a) {
        if ((withTriggers >> a & 1) == 0) {
            continue;
        }
        for (int b = 0; b < Layer::kMaxCount; ++b) {
            if ((meets[a] >> b & 1) == 0 || meets[b] == 0) {
                continue;
            }
            FindTouches(triggers[a], solids[b], touches);
            if (a <= b) {
                FindTouches(triggers[a], triggers[b], touches);
            }
        }
    }
}

// Adds to `into` the touches of `keys` that `others` lacks. Both are sorted.
void AddNotIn(const std::vector<uint64_t>& keys, const std::vector<uint64_t>& others,
              std::vector<ColliderTouch>& into) {
    auto other = others.begin();
    for (const uint64_t key : keys) {
        while (other != others.end() && *other < key) {
            ++other;
        }
        if (other == others.end() || *other != key) {
            into.push_back(ColliderTouch::OfKey(key, false));
        }
    }
}

// Calls `deliver` for each of `touches` whose colliders still run.
template <class Deliver>
void ForEachRunning(const std::vector<ColliderTouch>& touches, Deliver deliver) {
    for (const ColliderTouch& touch : touches) {
        ColliderState* first = ColliderState::OfRun(touch.first);
        ColliderState* second = ColliderState::OfRun(touch.second);
        if (first && second) {
            deliver(*first, *second, touch);
        }
    }
}

template <class Test>
std::vector<ColliderState*> Select(LayerMask layers, Test test) {
    std::vector<ColliderState*> found;
    for (int i = 0; i < Layer::kMaxCount; ++i) {
        if (layers.bits >> i & 1) {
            std::ranges::copy_if(ColliderState::Running()[i], std::back_inserter(found),
                                 [&](ColliderState* state) { return test(state->CurrentShape()); });
        }
    }
    std::ranges::sort(found, {}, &ColliderState::creation);
    return found;
}

std::vector<Collider*> Overlapping(const Shape& area, LayerMask layers) {
    std::vector<Collider*> colliders;
    for (const ColliderState* state :
         Select(layers, [&](const Shape& shape) { return shape.Overlaps(area); })) {
        colliders.push_back(state->collider);
    }
    return colliders;
}

}  // namespace

Collider* Physics::OverlapPoint(Vec2 point, LayerMask layers) {
    const std::vector<Collider*> all = OverlapPointAll(point, layers);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider*> Physics::OverlapPointAll(Vec2 point, LayerMask layers) {
    return OverlapCircleAll(point, 0, layers);
}

std::vector<Collider*> Physics::OverlapCircleAll(Vec2 centre, float radius, LayerMask layers) {
    return Overlapping(Shape::Circle(centre, radius), layers);
}

std::vector<Collider*> Physics::OverlapBoxAll(Vec2 centre, Vec2 size, float degrees, LayerMask layers) {
    const Affine frame = Affine::From(centre, degrees, size / 2);
    Shape box{{frame * Vec2{-1, -1}, frame * Vec2{1, -1}, frame * Vec2{1, 1}, frame * Vec2{-1, 1}}};
    box.UpdateBounds();
    return Overlapping(box, layers);
}

std::vector<RayHit> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask layers) {
    direction = direction.Normalized();
    const auto cast = [&](const Shape& shape) {
        return shape.Cast(origin, direction, direction == Vec2{} ? 0 : distance);
    };
    std::vector<RayHit> hits;
    for (const ColliderState* state :
         Select(layers, [&](const Shape& shape) { return cast(shape).has_value(); })) {
        hits.emplace_back(*cast(state->shape)).collider = state->collider;
    }
    std::ranges::stable_sort(hits, {}, &RayHit::distance);
    return hits;
}

std::optional<RayHit> Physics::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layers) {
    const std::vector<RayHit> hits = RaycastAll(origin, direction, distance, layers);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

const Physics::Cost& Physics::StepCost() {
    return stepCost;
}

void Physics::Step() {
    const auto start = std::chrono::steady_clock::now();
    // The triggers' touches, by their keys, of the last step and of this one.
    static std::vector<uint64_t> before;
    static std::vector<uint64_t> now;
    static std::vector<ColliderTouch> begun;
    static std::vector<ColliderTouch> ended;
    begun.clear();
    ended.clear();
    before.swap(now);
    now.clear();
    Solver::Step(begun, ended);
    FindTriggerTouches(now);
    std::ranges::sort(now);
    now.erase(std::unique(now.begin(), now.end()), now.end());
    AddNotIn(before, now, ended);
    AddNotIn(now, before, begun);
    // A solid touch and a trigger's never join the same two colliders, so the keys stay apart.
    std::ranges::sort(ended, {}, &ColliderTouch::Key);
    std::ranges::sort(begun, {}, &ColliderTouch::Key);
    // Only touches that begin need a point and a normal. They are worked out before any event, which may
    // destroy the contacts.
    for (ColliderTouch& touch : begun) {
        if (touch.contact) {
            Solver::FindPoint(touch);
        }
    }
    ForEachRunning(ended, [](ColliderState& a, ColliderState& b, const ColliderTouch&) {
        ColliderState::EndContact(a, b);
    });
    ForEachRunning(begun, [](ColliderState& a, ColliderState& b, const ColliderTouch& touch) {
        const Collision hit{a.collider, b.collider, touch.point, touch.normal};
        ColliderState::BeginContact(a, b, touch.solid ? std::optional(hit) : std::nullopt);
    });
    ++stepCost.steps;
    stepCost.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Physics::Interpolate(float progress) {
    Solver::Interpolate(progress);
}

}  // namespace engine
