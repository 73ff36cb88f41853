/*
 * Turns a buff card into the icon and the text that the interface shows. The icon comes from the
 * card's tower, else its weapon, else its row in Chart_Buff. Texts pair the row's "Explain" entry
 * with the current values of the BuffManager catalogue, so adjustments made for a battle show up
 * in them.
 */
#include "game/battle/stats/buff_display.h"

#include "game/battle/stats/buff_manager.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/item_display.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/types/hero_20.h"

namespace game {
namespace {

const ChartRow& RowOf(BuffType buffType) {
    return ChartManager::GetRow(Chart::Chart_Buff, buffType);
}

}  // namespace

std::string BuffDisplay::GetBuffElementIcon(const Buff_Select& card) {
    if (const UnitType tower = BuffHelper::GetTowerType(card.buffType); tower != UnitType::None) {
        return TowerDisplay::GetTowerIcon(tower);
    }
    // This must come before IsWeapon, which also accepts this card and would lead to the equipped
    // weapon instead of the one held in `etc`.
    if (card.buffType == BuffType::Hero_20_Weapon_Add) {
        return ItemDisplay::GetItemIcon(ItemType{card.etc});
    }
    return BuffHelper::IsWeapon(card) ? ItemDisplay::GetItemIcon(HeroManager::GetEquipWeapon())
                                      : RowOf(card.buffType).Text("Resource");
}

std::string BuffDisplay::GetBuffExplain(const Buff_Select& card) {
    const std::string& key = RowOf(card.buffType).Text("Explain");
    if (card.buffType == BuffType::Hero_20_Weapon_Add) {
        // The weapon's stats are fractions, so an att of 0.25 reads as 25.
        const Hero_20::Data& weapon = Hero_20::GetData(card.etc2);
        return Lan::Format(key, weapon.att * 100, weapon.aspd * 100);
    }
    // at() throws on a list shorter than three, so a list given to SetValues needs all three
    // entries.
    const std::vector<float>& values = BuffManager::GetData(card.buffType).values();
    return Lan::Format(key, values.at(0), values.at(1), values.at(2));
}

std::string BuffDisplay::GetExplain(const Buff_Select& card) {
    if (!BuffManager::IsNewTowerBuff(card.buffType)) {
        return UiTexts::ConvertDigitToColor(GetBuffExplain(card));
    }
    const std::string tower = TowerDisplay::GetTowerName(BuffHelper::GetTowerType(card.buffType));
    return UiTexts::ConvertDigitToColor(Lan::Format(RowOf(card.buffType).Text("Explain"), tower));
}

std::string BuffDisplay::GetTowerAbilityExplain(UnitType type, int idx) {
    return GetBuffExplain({TowerHelper::GetTowerBuffs(type).at(idx)});
}

}  // namespace game
