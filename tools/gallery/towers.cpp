/*
 * Photographs towers in staged battles. One entry goes through the tower chart in groups, with a
 * newly started field for each, and saves every group before and after its cards are picked. The
 * other holds a single shop card over chosen points, then drops it. Both start from the same
 * cleared field, and what they save depends on the order of waits and input.
 */
#include "driver/battle.h"
#include "driver/gallery.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower_manager.h"

namespace {

using namespace game;

constexpr size_t kTowersToAPicture = 6;

void StartEmptyField(driver::Gallery& gallery) {
    gallery.StartBattle("Stage_1:0");
    gallery.Wait(1.5f);
    PopUpManager::HideAll();
    MapManager::instance()->SetEnabled(false);
    // Far outside the towers' area, which spans only a few units around the origin.
    HeroManager::GetHero()->SetPos({-100, 0});
    for (Obstruction* block : MapManager::GetMap()->GetAllObstructions()) {
        block->SetActivate(false);
    }
}

// Two columns of towers at rising levels, each with a few monsters that stand still and do not die.
void BuildRange(const std::vector<UnitType>& types) {
    int slot = 0;
    for (const UnitType type : types) {
        const int row = slot / 2;
        // Slot 0 stands at (-5, 6) and slot 5, in row 2, at (2, -6).
        const Vec2 place{slot % 2 == 0 ? -5.0f : 2.0f, 6 - 6 * static_cast<float>(row)};
        // The last argument runs 0 to 4 and starts over, so a sixth tower gets 0 again. The slot
        // may only advance here, after row and place were worked out from it.
        TowerManager::BuildTower(type, place, slot++ % 5);
        for (const Vec2 offset : {Vec2{2.4f, 0.2f}, Vec2{3.3f, -0.6f}, Vec2{3.4f, 0.8f}}) {
            MonsterManager::SummonMonster(UnitType::Mon_Goblin, 1e6f, 0, 0, place + offset);
        }
    }
}

void PickEveryCard(UnitType type) {
    for (const BuffType buff : TowerHelper::GetTowerBuffs(type)) {
        // Sends the event once for each time the card can be taken, up to its maximum.
        for (int i = 0; i < BuffManager::GetData(buff).max; ++i) {
            EventManager::Invoke_Event<UEventType::OnClickBuff>(Buff_Select{buff});
        }
    }
}

}  // namespace

// Every type at work, at two moments of its attack and then with all its cards.
GALLERY(towers) {
    std::vector<std::vector<UnitType>> groups;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Tower)) {
        // The check for empty must come first, as back() needs an element. Fourteen rows give
        // groups of 6, 6 and 2.
        if (groups.empty() || groups.back().size() == kTowersToAPicture) {
            groups.emplace_back();
        }
        groups.back().push_back(static_cast<UnitType>(row.id()));
    }
    for (const std::vector<UnitType>& types : groups) {
        StartEmptyField(gallery);
        BuildRange(types);
        // The waits add up: "b" comes 0.5 seconds after "a", not after the start. The first type's
        // number tells the groups' pictures apart.
        const auto saveAfter = [&](float seconds, std::string_view moment) {
            gallery.Wait(seconds);
            gallery.Save(fmt::format("towers_{}_{}", ToInt(types.front()), moment));
        };
        saveAfter(0.1f, "a");
        saveAfter(0.5f, "b");
        // Only after "a" and "b", which show the towers without cards.
        std::ranges::for_each(types, PickEveryCard);
        saveAfter(3.7f, "buffed");
    }
}

// A card held over free cells, over another tower and over its own type; around it, what can befall a tower.
GALLERY(tower_placing) {
    StartEmptyField(gallery);
    TowerManager::BuildTower(UnitType::Tower_7, {-4, 2}, 0);
    TowerManager::BuildTower(UnitType::Tower_30, {-4, 4}, 0);
    TowerManager::BuildTower(UnitType::Tower_2, {4, 2}, 1)->AddCC(CC_Lock(90));
    TowerManager::BuildTower(UnitType::Tower_23, {0, 7}, 0);
    TowerManager::BuildTower(UnitType::Tower_37, {4, -3}, 0);
    TowerManager::BuildTower(UnitType::Tower_11, {-4, -3}, 0);
    // Taken from the tower's own data, so the wait follows when that value is changed.
    gallery.Wait(TowerManager::GetData(UnitType::Tower_23).Value_1 + 1);

    InGameShop::AddTowerCard(UnitType::Tower_7);
    gallery.Press("world:0,-2");
    EventManager::Invoke_Event<UEventType::OnClickShopUI>(ShopGoodsType::Tower,
                                                          InGameShop::GetList().front());
    // The finger stays down through all three points. "merge" must come last, because the release
    // below happens there: two units under the Tower_7 at (-4, 2), the card's own type.
    for (const auto& [finger, name] : {std::pair("0,0", "free"), {"3,-1", "blocked"}, {"-4,0", "merge"}}) {
        gallery.MoveTo(fmt::format("world:{}", finger));
        gallery.Step(2);
        gallery.Save(fmt::format("tower_placing_{}", name));
    }
    gallery.Release();
    gallery.Wait(0.15f);
    gallery.Save("tower_placing_merged");
}
