#include "driver/battle.h"
#include "driver/gallery.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/towers/tower_manager.h"

namespace {

using namespace game;

constexpr size_t kTowersToAPicture = 6;

void StartEmptyField(driver::Gallery& gallery) {
    gallery.StartBattle("Stage_1:0");
    gallery.Wait(1.5f);
    PopUpManager::HideAll();
    MapManager::instance()->SetEnabled(false);
    for (Obstruction* block : MapManager::GetMap()->GetAllObstructions()) {
        block->SetActivate(false);
    }
}

// Two columns of towers at rising levels, each with a few monsters that stand still and do not die.
void BuildRange(const std::vector<UnitType>& types) {
    int slot = 0;
    for (const UnitType type : types) {
        const Vec2 place{slot % 2 == 0 ? -5.0f : 2.0f, 6 - 6 * static_cast<float>(slot / 2)};
        TowerManager::BuildTower(type, place, slot++ % 5);
        for (const Vec2 offset : {Vec2{2.4f, 0.2f}, Vec2{3.3f, -0.6f}, Vec2{3.4f, 0.8f}}) {
            MonsterManager::SummonMonster(UnitType::Mon_Goblin, 1e6f, 0, 0, place + offset);
        }
    }
}

}  // namespace

// Every type at work, at three moments of its attack.
GALLERY(towers) {
    std::vector<std::vector<UnitType>> groups;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Tower)) {
        if (groups.empty() || groups.back().size() == kTowersToAPicture) {
            groups.emplace_back();
        }
        groups.back().push_back(static_cast<UnitType>(row.id()));
    }
    for (const std::vector<UnitType>& types : groups) {
        StartEmptyField(gallery);
        BuildRange(types);
        for (const char moment : {'a', 'b', 'c'}) {
            gallery.Wait(0.22f);
            gallery.Save(fmt::format("towers_{}_{}", ToInt(types.front()), moment));
        }
    }
}
