#include "engine/physics/physics.h"

#include "engine/physics/collider_state.h"
#include "engine/physics/solver.h"
#include "engine/scene/node.h"

#include <chrono>
#include <limits>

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
        // Of this step, so that the search need not go back to the collider for most pairs.
        const Body* body = nullptr;
        bool isCircle = false;
        Vec2 centre;
        float radius = 0;
        // The collider's shape changes as the entry last saw them, and whether it was there in the last step
        // with the same shape and body: two that stand still touch as they did then.
        uint32_t shapeChanges = 0;
        bool isNew = true;
        bool isStill = false;
        // A circle whose outline the entry knows: its centre before the node's transform, and the axes of the
        // transform that its radius was worked out for. While the node keeps them and nothing reshapes the
        // collider, the centre follows from the node alone, and the collider's own shape is left to be
        // worked out when something asks for it (most circles of a crowd move every step, and nothing else
        // asks for theirs).
        bool knowsOutline = false;
        Vec2 localCentre;
        Vec2 xAxis;
        Vec2 yAxis;
    };

    // How far ahead the walk over the entries starts loading their colliders' states and nodes.
    static constexpr size_t kStatesAhead = 6;
    static constexpr size_t kNodesAhead = 3;

    std::vector<Entry> entries;
    float widest = 0;
    // The layer's changes that the entries have taken in, and the step that last filled them.
    uint64_t changes = 0;
    int64_t filledAt = -2;
    // Whether it holds as many as in the last step, which decides the way a search between two goes.
    size_t size = 0;
    bool keptSize = false;

    // `step` counts the physics steps.
    void Fill(const std::vector<ColliderState*>& layer, bool triggers, uint64_t layerChanges, int64_t step) {
        if (std::exchange(changes, layerChanges) != layerChanges) {
            Renew(layer, triggers);
        }
        const bool goesOn = std::exchange(filledAt, step) == step - 1;
        const bool sameSize = std::exchange(size, entries.size()) == entries.size();
        keptSize = goesOn && sameSize;
        widest = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i + kStatesAhead < entries.size()) {
                const Entry& ahead = entries[i + kStatesAhead];
                ahead.knowsOutline ? ahead.state->PrefetchHead() : ahead.state->PrefetchState();
            }
            if (i + kNodesAhead < entries.size()) {
                entries[i + kNodesAhead].state->PrefetchNode();
            }
            Entry& entry = entries[i];
            if (!(entry.knowsOutline && Follow(entry, goesOn))) {
                Update(entry, goesOn);
            }
            if (std::isfinite(entry.bounds.min.x)) {
                widest = std::max(widest, entry.bounds.Size().x);
            } else {
                // A collider that is nowhere, such as one scaled to nothing, sorts last and meets nothing.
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

    // The collider's shape as it stands, which Follow may have left to be worked out.
    static const Shape& ShapeOf(const Entry& entry) { return entry.state->CurrentShape(); }

    // Whether the entries are the running colliders of their kind in a layer that has had `layerChanges`.
    bool Holds(uint64_t layerChanges) const { return filledAt >= 0 && changes == layerChanges; }

    // Whether the entry's collider overlaps a circle, as Shape::Overlaps weighs them, from the entry where it
    // knows the outline: a query then reads no more of the collider than a step does.
    static bool Overlaps(const Entry& entry, const Shape& circle) {
        const ColliderState& state = *entry.state;
        if (entry.knowsOutline && !state.shapeIsStale) {
            const Affine& transform = state.node->WorldTransform();
            if (transform.xAxis == entry.xAxis && transform.yAxis == entry.yAxis) {
                const Vec2 centre = transform * entry.localCentre;
                const float reach = entry.radius + circle.radius;
                return Shape::CircleBounds(centre, entry.radius).Overlaps(circle.bounds) &&
                       SqrDistance(centre, circle.points.front()) <= reach * reach;
            }
        }
        return entry.state->CurrentShape().Overlaps(circle);
    }

    static float Left(const Entry& entry) { return entry.bounds.min.x; }

private:
    // A circle that has kept its outline moves with its node, as CurrentShape would move it; false where the
    // outline may have changed.
    static bool Follow(Entry& entry, bool goesOn) {
        const ColliderState& state = *entry.state;
        if (state.shapeIsStale) {
            return false;
        }
        const Affine& transform = state.node->WorldTransform();
        if (transform.xAxis != entry.xAxis || transform.yAxis != entry.yAxis) {
            return false;
        }
        const Body* body = state.body.Get();
        const Vec2 centre = transform * entry.localCentre;
        entry.isStill = goesOn && centre == entry.centre && body == entry.body;
        entry.body = body;
        entry.centre = centre;
        entry.bounds = Shape::CircleBounds(centre, entry.radius);
        return true;
    }

    // Brings the collider's shape up to date, and the entry with it.
    static void Update(Entry& entry, bool goesOn) {
        ColliderState& state = *entry.state;
        const Shape& shape = state.CurrentShape();
        const Body* body = state.body.Get();
        const bool isCircle = shape.points.size() == 1;
        const Vec2 centre = isCircle ? shape.points.front() : Vec2{};
        // A circle is the same while its centre and radius are; another shape while it was not worked out
        // anew.
        const bool sameShape = isCircle
                                   ? entry.isCircle && centre == entry.centre && shape.radius == entry.radius
                                   : !entry.isCircle && state.shapeChanges == entry.shapeChanges;
        entry.isStill = goesOn && !entry.isNew && sameShape && entry.body == body;
        entry.isNew = false;
        entry.shapeChanges = state.shapeChanges;
        entry.bounds = shape.bounds;
        entry.body = body;
        entry.isCircle = isCircle;
        entry.centre = centre;
        entry.radius = shape.radius;
        entry.knowsOutline = isCircle;
        if (isCircle) {
            entry.localCentre = state.localPoints.front();
            entry.xAxis = state.shapeTransform.xAxis;
            entry.yAxis = state.shapeTransform.yAxis;
        }
    }

    void Renew(const std::vector<ColliderState*>& layer, bool triggers) {
        // The runs that go on in the layer, a bit each from the lowest: a crowd's colliders come and go in
        // most steps, and this asks nothing of the colliders that have gone.
        uint32_t lowest = std::numeric_limits<uint32_t>::max();
        uint32_t highest = 0;
        for (const ColliderState* state : layer) {
            lowest = std::min(lowest, state->run);
            highest = std::max(highest, state->run);
        }
        static std::vector<uint64_t> going;
        going.assign(layer.empty() ? 0 : (highest - lowest) / 64 + 1, 0);
        for (const ColliderState* state : layer) {
            const uint32_t bit = state->run - lowest;
            going[bit / 64] |= uint64_t{1} << (bit % 64);
        }
        const auto goesOn = [&](uint32_t run) {
            return run >= lowest && run <= highest &&
                   (going[(run - lowest) / 64] >> ((run - lowest) % 64) & 1) != 0;
        };
        static uint64_t lastMark = 0;
        const uint64_t mark = ++lastMark;
        // A run that still goes on is the same collider, in the same layer, as trigger or solid as it was.
        std::erase_if(entries, [&](const Entry& entry) {
            if (!goesOn(entry.run)) {
                return true;
            }
            entry.state->sweepMark = mark;
            return false;
        });
        for (ColliderState* state : layer) {
            if (state->sweepMark != mark && state->isTrigger == triggers) {
                entries.push_back({{}, state, state->run});
            }
        }
    }
};

// Each layer's triggers and solid colliders, as the last step that needed them found them.
std::array<Sweep, Layer::kMaxCount> triggerSweeps;
std::array<Sweep, Layer::kMaxCount> solidSweeps;

// `before` holds the touches of the last step, sorted.
void FindTouches(const Sweep& few, const Sweep& many, const std::vector<uint64_t>& before,
                 std::vector<uint64_t>& touches) {
    if (few.entries.size() > many.entries.size()) {
        return FindTouches(many, few, before, touches);
    }
    for (const Sweep::Entry& entry : few.entries) {
        const Rect& bounds = entry.bounds;
        auto other = std::ranges::lower_bound(many.entries, bounds.min.x - many.widest, {}, Sweep::Left);
        for (; other != many.entries.end() && other->bounds.min.x <= bounds.max.x; ++other) {
            if (!bounds.Overlaps(other->bounds) || entry.state == other->state ||
                (entry.body && entry.body == other->body)) {
                continue;
            }
            const uint64_t key =
                uint64_t{std::min(entry.run, other->run)} << 32 | std::max(entry.run, other->run);
            bool touching = false;
            if (entry.isCircle && other->isCircle) {
                // As Shape::Overlaps weighs two circles: quicker than looking for the last step's answer for
                // two that stand still, which came of the same test.
                const float reach = entry.radius + other->radius;
                touching = SqrDistance(entry.centre, other->centre) <= reach * reach;
            } else if (entry.isStill && other->isStill &&
                       (entry.isCircle || other->isCircle || (few.keptSize && many.keptSize))) {
                // Where one is a circle, the test weighs the two alike whichever comes first; otherwise the
                // last step must have searched the same way.
                touching = std::ranges::binary_search(before, key);
            } else {
                touching = Sweep::ShapeOf(entry).Overlaps(Sweep::ShapeOf(*other));
            }
            if (touching) {
                touches.push_back(key);
            }
        }
    }
}

void FindTriggerTouches(const std::vector<uint64_t>& before, std::vector<uint64_t>& touches) {
    std::array<Sweep, Layer::kMaxCount>& triggers = triggerSweeps;
    std::array<Sweep, Layer::kMaxCount>& solids = solidSweeps;
    std::array<uint32_t, Layer::kMaxCount> meets{};
    uint32_t withTriggers = 0;
    for (int i = 0; i < Layer::kMaxCount; ++i) {
        const std::vector<ColliderState*>& layer = ColliderState::Running()[i];
        meets[i] = layer.empty() ? 0 : layer.front()->layer.MeetsBits();
        if (meets[i] != 0) {
            triggers[i].Fill(layer, true, ColliderState::Changes()[i], stepCost.steps);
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
            solids[b].Fill(ColliderState::Running()[b], false, ColliderState::Changes()[b], stepCost.steps);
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
            FindTouches(triggers[a], solids[b], before, touches);
            if (a <= b) {
                FindTouches(triggers[a], triggers[b], before, touches);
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
    const Shape area = Shape::Circle(centre, radius);
    // Where the sweeps hold all of a layer's colliders, most of a crowd's circles are weighed from them.
    std::vector<ColliderState*> found;
    for (int i = 0; i < Layer::kMaxCount; ++i) {
        const std::vector<ColliderState*>& layer = ColliderState::Running()[i];
        if ((layers.bits >> i & 1) == 0 || layer.empty()) {
            continue;
        }
        const uint64_t changes = ColliderState::Changes()[i];
        const bool solids = ColliderState::Solids()[i] != 0;
        const Sweep& triggers = triggerSweeps[i];
        const auto take = [&](const Sweep& sweep) {
            for (const Sweep::Entry& entry : sweep.entries) {
                if (Sweep::Overlaps(entry, area)) {
                    found.push_back(entry.state);
                }
            }
        };
        if (triggers.Holds(changes) && (!solids || solidSweeps[i].Holds(changes))) {
            take(triggers);
            if (solids) {
                take(solidSweeps[i]);
            }
        } else {
            std::ranges::copy_if(layer, std::back_inserter(found),
                                 [&](ColliderState* state) { return state->CurrentShape().Overlaps(area); });
        }
    }
    std::ranges::sort(found, {}, &ColliderState::creation);
    std::vector<Collider*> colliders;
    colliders.reserve(found.size());
    for (const ColliderState* state : found) {
        colliders.push_back(state->collider);
    }
    return colliders;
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

void Physics::StartAfresh() {
    Solver::StartAfresh();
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
    FindTriggerTouches(before, now);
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
