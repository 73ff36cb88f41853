#include "game/battle/cards/in_game_shop.h"
#include "game/battle/effects/ability_effects.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/abilities.h"
#include "game/heroes/card_action.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower.h"

namespace game {
namespace {

// Moves the marker from what was marked to `target`, which may be null.
template <class Target>
void Mark(Handle<Target>& marked, Target* target) {
    if (marked && marked != target) {
        marked->HideEf(Ef_Type::Ef_Here);
    }
    marked = target;
    if (target && !target->IsEf(Ef_Type::Ef_Here)) {
        target->ShowEf(Ef_Type::Ef_Here);
    }
}

// A card that is aimed at a tower or an obstruction. It snaps to the one under the finger, and marks it.
class TowerAction : public CardAction {
public:
    void OnHidden() override {
        Mark<Tower>(_tower, nullptr);
        Mark<Obstruction>(_obstruction, nullptr);
    }

protected:
    virtual bool IsTargetObstruction() const { return true; }

    void Dragging(Vec2 vWorld) override {
        Mark(_tower, TowerAt(vWorld));
        Mark(_obstruction,
             !_tower && IsTargetObstruction() ? TileManager::RayCastObstruction(vWorld) : nullptr);
        CardAction::Dragging(_tower ? _tower->GetPos() : _obstruction ? _obstruction->GetPos() : vWorld);
    }

    // Null when there is none that cards work on.
    static Tower* TowerAt(Vec2 point) {
        Tower* tower = TileManager::RayCastTower(point);
        return tower && !IsTowerUnAvailable(*tower) ? tower : nullptr;
    }

private:
    static bool IsTowerUnAvailable(const Tower& tower) { return tower.unitType == UnitType::Ob_G1; }

    Handle<Tower> _tower;
    Handle<Obstruction> _obstruction;
};

// Removes a tower, or deals an obstruction one blow.
class TowerBreaker : public TowerAction {
protected:
    virtual void Remove(Tower& tower) { tower.MyDestroyed(); }

private:
    void Down(Vec2 vWorld) override {
        if (Tower* tower = TowerAt(vWorld)) {
            AnnounceBreak(tower->GetPos());
            Remove(*tower);
            Success();
        } else if (Obstruction* obstruction = TileManager::RayCastObstruction(vWorld)) {
            AnnounceBreak(obstruction->GetPos());
            obstruction->Break();
            Success();
        }
    }

    static void AnnounceBreak(Vec2 point) { EventManager::Invoke_Event<UEventType::Break>(point.x, point.y); }
};

// The same, but a tower returns to the hand with its level.
class TowerRecall : public TowerBreaker {
    void Remove(Tower& tower) override {
        const UnitType type = tower.unitType;
        const int lv = tower.lv;
        TowerBreaker::Remove(tower);
        InGameShop::AddTowerCard(type, lv);
    }
};

// Lays Shelly's egg on a tower, which it may strengthen for good when it hatches.
class Hero22SkillAction : public TowerAction {
    bool IsTargetObstruction() const override { return false; }

    void Down(Vec2 vWorld) override {
        Tower* tower = TowerAt(vWorld);
        if (!tower || tower->IsEf(Ef_Type::Ef_Hero22Ability)) {
            return;
        }
        const float duration = Value(1) - BuffManager::GetBuffValue(BuffType::Hero_22_Time_Egg);
        const bool success = MainUiHelper::Is_Lotto(Value(2));
        tower->ShowEf<Ef_Hero22Ability>(Ef_Type::Ef_Hero22Ability)
            ->SetDuration(duration, success, this,
                          [success, host = UnitRef(tower)] { Hatch(success ? host.Get() : nullptr); });
        Success();
    }

    static void Hatch(Tower* blessed) {
        if (blessed) {
            blessed->AddCC(CC_Att(CrowdControl::AttUp_By_Hero22, Value(3)));
            if (StatManager::GetStat(StatType::Hero122_4) > 0) {
                blessed->AddCC(CC_CriDmg(CrowdControl::CriDmg_By_Hero22, Value(3)));
            }
        }
        if (RollStat(StatType::Hero122_3)) {
            InGameShop::AddShopCard(ShopGoodsType::Hero_22_Skill);
        }
    }

    static float Value(int column) { return HeroManager::GetValue(UnitType::Hero_22, column); }
};

}  // namespace

REGISTER_COMPONENT(TowerBreaker);
REGISTER_COMPONENT(TowerRecall);
REGISTER_COMPONENT(Hero22SkillAction);

}  // namespace game
