// The heroes whose ability works on towers and tiles.

#include "engine/platform/input.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/move_pad.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/grid/tile_walk.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/hero_projectiles.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/hp_bar_hero.h"
#include "game/heroes/types/hero_16.h"
#include "game/towers/tower_manager.h"
#include "game/towers/types/tower_hero_19.h"

namespace game {
namespace {

// Gives each hero its hooks into the battle: SetHero arranges what starts with it, WaveChanged
// hands out cards, tiles or buffs by the wave, and other overrides answer deaths and building.
// Overrides of those two run the base version first. Blessing and anchor dropping share one way of
// choosing a tile: PickPlainTile draws from the free tiles that this filter leaves. Most rewards
// end as cards in InGameShop. The functions at the end belong to Hero_16, which has its own
// header.
std::vector<TileWalk*> WithoutBlessed(std::vector<TileWalk*> tiles) {
    std::erase_if(tiles, [](TileWalk* tile) { return tile->IsEf(Ef_Type::Ef_TileUp); });
    return tiles;
}

// Null when every free tile is blessed.
TileWalk* PickPlainTile() {
    const std::vector<TileWalk*> tiles = WithoutBlessed(TileManager::GetEmptyTiles());
    // Both users of this, CreateBuffTile and ShootAnchor, take null as a reason to do nothing.
    return tiles.empty() ? nullptr : MainUiHelper::PickOne(tiles);
}

void AddBreakOrRecallCard() {
    InGameShop::AddShopCard(MainUiHelper::Is_Lotto(50) ? ShopGoodsType::Break : ShopGoodsType::TowerRecall);
}

// Sir Rowan: rallies the towers near him, and goes on doing so as a ghost.
class Hero_1 : public Hero {
public:
    void SetHero(const HeroSetup& setup) override {
        Hero::SetHero(setup);
        auto* _nearTowerAttUp = node()->Find<Trigger2D>("find_tower");
        // The very first battle teaches one thing at a time.
        _nearTowerAttUp->node()->SetActive(!GameManager::_outGameData().IsTuto());
        // The bonus adds the hero's own value and the stat: 10 and 5 give a tower in reach 15.
        GrantInside(*_nearTowerAttUp, this, {"Tower"}, [this] {
            return CC_Att(CrowdControl::Hero_1_AttUp, Value(1) + StatManager::GetStat(StatType::Hero101_1));
        });
    }

    // Lets the base react to dying or reviving, then at once puts a state of movement in its
    // place, so that the ghost goes on walking or standing. Calling Hero::SetState directly keeps
    // this override from running a second time.
    void SetState(UnitState state) override {
        Hero::SetState(state);
        if (state == UnitState::Death || state == UnitState::Revive) {
            Hero::SetState(_isMoving ? UnitState::Move : UnitState::Idle);
        }
    }

    void MyDestroyed() override {
        Hero::MyDestroyed();
        // These calls follow the base's handling of the death: the hero stays active and the move
        // pad goes on taking input, while the body is gone.
        SetActivate(true);
        SetEmbodied(false);
        MovePad::EnableCollider(true);
        if (const float seconds = StatManager::GetStat(StatType::Hero101_3); seconds > 0) {
            // Strikes all monsters the manager lists, wherever they are, and is skipped when the
            // stat gives no time.
            StunAll(MonsterManager::GetMonsters(), seconds);
        }
    }

    void Revive() override {
        Hero::Revive();
        SetEmbodied(true);
    }

private:
    // Switches what only a living hero has: collider, health bar and items. The current animation
    // is then played again, because its name depends on whether he is dead. Revive therefore calls
    // the base first, before IsDead is asked.
    void SetEmbodied(bool alive) {
        _collider2D->SetEnabled(alive);
        _hpBar->node()->SetActive(alive);
        figure_.ShowItems(alive);
        PlayAnimation(EnumName(unitState));
    }

    void PlayAnimation(std::string_view name) override {
        // Each animation played by name needs a twin for the ghost: "Idle" turns into "Ghost_Idle"
        // while he is dead.
        Hero::PlayAnimation(std::string(IsDead() ? "Ghost_" : "").append(name));
    }
};

// Mama Marrow: deals herself skull altars.
class Hero_11 : public Hero {
public:
    void SetHero(const HeroSetup& setup) override {
        Hero::SetHero(setup);
        BuffManager::AddCondition(
            {BuffType::Hero_11_Tower_Add, BuffType::Hero_11_Tower_AttUp, BuffType::Hero_11_Tower_AspdUp});
        Timer::After(this, kFirstCardDelay, [] { InGameShop::AddTowerCard(UnitType::Tower_Hero_11); });
    }

private:
    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        // The stat makes every wave count. Otherwise Value(1) sets the rhythm: at 3, each third
        // wave. A wave that meets both conditions still brings one card.
        if (StatManager::IsStat(StatType::Hero111_4) || IsEveryNth(wave, Value(1))) {
            InGameShop::AddTowerCard(UnitType::Tower_Hero_11);
        }
    }
};

// Fern: blesses tiles, which strengthen the towers built on them.
class Hero_13 : public Hero {
public:
    void OnCreate() override {
        Hero::OnCreate();
        EventManager::Add_Event<UEventType::HideObstruction>(this, &Hero_13::HideObstruction);
    }

    void Tick() override {
        Hero::Tick();
        // A key for test builds, with the same effect as Cheat.
        if (Constant::IsQA && Input::KeyPressed(Key::L)) {
            CreateBuffTile();
        }
    }

    void Cheat() override { CreateBuffTile(); }

private:
    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        // The bound is raised by one because Range leaves it out: a Value(2) of 3 blesses one to
        // three tiles. Each pass draws again from the tiles still plain, so none is chosen twice,
        // and passes with no tile left do nothing.
        for (int left = Random::Shared().Range(1, static_cast<int>(Value(2)) + 1); left > 0; --left) {
            CreateBuffTile();
        }
        // The two card rewards are checked separately, so one wave can bring both.
        if (IsEveryNth(wave, StatManager::GetStat(StatType::Hero113_2))) {
            AddBreakOrRecallCard();
        }
        if (IsEveryNth(wave, StatManager::GetStat(StatType::Hero113_3))) {
            InGameShop::AddTowerCard(UnitType::Tower_Obstruction);
        }
    }

    void HideObstruction(Vec2 position) {
        if (!StatManager::IsStat(StatType::Hero113_1)) {
            return;
        }
        // The centres of the four tiles around the obstruction's position: for (3, 5) these are x
        // 2.5 and 3.5 with y 4.5 and 5.5.
        constexpr std::array<Vec2, 4> kFootprint{
            {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}}};
        const std::vector<TileWalk*> tiles = WithoutBlessed(TileManager::GetNearTiles(position, kFootprint));
        // Draws indices into the filtered list, one or two of them, since the bound 3 is excluded.
        for (const int i :
             MainUiHelper::PickRand(static_cast<int>(tiles.size()), Random::Shared().Range(1, 3))) {
            ShowTileEf(*tiles[i]);
        }
    }

    static void CreateBuffTile() {
        if (TileWalk* tile = PickPlainTile()) {
            ShowTileEf(*tile);
        }
    }

    // In co-op the partner's field has the same tiles, and they are blessed there too.
    static void ShowTileEf(TileWalk& tile) {
        tile.ShowEf(Ef_Type::Ef_TileUp);
        EventManager::Invoke_Event<UEventType::TileBlessed>(TileManager::GetIdx(&tile));
    }
};

// Queen Aurelia: all towers grow stronger with every kind of tower on the field, and building pays her back.
class Hero_17 : public Hero {
public:
    void SetHero(const HeroSetup& setup) override {
        Hero::SetHero(setup);
        // The stat and the equipped towers are both read when the delay ends, not when it is set.
        Timer::After(this, kDowryDelay, [] {
            if (StatManager::IsStat(StatType::Hero117_1)) {
                for (const UnitType type : TowerManager::GetEquips()) {
                    InGameShop::AddTowerCard(type);
                }
            }
        });
    }

private:
    static constexpr float kDowryDelay = 1;

    // Runs for towers that go as well as for new ones. The aura and the attack bonus are worked
    // out again either way, but only building is rewarded.
    void TowerBuilt(Tower& tower, bool built) override {
        Hero::TowerBuilt(tower, built);
        RetuneAura();
        if (built) {
            RewardBuilding();
        }
        if (StatManager::IsStat(StatType::Hero117_4)) {
            // Hands over the whole bonus each time, so it shrinks again as towers go. With 12
            // towers, a cap of 10 and a stat of 2, it is 20.
            const auto counted =
                static_cast<float>(std::min(TowerManager::GetTowerCnt(), WholeStat(StatType::Hero117_4, 1)));
            StatManager::SetStat(StatType::All_AttPerUp_InGame,
                                 {ToInt(unitType), StatManager::GetStat(StatType::Hero117_4) * counted});
        }
    }

    // Works out one bonus for all towers: 3 from the hero and 1 from the stat, with five kinds
    // standing, make 20. The old effect comes off before the new one goes on, as the number of
    // kinds may have changed, and a tower just built gets its first.
    void RetuneAura() const {
        const auto kinds = static_cast<float>(TowerManager::GetExistTowerTypes().size());
        const float bonus = (Value(1) + StatManager::GetStat(StatType::Hero117_3_2)) * kinds;
        for (Tower* tower : TowerManager::GetExistTowers()) {
            tower->RemoveCC(CC_Att(CrowdControl::AttUp_By_Hero17, kMaxFloat));
            tower->AddCC(CC_Att(CrowdControl::AttUp_By_Hero17, bonus));
        }
    }

    void RewardBuilding() const {
        if (MainUiHelper::Is_Lotto(Value(2))) {
            AddRandomTowerCard();
        }
        // Only so many slots have an attack card.
        const int slots = std::min(static_cast<int>(TowerManager::GetEquips().size()),
                                   ToInt(BuffType::Tower_15_Att) - ToInt(BuffType::Tower_1_Att) + 1);
        if (StatManager::IsStat(StatType::Hero117_2) && slots > 0) {
            // Reaches a slot's attack buff by counting on from Tower_1_Att, so those enum values
            // must stay consecutive and in slot order. With 8 towers equipped the offset runs from
            // 0 to 7. The check on slots keeps the draw from an empty range.
            const Buff_Select buff{BuffType{ToInt(BuffType::Tower_1_Att) + Random::Shared().Range(0, slots)}};
            EventManager::Invoke_Event<UEventType::OnClickBuff>(buff);
            HeroManager::ShowBonus(buff);
        }
    }

    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        if (RollStat(StatType::Hero117_3_1)) {
            AddBreakOrRecallCard();
        }
    }
};

// Shade: his straw doubles fight while he stands near them.
class Hero_19 : public Hero {
public:
    void OnCreate() override {
        Hero::OnCreate();
        auto* _findTower = node()->Find<Trigger2D>("find_tower");
        // Scaling the trigger's node changes how near he must stand. The stat is read here once,
        // so a later change does not resize it.
        _findTower->node()->SetLocalScale(StatManager::GetStat(StatType::Hero119_3, 0, 1));
        _findTower->SetCallBack(
            this, [](const Collider* other) { Touch(other, true); },
            [](const Collider* other) { Touch(other, false); });
    }

    void SetHero(const HeroSetup& setup) override {
        Hero::SetHero(setup);
        BuffManager::AddCondition({BuffType::Hero_19_Smoke_Add, BuffType::Hero_19_Tower_Add});
        Timer::After(this, kDoublesDelay, [] {
            // The stat's first value is the number of cards, and at zero the loop deals none. Its
            // second value is the chance that WaveChanged rolls for a buff.
            for (int left = WholeStat(StatType::Hero119_1); left > 0; --left) {
                InGameShop::AddTowerCard(UnitType::Tower_Hero_19);
            }
        });
    }

private:
    static constexpr float kDoublesDelay = 0.5f;

    // Serves both entering and leaving. Only a Tower_Hero_19 is told; for other towers the lookup
    // gives null and nothing happens.
    static void Touch(const Collider* other, bool touching) {
        if (auto* turret = UnitOf<Tower_Hero_19>(other, "Tower")) {
            turret->CollideWithHero(touching);
        }
    }

    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        if (RollStat(StatType::Hero119_1, 1)) {
            GrantBuff();
        }
    }
};

}  // namespace

// Apart from Hero_16, these classes sit in an unnamed namespace and cannot be named from another
// source file, so their registration belongs here.
REGISTER_COMPONENT(Hero_1);
REGISTER_COMPONENT(Hero_11);
REGISTER_COMPONENT(Hero_13);
REGISTER_COMPONENT(Hero_16);
REGISTER_COMPONENT(Hero_17);
REGISTER_COMPONENT(Hero_19);

void Hero_16::SetHero(const HeroSetup& setup) {
    Hero::SetHero(setup);
    DropFirstAnchors(static_cast<int>(Value(6)));
}

// Counts down through its own timer: the first anchor falls at once, the others Value(1) seconds
// apart. Starting with 3, it shoots with 3, 2 and 1 left, and the last call finds 0 and sets no
// new timer.
void Hero_16::DropFirstAnchors(int left) {
    if (left > 0) {
        ShootAnchor();
        Timer::After(this, Value(1), [this, left] { DropFirstAnchors(left - 1); });
    }
}

void Hero_16::ShootAnchor() {
    // With no plain tile free, this anchor is skipped. DropFirstAnchors still counts it, so it is
    // not made up for later.
    if (const TileWalk* tile = PickPlainTile()) {
        auto* anchor = ProjectTileManager::CreateProjectTile<Hero_16_Anchor>(ProjectTileType::Hero_16_Anchor);
        anchor->SetAnchor(HeroManager::GetValue(UnitType::Hero_16, 2));
        anchor->SetPos(tile->GetPos());
    }
}

}  // namespace game
