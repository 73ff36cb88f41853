/*
 * Tracks which colliders run, what shape they have in the world and whom they touch, and tells
 * components when a touch begins or ends. Each collider owns a ColliderState; showing it starts a
 * run, which enters the state in tables shared by layer and under a new run number, and hiding it
 * takes the state out and ends its contacts. Setters only mark the shape stale, and CurrentShape
 * works it out when it is next asked for. Contacts are kept on both sides alike, which
 * BeginContact and EndContact rely on.
 */
#include "engine/physics/collider.h"

#include "engine/physics/collider_state.h"
#include "engine/physics/solver.h"
#include "engine/scene/element.h"
#include "engine/scene/property.h"
#include "engine/scene/schedule.h"

namespace engine {

REGISTER_COMPONENT(CircleCollider);
REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(EdgeCollider);

namespace {

std::unordered_map<uint32_t, ColliderState*> statesByRun;

// Calls `notice` for the components of the collider's node, then for those of its body's node if
// that is another one; a body on the same node is not told twice.
template <class Notice>
void Notify(const ColliderState& state, Notice notice) {
    const auto tell = [&](const Node* node) {
        for (size_t i = 0; i < node->components().size(); ++i) {
            Component& component = *node->components()[i];
            RunGuarded(component, [&] { notice(component); });
        }
    };
    const Node* own = state.collider->node();
    tell(own);
    if (state.body && state.body->node() != own) {
        tell(state.body->node());
    }
}

void NotifyExit(const ColliderState& self, const ColliderState& other, bool solid) {
    Notify(self, [&](Component& component) {
        solid ? component.OnCollisionExit({self.collider, other.collider})
              : component.OnContactExit(other.collider);
    });
}

}  // namespace

std::array<std::vector<ColliderState*>, Layer::kMaxCount>& ColliderState::Running() {
    static std::array<std::vector<ColliderState*>, Layer::kMaxCount> running;
    return running;
}

std::array<uint64_t, Layer::kMaxCount>& ColliderState::Changes() {
    static std::array<uint64_t, Layer::kMaxCount> changes{};
    return changes;
}

std::array<uint32_t, Layer::kMaxCount>& ColliderState::Solids() {
    static std::array<uint32_t, Layer::kMaxCount> solids{};
    return solids;
}

ColliderState* ColliderState::OfRun(uint32_t run) {
    const auto found = statesByRun.find(run);
    return found == statesByRun.end() ? nullptr : found->second;
}

// Layer, trigger flag and body are noted for the whole run, because Stop must undo the counts with
// the values they were made with. A solid collider adds 1 to Solids; when it is made a trigger,
// Stop still sees `isTrigger` false and takes that 1 off, and the new Start adds 0.
void ColliderState::Start() {
    static uint32_t lastRun = 0;
    if (run != 0) {
        return;
    }
    run = ++lastRun;
    layer = collider->node()->layer();
    isTrigger = collider->IsTrigger();
    body = collider->node()->FindInParents<Body>();
    statesByRun[run] = this;
    Running()[layer.index()].push_back(this);
    ++Changes()[layer.index()];
    Solids()[layer.index()] += isTrigger ? 0 : 1;
}

void ColliderState::Stop() {
    if (run == 0) {
        return;
    }
    // The run number goes to 0 before any exit is told, so that a handler that leads back to Stop
    // returns at once, and BeginContact can see that the run is over.
    statesByRun.erase(std::exchange(run, 0));
    std::erase(Running()[layer.index()], this);
    ++Changes()[layer.index()];
    Solids()[layer.index()] -= isTrigger ? 0 : 1;
    Solver::RemoveFixtures(*this);
    // Looks at the front afresh each time, as an exit handler may end further contacts.
    while (!contacts.empty()) {
        EndContact(*this, *contacts.front().other);
    }
}

// Returns the cached shape while neither the collider nor its transform has changed. After a mere
// move only the world points and bounds are renewed; `outlineChanges` then stands still while
// `shapeChanges` goes up, which tells the two cases apart.
const Shape& ColliderState::CurrentShape() {
    if (!node) {
        node = collider->node();
    }
    const Affine& transform = node->WorldTransform();
    if (!shapeIsStale && transform == shapeTransform) {
        return shape;
    }
    // Moved without turning or scaling: the outline and the radius stay as they are.
    const bool moved =
        !shapeIsStale && transform.xAxis == shapeTransform.xAxis && transform.yAxis == shapeTransform.yAxis;
    shapeIsStale = false;
    ++shapeChanges;
    shapeTransform = transform;
    if (!moved) {
        ++outlineChanges;
        localPoints.clear();
        collider->Outline(localPoints);
        const Collider::Kind kind = collider->kind();
        shape.isLine = kind == Collider::Kind::Edge;
        if (kind == Collider::Kind::Circle) {
            // A circle stays round under uneven scaling and takes the larger scale: radius 0.5
            // with scales 2 and 3 gives 1.5. Its outline is one point that carries the radius in
            // x; the exchange reads that and leaves {0, 0}, which becomes the centre once the
            // offset is added.
            const float scale = std::sqrt(std::max(transform.xAxis.SqrLength(), transform.yAxis.SqrLength()));
            shape.radius = std::abs(std::exchange(localPoints.front(), {}).x) * scale;
        } else if (shape.isLine) {
            // The edge radius is taken as it is, without the node's scale.
            shape.radius = static_cast<const EdgeCollider*>(collider)->edgeRadius();
        }
        for (Vec2& point : localPoints) {
            point = point + collider->offset_;
        }
        shape.points.resize(localPoints.size());
    }
    for (size_t i = 0; i < localPoints.size(); ++i) {
        shape.points[i] = transform * localPoints[i];
    }
    shape.UpdateBounds();
    return shape;
}

void ColliderState::BeginContact(ColliderState& a, ColliderState& b, const std::optional<Collision>& hit) {
    a.contacts.push_back({&b, hit.has_value()});
    b.contacts.push_back({&a, hit.has_value()});
    // A restart counts as an end too: if runs were 5 and 6 and a handler rearms the second, its
    // number becomes 0 and then a new one, so the pair no longer matches and the remaining
    // components hear nothing.
    const auto runs = std::pair(a.run, b.run);
    const auto tell = [&](const ColliderState& self, const ColliderState& other, float side) {
        Notify(self, [&](Component& component) {
            // A handler may end the contact; those after it have then heard the exit already.
            if (runs != std::pair(a.run, b.run)) {
                return;
            }
            if (hit) {
                component.OnCollisionEnter({self.collider, other.collider, hit->point, hit->normal * side});
            } else {
                component.OnContactEnter(other.collider);
            }
        });
    };
    tell(a, b, 1);
    tell(b, a, -1);
}

// Both entries are gone before either side is told, so a handler that ends the same contact again
// finds nothing and returns. The exit is of the kind the contact began with, whatever the
// colliders are by now.
void ColliderState::EndContact(ColliderState& a, ColliderState& b) {
    const auto contact = std::ranges::find(a.contacts, &b, &Contact::other);
    if (contact == a.contacts.end()) {
        return;
    }
    const bool solid = contact->solid;
    a.contacts.erase(contact);
    b.contacts.erase(std::ranges::find(b.contacts, &a, &Contact::other));
    NotifyExit(a, b, solid);
    NotifyExit(b, a, solid);
}

// The state lives on the heap, so its address holds for the pointers kept in the shared tables and
// in other states' contacts.
Collider::Collider() : state_(std::make_unique<ColliderState>()) {
    static uint64_t created = 0;
    state_->collider = this;
    state_->creation = ++created;
}

Collider::~Collider() = default;

// Sets the fields without marking the shape stale; the setters that the derived Load methods call
// afterwards do that.
void Collider::Load(const Element& element) {
    trigger_ = element.Bool("trigger");
    offset_ = element.Vector("offset", {});
    bounce_ = element.Float("bounce", 0);
}

void Collider::OnShown() {
    state_->Start();
}

void Collider::OnHidden() {
    state_->Stop();
}

// Ends the run with its exits and begins another, so that the values noted by Start are read
// again. IsRunning is asked after Stop, as an exit handler may have hidden the collider.
void Collider::Rearm() {
    state_->Stop();
    if (IsRunning()) {
        state_->Start();
    }
}

bool Collider::FindProperty(std::string_view name, Property& property) {
    if (name == "offset") {
        property = Property::OfVec2([this] { return offset_; }, [this](Vec2 offset) { SetOffset(offset); });
    }
    return name == "offset";
}

bool Collider::HasTag(std::string_view tag) const {
    return node()->HasTag(tag);
}

void Collider::SetTrigger(bool trigger) {
    if (std::exchange(trigger_, trigger) != trigger) {
        Rearm();
    }
}

void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    state_->shapeIsStale = true;
}

// Stop leaves the noted body in the state, so a collider that is not running has to answer null
// here.
Body* Collider::body() const {
    return IsRunning() ? state_->body.Get() : nullptr;
}

Rect Collider::Bounds() const {
    return state_->CurrentShape().bounds;
}

bool Collider::Contains(Vec2 point) const {
    return state_->CurrentShape().Overlaps(Shape::Circle(point, 0));
}

std::vector<Collider*> Collider::Contacts() const {
    std::vector<Collider*> others;
    others.reserve(state_->contacts.size());
    for (const ColliderState::Contact& contact : state_->contacts) {
        others.push_back(contact.other->collider);
    }
    return others;
}

void CircleCollider::Load(const Element& element) {
    Collider::Load(element);
    SetRadius(element.Float("radius", radius_));
}

bool CircleCollider::FindProperty(std::string_view name, Property& property) {
    if (name != "radius") {
        return Collider::FindProperty(name, property);
    }
    property = Property::OfFloat([this] { return radius_; }, [this](float radius) { SetRadius(radius); });
    return true;
}

void CircleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider::Outline(ShapePoints& points) const {
    points.push_back({radius_, 0});
}

void BoxCollider::Load(const Element& element) {
    Collider::Load(element);
    SetSize(element.Vector("size", size_));
}

bool BoxCollider::FindProperty(std::string_view name, Property& property) {
    if (name != "size") {
        return Collider::FindProperty(name, property);
    }
    property = Property::OfVec2([this] { return size_; }, [this](Vec2 size) { SetSize(size); });
    return true;
}

void BoxCollider::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

// Corners in order round the box from the lower left: size {2, 1} gives {-1, -0.5}, {1, -0.5}, {1,
// 0.5}, {-1, 0.5}.
void BoxCollider::Outline(ShapePoints& points) const {
    const Vec2 half = size_ / 2;
    points.assign({-half, {half.x, -half.y}, half, {-half.x, half.y}});
}

void EdgeCollider::Load(const Element& element) {
    Collider::Load(element);
    SetPoints(element.Points("points"));
    SetEdgeRadius(element.Float("edgeRadius", 0));
}

void EdgeCollider::Outline(ShapePoints& points) const {
    points.assign(points_);
}

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider::SetEdgeRadius(float radius) {
    edgeRadius_ = radius;
    ShapeChanged();
}

}  // namespace engine
