#include "game/battle/objects/nexus.h"

#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"

namespace game {
namespace {

Handle<Nexus> _instance;

void Lose() {
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::Defeat);
}

// The edge of the field that the hero must not touch.
class DeathLine : public Component {
public:
    void OnContactEnter(Collider* other) override {
        if (other->HasTag("Hero")) {
            Lose();
        }
    }
};

// Keeps its node upright under a parent that turns.
class DoNotRotate : public Component {
public:
    void LateTick() override { node()->SetRotation(0); }
};

}  // namespace

REGISTER_COMPONENT(Nexus);
REGISTER_COMPONENT(Nexus_R6);
REGISTER_COMPONENT(DeathLine);
REGISTER_COMPONENT(DoNotRotate);

Node* Nexus::GetNexusTr() {
    return _instance->node();
}

Vec2 Nexus::GetHeroRevivePosition() {
    return _instance->GetPos();
}

Vec2 Nexus::GetPos() const {
    return node()->position();
}

TileWalk* Nexus::GetTile() const {
    return TileManager::GetClosestTile(GetPos());
}

// Not on creation: of a map's several crystals, the hero must return to one that is in play.
void Nexus::OnShown() {
    _instance = this;
}

void Nexus::OnCollisionEnter(const Collision& collision) {
    if (!collision.other->HasTag("Monster")) {
        return;
    }
    Monster* monster = MonsterManager::GetMonster(collision.other);
    _hp -= monster->data().Kind == MonKind::Normal ? 1 : _hp;
    if (_hp <= 0) {
        node()->SetActive(false);
        Lose();
    }
    monster->MyDestroyed();
    GameManager::Vibrate();
}

std::vector<TileWalk*> Nexus_R6::GetNearTiles() const {
    return TileManager::GetNearTiles(GetPos(), Constant::_3x3);
}

void Nexus_R6::SetTileCannotBuild() {
    for (TileWalk* tile : GetNearTiles()) {
        tile->CannotBuild = true;
    }
}

}  // namespace game
