/*
 * Keeps the list of owned towers: finds records by type, adds pieces to them and spends pieces on
 * levels. Check first drops records whose type the tower chart lacks and then tops the list up
 * from the starters. New records are made in AddTower, which also reports them to the BrandNew
 * record.
 */
#include "game/player/tower_data.h"

#include "game/catalogue/tower_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/player/brand_new.h"
#include "game/player/local_saving.h"

namespace game {

namespace {

int NeedPiece(const TowerData::Tower& tower) {
    return TowerHelper::GetNeedPiece(tower.lv, TowerHelper::GetTowerGrade(tower.t));
}

}  // namespace

bool TowerData::Tower::IsAbleToLvUp() const {
    return lv < TowerHelper::TOWER_MAX_LV && c >= NeedPiece(*this);
}

void TowerData::Tower::LvUp() {
    if (IsAbleToLvUp()) {
        // Pieces are paid before the level rises, because NeedPiece reads the current lv and would
        // otherwise charge for the next level.
        c -= NeedPiece(*this);
        ++lv;
    }
}

void TowerData::Check() {
    std::erase_if(l_t,
                  [](const Tower& tower) { return !ChartManager::IsIDExist(Chart::Chart_Tower, tower.t); });
    const std::vector<UnitType> starters = TowerHelper::First_Towers();
    if (l_t.size() < starters.size()) {
        for (const UnitType type : starters) {
            AddTower(type, 1);
        }
    }
}

// The pointer leads into l_t, so an AddTower that appends a record, or a Check, can leave it
// dangling.
TowerData::Tower* TowerData::GetTower(UnitType unitType) {
    return FindEntry(l_t, &Tower::t, unitType);
}

const TowerData::Tower* TowerData::GetTower(UnitType unitType) const {
    return FindEntry(l_t, &Tower::t, unitType);
}

void TowerData::AddTower(UnitType unitType, int count) {
    if (Tower* owned = GetTower(unitType)) {
        owned->c += count;
        return;
    }
    // A first grant of 5 pieces is stored as level 1 with 4 spare.
    l_t.emplace_back(unitType, count, 1);
    LocalSaving::GetBrandNew().AddTower(unitType);
}

void TowerData::Describe(Fields& f) {
    f("l_t", l_t);
}

void TowerData::Tower::Describe(Fields& f) {
    f("t", t);
    f("c", c);
    f("lv", lv);
}

}  // namespace game
