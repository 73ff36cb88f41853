#pragma once

#include "game/battle/cards/in_game_shop.h"
#include "game/foundation/chart.h"
#include "game/towers/tower_manager.h"
#include "support/battle_test.h"

namespace game {

// A quiet battle, with short ways to fix a tower's or a card's numbers and to read the outcome.
class TowerTest : public BattleTest {
protected:
    using Cells = std::vector<std::pair<const char*, float>>;

    // Small enough for a float to keep fractions of a hit.
    static constexpr float kHp = 100'000;

    // Nothing that the player brings adds to a tower's numbers, building draws no monsters, and no level-up
    // stops the battle.
    void SetUp() override {
        BattleTest::SetUp();
        loadout._hero.lv = 1;
        loadout._accountLv = 0;
        loadout.l_pets.clear();
        loadout.l_house.clear();
        loadout.l_items = {ItemData::Item(ItemType::Bow, ItemGrade::Normal, 1)};
        loadout.l_items.front().stat = StatType::Weapon_Att;
        SetCell(Chart::Chart_InShop, ShopGoodsType::Nerf_28, "Value_1", "0");
        SetCell(Chart::Chart_Lv, 1, "InGame_Exp", "1000000");
    }

    static void Tune(UnitType tower, const Cells& cells) { SetCells(Chart::Chart_Tower, tower, cells); }
    static void Tune(BuffType buff, const Cells& cells) { SetCells(Chart::Chart_Buff, buff, cells); }

    static Monster* Dummy(Vec2 point, UnitType type = UnitType::Mon_Slime) {
        return Summon(point, type, kHp);
    }
    static float Lost(const Monster* monster) { return monster->GetFullHp() - monster->GetHp(); }
    // The damage of the next hit, with whatever else lands in the same frame.
    float NextHit(const Monster* monster) {
        const float before = Lost(monster);
        WaitUntil([&] { return Lost(monster) > before; });
        return Lost(monster) - before;
    }

    static int CardsInHand() {
        int cards = 0;
        for (const InGameShop::Card& card : InGameShop::GetList()) {
            cards += card->count;
        }
        return cards;
    }

    // Lets a physics step report the contacts, and the frame after it answer them.
    void Settle() { Wait(0.1f); }

private:
    static void SetCells(Chart chart, RowId id, const Cells& cells) {
        for (const auto& [column, value] : cells) {
            SetCell(chart, id, column, fmt::format("{}", value));
        }
    }
};

}  // namespace game
