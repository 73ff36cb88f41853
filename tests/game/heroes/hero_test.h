#pragma once

#include "game/battle/cards/in_game_shop.h"
#include "game/battle/projectiles/project_tile.h"
#include "game/catalogue/item_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower_manager.h"
#include "support/battle_test.h"

namespace game {

// A quiet battle with the hero in the middle of the field: Tinker Tam, whose ability stays out of the way, at
// level 1 and with nothing but a plain sword.
class HeroTest : public BattleTest {
protected:
    // Small enough for a float to keep fractions of a hit.
    static constexpr float kHp = 100'000;

    void SetUp() override {
        BattleTest::SetUp();
        benchHero = false;
        Use(UnitType::Hero_9);
        loadout.l_pets.clear();
        loadout.l_house.clear();
        loadout.l_items.assign(4, {});
        Wear(ItemType::Sword);
        SetCell(Chart::Chart_Hero, UnitType::Hero_9, "Value_1", "0");
    }

    void Use(UnitType type, int lv = 1) {
        loadout._hero.t = type;
        loadout._hero.lv = lv;
    }

    // With its chart row's powers, and no rolled ones.
    void Wear(ItemType type) {
        ItemData::Item item(type, ItemGrade::Normal, 1);
        item.stat = StatType::Weapon_Att;
        item.rand = 1;
        loadout.l_items.at(ToInt(ItemHelper::GetItemSort(type)) - 1) = item;
    }

    void StartBattle(MapType type = MapType::Stage_1) {
        BattleTest::StartBattle(type);
        EventManager::Add_Event<UEventType::InstantiateProjectTile>(
            &owner, [this](const ProjectTile& shot) { ++launched[shot.type]; });
    }

    // It neither moves nor hurts.
    static Monster* Dummy(Vec2 point, UnitType type = UnitType::Mon_Slime) {
        return Summon(point, type, kHp, 0, 0);
    }
    static float Lost(const Monster* monster) { return monster->GetFullHp() - monster->GetHp(); }
    // The damage of the next hit, with whatever else lands in the same frame.
    float NextHit(const Monster* monster) {
        const float before = Lost(monster);
        WaitUntil([&] { return Lost(monster) > before; });
        return Lost(monster) - before;
    }
    // Keeps the hero's weapon out of what a test measures.
    static void Disarm() { hero()->SetCoolTime(1e6f); }

    static void Waves(int last, int first = 1) {
        for (int wave = first; wave <= last; ++wave) {
            EventManager::Invoke_Event<UEventType::WaveChanged>(wave);
        }
    }

    static int Cards(ShopGoodsType type) { return InGameShop::GetCardCount(type); }
    static int Cards(UnitType tower) {
        int cards = 0;
        for (const InGameShop::Card& card : InGameShop::GetList()) {
            cards += card->type == ShopGoodsType::Tower && card->etc == ToInt(tower) ? card->count : 0;
        }
        return cards;
    }

    // Takes the hand's first card of that kind up, and holds it over a point of the field.
    void Hold(ShopGoodsType type, Vec2 point) {
        const auto card = std::ranges::find(InGameShop::GetList(), type, &StructShopCard::type);
        ASSERT_NE(card, InGameShop::GetList().end()) << EnumName(type) << " is not in the hand";
        // Cards hang two units above the finger.
        driver().Press(fmt::format("world:{},{}", point.x, point.y - 2));
        EventManager::Invoke_Event<UEventType::OnClickShopUI>(type, *card);
        Step(2);
    }

    void Drop(ShopGoodsType type, Vec2 point) {
        Hold(type, point);
        driver().Release();
        Step();
    }

    // Deals the card first.
    void PlayCard(ShopGoodsType type, Vec2 point = {0, 4}) {
        InGameShop::AddShopCard(type);
        Drop(type, point);
    }

    static void KillHero() {
        // A lucky coin may turn a blow aside.
        while (!hero()->IsDead()) {
            hero()->GetDamage({nullptr, 1e9f});
        }
    }

    void DieAndRevive() {
        KillHero();
        Wait(0.3f);
        EventManager::Invoke_Event<UEventType::ReviveHero>();
        Step();
        EXPECT_FALSE(hero()->IsDead());
        PlaceHero({0, 0});
    }

    // Lets a physics step report the contacts, and the frame after it answer them.
    void Settle() { Wait(0.1f); }

    Tracked owner;
    std::map<ProjectTileType, int> launched;
};

}  // namespace game
