#include "engine/physics/physics.h"

#include "engine/physics/collider_state.h"
#include "engine/physics/solver.h"

#include <chrono>

namespace engine {
namespace {

Physics::Cost stepCost;

// A layer's triggers, or its solid colliders, sorted by their left ends.
struct Sweep {
    struct Entry {
        Rect bounds;
        const ColliderState* state;
    };

    std::vector<Entry> entries;
    float widest = 0;

    void Fill(const std::vector<ColliderState*>& layer, bool triggers) {
        entries.clear();
        widest = 0;
        for (ColliderState* state : layer) {
            if (state->collider->IsTrigger() == triggers &&
                std::isfinite(state->CurrentShape().bounds.min.x)) {
                entries.push_back({state->shape.bounds, state});
                widest = std::max(widest, state->shape.bounds.Size().x);
            }
        }
        std::ranges::sort(entries, {}, Left);
    }

    static float Left(const Entry& entry) { return entry.bounds.min.x; }
};

void FindTouches(const Sweep& few, const Sweep& many, std::vector<ColliderTouch>& touches) {
    if (few.entries.size() > many.entries.size()) {
        return FindTouches(many, few, touches);
    }
    for (const auto& [bounds, a] : few.entries) {
        auto other = std::ranges::lower_bound(many.entries, bounds.min.x - many.widest, {}, Sweep::Left);
        for (; other != many.entries.end() && other->bounds.min.x <= bounds.max.x; ++other) {
            const ColliderState* b = other->state;
            if (bounds.Overlaps(other->bounds) && a != b && (!a->body || a->body.Get() != b->body.Get()) &&
                a->shape.Overlaps(b->shape)) {
                touches.push_back({std::min(a->run, b->run), std::max(a->run, b->run)});
            }
        }
    }
}

void FindTriggerTouches(std::vector<ColliderTouch>& touches) {
    static std::array<Sweep, Layer::kMaxCount> triggers;
    static std::array<Sweep, Layer::kMaxCount> solids;
    std::array<uint32_t, Layer::kMaxCount> meets{};
    for (int i = 0; i < Layer::kMaxCount; ++i) {
        const std::vector<ColliderState*>& layer = ColliderState::Running()[i];
        meets[i] = layer.empty() ? 0 : layer.front()->layer.MeetsBits();
        if (meets[i] != 0) {
            triggers[i].Fill(layer, true);
            solids[i].Fill(layer, false);
        }
    }
    for (int a = 0; a < Layer::kMaxCount; ++a) {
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

// Calls `deliver` for each of `touches` that `others` lacks and whose colliders still run. Both are sorted.
template <class Deliver>
void ForEachNotIn(const std::vector<ColliderTouch>& touches, const std::vector<ColliderTouch>& others,
                  Deliver deliver) {
    auto other = others.begin();
    for (const ColliderTouch& touch : touches) {
        while (other != others.end() && other->Key() < touch.Key()) {
            ++other;
        }
        if (other != others.end() && other->Key() == touch.Key()) {
            continue;
        }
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
    static std::vector<ColliderTouch> before;
    static std::vector<ColliderTouch> now;
    before.swap(now);
    now.clear();
    Solver::Step(now);
    FindTriggerTouches(now);
    const auto key = [](const ColliderTouch& touch) { return touch.Key(); };
    std::ranges::sort(now, {}, key);
    const auto same = [&](const ColliderTouch& a, const ColliderTouch& b) { return key(a) == key(b); };
    now.erase(std::unique(now.begin(), now.end(), same), now.end());
    // Most touches go on from the last step, and only those that begin need a point and a normal. They are
    // worked out before any event, which may destroy the contacts.
    auto old = before.cbegin();
    for (ColliderTouch& touch : now) {
        while (old != before.cend() && old->Key() < touch.Key()) {
            ++old;
        }
        if (touch.contact && (old == before.cend() || old->Key() != touch.Key())) {
            Solver::FindPoint(touch);
        }
    }

    ForEachNotIn(before, now, [](ColliderState& a, ColliderState& b, const ColliderTouch&) {
        ColliderState::EndContact(a, b);
    });
    ForEachNotIn(now, before, [](ColliderState& a, ColliderState& b, const ColliderTouch& touch) {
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
