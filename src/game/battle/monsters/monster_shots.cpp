#include "game/battle/monsters/monster_shots.h"

#include <optional>
#include "engine/physics/collider.h"
#include "game/battle/projectiles/shots.h"

namespace game {
namespace {

struct ShotKind {
    ProjectTileType type;
    float speed;
    std::optional<float> shareOfHp;  // In place of the shooter's attack.
};

constexpr ShotKind kThorn{ProjectTileType::Ef_DDongThorn_Mini, 4, std::nullopt};
constexpr ShotKind kCannonball{ProjectTileType::Ef_Mon_R5_Boss_Ef, 6, 0.2f};

void Shoot(const ShotKind& kind, const Handle<BattleUnit>& shooter, Vec2 start, Vec2 direction) {
    auto* shot = ProjectTileManager::CreateProjectTile<ProjectTile_Fly>(kind.type);
    shot->SetPos(start);
    // A target right on top of the shooter gives no direction, and the shot would hang there for ever.
    const Vec2 heading = direction.Normalized();
    shot->SetTarget(heading == Vec2{} ? Vec2{0, -1} : heading, kind.speed);
    shot->SetTrigger([&kind, shot, shooter](Collider* other) {
        shot->Hide();
        BattleUnit* victim = UnitOf(other);
        if (!victim || !shooter) {
            return;
        }
        SetDamageInfo hit = shooter->GetAttInfo();
        if (kind.shareOfHp) {
            hit.dmg = victim->GetFullHp() * *kind.shareOfHp;
        }
        victim->GetDamage(std::move(hit));
    });
}

}  // namespace

void ShootThorn(BattleUnit* shooter, Vec2 start, Vec2 direction) {
    Shoot(kThorn, shooter, start, direction);
}

void ShootCannonball(BattleUnit* shooter, Vec2 start, Vec2 direction) {
    Shoot(kCannonball, shooter, start, direction);
}

}  // namespace game
