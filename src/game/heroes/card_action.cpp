/*
 * Carries a held card over the field and plays it where the pointer is let go. Tick moves the
 * picture while the pointer is held; on release it checks that the card may be played, calls Down,
 * ends the card state and hides the node. The derived actions differ in Down: some drop an effect
 * whose callback strikes a circle, some place a unit or a lasting area, and others just report the
 * card as played. Down has to call Success itself, because Tick does not.
 */
#include "game/heroes/card_action.h"

#include "engine/platform/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/element.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/hit_areas.h"
#include "game/battle/units/unit.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_manager.h"

namespace game {
namespace {

// It hangs above the finger, which would hide it.
constexpr Vec2 vOffset{0, 2};
constexpr Vec2 kOutOfSight{1000, 0};

// A percent of 600 means six times the hero's attack. The hero's figures are read when the blow
// lands, so a change during the fall counts.
void StrikeForHero(Monster& monster, float percent) {
    monster.GetDamage(HeroManager::GetHero()->GetAttInfo().Scaled(percent / 100));
}

// Something that falls on a circle, which the node "trRange" marks during the drag.
class BlastAction : public CardAction {
public:
    void Load(const Element& element) override {
        CardAction::Load(element);
        range = element.Float("range", range);
        // The mark is scaled by the same number that Fall searches with, so the circle shown
        // follows the area hit.
        node()->Find("trRange")->SetLocalScale(range);
    }

protected:
    // What it does to each monster in the circle when it lands.
    virtual void Strike(Monster& monster) const = 0;

    void Fall(Ef_Type effect, Vec2 point) {
        // The circle is searched when the effect calls back, not at the drop: a monster that walks
        // in meanwhile is struck, and one that has left is spared.
        EffectManager::ShowAt<Ef_CallBack>(effect, point)
            ->SetSpecialCallBack(this, [this, point](EffectBase*) {
                for (Monster* monster : MonsterManager::GetRangeMonster(point, range)) {
                    Strike(*monster);
                }
            });
    }

private:
    float range = 3;
};

class BombAction : public BlastAction {
    void Down(Vec2 vWorld) override {
        Fall(Ef_Type::Ef_Bag_7, vWorld);
        Success();
    }

    void Strike(Monster& monster) const override {
        StrikeForHero(monster, StatManager::GetStat(StatType::Item_7407, 0, 600));
    }
};

// A falling truck, which stuns.
class EightTonTruck : public BlastAction {
    void Down(Vec2 vWorld) override {
        Fall(Ef_Type::Ef_Bag_10, vWorld);
        Success();
    }

    void Strike(Monster& monster) const override {
        monster.AddCC(CC_Stun(StatManager::GetStat(StatType::Item_7410, 0, 2)));
    }
};

// Ember's meteor, which hurts and stuns, and may bring a second one.
class MeteorAction : public BlastAction {
    static constexpr float kSecondDelay = 0.2f;

    void Down(Vec2 vWorld) override {
        Fall(Ef_Type::Ef_Meteor, vWorld);
        // The roll is made once, at the drop. The second meteor falls on the same point and
        // strikes in full, so a monster that stays in the circle is hit by both.
        if (RollStat(StatType::Hero105_1)) {
            Timer::After(this, kSecondDelay, [this, vWorld] { Fall(Ef_Type::Ef_Meteor, vWorld); });
        }
        Success();
    }

    void Strike(Monster& monster) const override {
        StrikeForHero(monster, HeroManager::GetValue(UnitType::Hero_5, 3));
        monster.AddCC(CC_Stun(HeroManager::GetValue(UnitType::Hero_5, 4)));
    }
};

// Summons Vesper's double, in her skin.
class Hero18SkillAction : public CardAction {
    void Down(Vec2 vWorld) override {
        UnitManager::CreateUnit(TokenType())->SetPos(vWorld);
        Success();
    }

    static UnitType TokenType() {
        const OutGameData& loadout = GameManager::_outGameData();
        // The skin number belongs to the hero in the loadout, so it is looked up only when that
        // hero is Hero_18. Another hero, skin 0 or an empty chart entry gives the plain token.
        if (loadout._hero.t != UnitType::Hero_18 || loadout._skin == 0) {
            return UnitType::Hero_18_Token;
        }
        const std::string name = ChartManager::GetData(Chart::Chart_Skin, loadout._skin, "Etc");
        return name.empty() ? UnitType::Hero_18_Token : ParseEnum<UnitType>(name);
    }
};

// Shade's smoke, in which monsters are slow and take more damage.
class Hero19SkillAction : public CardAction {
    void Down(Vec2 vWorld) override {
        const ChartRow& row = ChartManager::GetRow(Chart::Chart_InShop, shopGoodsType);
        // Both effects are built once and copied into the two callbacks, because these run after
        // Down has returned. What entering adds, leaving must remove, so the two lists have to
        // stay matched.
        const CC_Slow_Added slow(CrowdControl::Slow_By_Hero19Skill, 0, row.Float("Value_2"));
        const CC_Bleed_By_Collider dmgAdded(CrowdControl::BleedByCollider, 0, row.Float("Value_1"),
                                            row.Int("Value_4"));
        auto* smoke = ProjectTileManager::CreateProjectTile<ProjectTile_Collider2D_Timer>(
            ProjectTileType::Hero_19_Skill2);
        smoke->SetPos(vWorld);
        smoke->SetDuration(row.Float("Value_3"));
        smoke->SetTrigger2D(
            [slow, dmgAdded](Monster* monster) {
                monster->AddCC(slow);
                monster->AddCC(dmgAdded);
            },
            [slow, dmgAdded](Monster* monster) {
                monster->RemoveCC(slow);
                monster->RemoveCC(dmgAdded);
            });
        Success();
    }
};

// A card that is dragged as its own picture and works wherever it is dropped. Those who hear CardAction do
// the rest.
class InstantAction : public CardAction {
public:
    void Load(const Element& element) override {
        CardAction::Load(element);
        card = node()->Find<SpriteRenderer>("card");
        readyRim_ = element.Colour("readyRim");
    }

    void SetData(Card played) override {
        // The picture is set first, because played is empty once it has been moved into data.
        card->SetSprite(ChartManager::GetData(Chart::Chart_InShop, played->type, "Image"));
        CardAction::SetData(std::move(played));
    }

    void Tick() override {
        CardAction::Tick();
        card->SetOutline(MainUiHelper::IsOnUI("ShopArea") ? Color::Clear() : readyRim_);
    }

protected:
    void Down(Vec2 vWorld) override { Success(); }

private:
    Handle<SpriteRenderer> card;
    Color readyRim_;  // Shows that letting go would play it.
};

// Plays every curse that has no action of its own.
class NerfAction : public InstantAction {
public:
    NerfAction() { sort = ShopGoodsSort::Nerf; }

private:
    void Down(Vec2 vWorld) override {
        Success();
        EventManager::Invoke_Event<UEventType::DoNerf>(data);
    }
};

}  // namespace

REGISTER_COMPONENT(BombAction);
REGISTER_COMPONENT(EightTonTruck);
REGISTER_COMPONENT(MeteorAction);
REGISTER_COMPONENT(Hero18SkillAction);
REGISTER_COMPONENT(Hero19SkillAction);
REGISTER_COMPONENT(InstantAction);
REGISTER_COMPONENT(NerfAction);

void CardAction::Load(const Element& element) {
    shopGoodsType = element.Enum("card", shopGoodsType);
}

void CardAction::Show() {
    // The node waits far off until Tick places it, so the picture does not flash up at the spot of
    // the last drop.
    node()->SetPosition(kOutOfSight);
    node()->SetActive(true);
}

void CardAction::Hide() {
    node()->SetActive(false);
}

void CardAction::Tick() {
    // The offset is part of the drop point too: with the finger at (3, 1) the card is shown and
    // played at (3, 3).
    const Vec2 point = MainCamera::ScreenToWorld(Input::pointerPosition()) + vOffset;
    if (Input::PointerHeld()) {
        return Dragging(point);
    }
    // A touch that was cancelled, or a card that ran out during the drag, plays nothing.
    const bool lifted = std::ranges::count(Input::touches(), Touch::Phase::Ended, &Touch::phase) > 0;
    // The search compares shared pointers, so it needs this very card in the hand; another of the
    // same kind does not count.
    const bool inHand = std::ranges::count(InGameShop::GetList(), data) > 0;
    if (lifted && inHand && !MainUiHelper::IsOnUI("ShopArea") && !MainUiHelper::IsOnUI("SellArea")) {
        Down(point);
    }
    // This runs after a release whether or not the card was played, so a cancelled drag also ends
    // the card state.
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::CardAction, false);
    Hide();
}

void CardAction::Success() {
    if (data) {
        EventManager::Invoke_Event<UEventType::ModifyShopCard>(data, false);
        EventManager::Invoke_Event<UEventType::CardAction>(data);
    }
}

}  // namespace game
