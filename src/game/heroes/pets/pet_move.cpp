/*
 * Steers pets that walk by themselves. WalkTo sets the state and gives the agent a point, LateTick
 * moves the pet along the agent's path, and the agent's events come back through virtual handlers,
 * where each kind of pet decides what follows. IsMovingEnd tells whether regenerated navigation
 * still calls for a new path.
 */
#include "game/heroes/pets/pet_move.h"

#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/navigation/navigation.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/objects/map_obj.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/trigger_2d.h"

namespace game {
namespace {

constexpr float kWalkSpeed = 3;
constexpr float kFieldMargin = 1.5f;
constexpr float kRetrySeconds = 1;

Vec2 GetRandomPointInField(float edge) {
    const TileManager& field = TileManager::Get();
    // On a field 10 wide, an edge of 1.5 leaves 3.5 to either side of the field's node.
    const float halfWidth = static_cast<float>(field.size_x) / 2 - edge;
    const float halfHeight = static_cast<float>(field.size_y) / 2 - edge;
    return field.node()->position() + Vec2{Random::Shared().Range(-halfWidth, halfWidth),
                                           Random::Shared().Range(-halfHeight, halfHeight)};
}

// Snuffles: trots to each experience orb that drops while it has nothing to do.
class Pet_24 : public WalkingPet {
public:
    void SetUnit(const UnitParams& parameters) override {
        WalkingPet::SetUnit(parameters);
        SetState(UnitState::Idle);
        EventManager::Add_Event<UEventType::InstantiateMapObj>(this, &Pet_24::InstantiateMapObj);
    }

private:
    void InstantiateMapObj(const MapObj& object) {
        // An orb that drops during a walk is passed over, not queued.
        if (object.mapObjType() == MapObjType::Exp && !_isMoving()) {
            WalkTo(object.GetPos());
        }
    }

    bool _isMoving() const { return unitState == UnitState::Move; }
    bool IsMovingEnd() const override { return !_isMoving(); }
    void NavAgentOnOnDestinationReached() override { SetState(UnitState::Idle); }
};

}  // namespace

REGISTER_COMPONENT(Pet_24);

void WalkingPet::Load(const Element& element) {
    Pet::Load(element);
    _navAgent = node()->Get<NavAgent>();
}

void WalkingPet::OnCreate() {
    Pet::OnCreate();
    _navAgent->reached.Add(this, [this] { NavAgentOnOnDestinationReached(); });
    _navAgent->invalid.Add(this, [this] { OnDestinationInvalid(); });
    _navAgent->regenerated.Add(this, [this] {
        if (!IsMovingEnd()) {
            _navAgent->RePath();
        }
    });
}

void WalkingPet::WalkTo(Vec2 point) {
    // The state is set before the agent is asked, so a handler called from within SetDestination
    // can still put the pet back to Idle.
    SetState(UnitState::Move);
    _navAgent->SetDestination(point);
}

// Does not call Pet::LateTick, which would pull the pet towards its anchor in the hero's
// formation.
void WalkingPet::LateTick() {
    if (_navAgent->HasPath()) {
        const Vec2 direction = _navAgent->MovingDirection();
        SetPos(GetPos() + direction * kWalkSpeed * Time::Delta());
        FaceLeft(direction.x < 0);
    }
}

void Pet_Move::SetUnit(const UnitParams& parameters) {
    WalkingPet::SetUnit(parameters);
    GoRand();
}

void Pet_Move::GoRand() {
    if (!_navAgent->HasPath()) {
        WalkTo(GetRandomPointInField(kFieldMargin));
    }
}

void Pet_Move::OnDestinationInvalid() {
    SetState(UnitState::Idle);
    // Drops a retry that is still pending, so repeated failures leave one timer.
    _disposable.Cancel();
    _disposable = Timer::After(this, kRetrySeconds, [this] { GoRand(); });
}

void Pet_Move_Once::Load(const Element& element) {
    Pet_Move::Load(element);
    _colliderWithHero = node()->Find<Trigger2D>("colliderWithHero");
}

void Pet_Move_Once::SetUnit(const UnitParams& parameters) {
    // Switched off before Pet_Move::SetUnit starts the walk, so the pet does not greet on its way.
    _colliderWithHero->EnableTrigger(false);
    _colliderWithHero->SetCallBack(this, [this](Collider*) { node()->Get<Animator>()->Play("Greet"); });
    Pet_Move::SetUnit(parameters);
}

void Pet_Move_Once::NavAgentOnOnDestinationReached() {
    // Makes IsMovingEnd true, so the settled pet is not sent off again.
    _isReached = true;
    _colliderWithHero->EnableTrigger(true);
    SetState(UnitState::Idle);
}

}  // namespace game
