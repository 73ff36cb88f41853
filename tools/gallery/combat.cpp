#include "driver/gallery.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/effects/ability_effects.h"
#include "game/battle/effects/beams.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/gauges.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/popups/popup_manager.h"

namespace game {
namespace {

void StartEmptyBattle(driver::Gallery& gallery) {
    gallery.StartBattle("Stage_1:0");
    MapManager::instance()->SetEnabled(false);
    gallery.Wait(1.5f);
    PopUpManager::HideAll();
    for (Obstruction* block : MapManager::GetMap()->GetAllObstructions()) {
        block->SetActivate(false);
    }
    GameManager::_dmgFont = true;
}

// The places of a grid over the field, row by row from the top left.
Vec2 Place(int index, int columns, Vec2 cell) {
    const int row = index / columns;
    const Vec2 slot{static_cast<float>(index % columns), static_cast<float>(row)};
    return {(slot.x - static_cast<float>(columns - 1) / 2) * cell.x, 8 - slot.y * cell.y};
}

Monster* Stand(UnitType type, Vec2 point) {
    return MonsterManager::SummonMonster(type, 5000, 0, 0, point);
}

}  // namespace

GALLERY(combat_ailments) {
    StartEmptyBattle(gallery);
    const std::vector<std::shared_ptr<CC>> ailments{CC_Stun(9).Clone(),
                                                    CC_Slow(CrowdControl::Slow_Pet, 9, 30).Clone(),
                                                    CC_Bleed(CrowdControl::Bleed, 9, 20).Clone(),
                                                    CC_Burn(9, 40, false, nullptr).Clone(),
                                                    CC_Poison(9, 3, nullptr).Clone(),
                                                    CC(CrowdControl::Ef_Hero10_Debuff, 0, 10).Clone()};
    int index = 0;
    for (const UnitType type : {UnitType::Mon_Goblin, UnitType::Mon_Bat, UnitType::Mon_SnailCrystal}) {
        for (const std::shared_ptr<CC>& ailment : ailments) {
            Monster* monster = Stand(type, Place(index++, 6, {2.4f, 2.6f}));
            monster->AddCC(*ailment);
            monster->GetDamage({nullptr, 1234, index % 2 == 0 ? DamageType::Cri : DamageType::None});
        }
    }
    Stand(UnitType::Boss_Spore, {-4, -5})->AddCC(*ailments[0]);
    Stand(UnitType::Boss_Inferno, {4, -5})->GetDamage({nullptr, 2000, DamageType::Execution});
    gallery.Wait(0.4f);
    gallery.Save("combat_ailments");
}

GALLERY(combat_effects) {
    StartEmptyBattle(gallery);
    int index = 0;
    for (const Ef_Type type : EnumValues<Ef_Type>()) {
        if (type == Ef_Type::Ef_Damaged || type == Ef_Type::Ef_Text || type == Ef_Type::Ef_TowerHero14_Boom) {
            continue;
        }
        const Vec2 point = Place(index++, 5, {3.1f, 2.3f});
        const Node* effect = EffectManager::ShowAt(type, point)->node();
        if (auto* gauge = effect->TryGet<Ef_Gauge>()) {
            gauge->SetSkill(1);
        } else if (auto* ring = effect->TryGet<Ef_Loading_OnlyOne>()) {
            ring->StartGauge(0.5f, ring, {});
        } else if (auto* stack = effect->TryGet<Ef_Loading>()) {
            stack->AddGauge(0, 1);
            stack->AddGauge(1, 2);
        } else if (auto* lock = effect->TryGet<Ef_Timer>()) {
            lock->SetTimer(5);
        } else if (auto* gain = effect->TryGet<Ef_Sprite>()) {
            gain->SetSprite("Buff_Breaker");
        } else if (auto* banner = effect->TryGet<Ef_BonusSkill>()) {
            banner->AddBonus({BuffType::ExpDrop});
        } else if (auto* beam = effect->TryGet<Tower_31_TargetEf>()) {
            beam->SetTarget(point - Vec2{3, 2}, point, 5, {});
        }
    }
    gallery.Wait(0.22f);
    gallery.Save("combat_effects");
    gallery.Wait(0.28f);
    gallery.Save("combat_effects_impact");
}

}  // namespace game
