/*
 * Builds the title, the explanation and the face colour of a shop card. The texts come from the
 * card's row in Chart_InShop, but for a Tower card etc is read as a UnitType, and the tower
 * supplies its name and grade. Nothing is kept between calls.
 */
#include "game/battle_ui/hand/card_face.h"

#include "engine/scene/templates.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"

namespace game {

std::string InGameShopHelper::GetCardName(ShopGoodsType type) {
    return Lan::Get(ChartManager::GetData(Chart::Chart_InShop, type, "Name"));
}

std::string InGameShopHelper::GetCardExplain(const StructShopCard& card) {
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_InShop, card.type);
    if (card.type == ShopGoodsType::Tower) {
        return Lan::Format(row.Text("Explain"), TowerDisplay::GetTowerName(static_cast<UnitType>(card.etc)));
    }
    return Lan::Format(row.Text("Explain"), row.Float("Value_1"), row.Float("Value_2"), row.Float("Value_3"),
                       row.Float("Value_4"));
}

std::string InGameShopHelper::GetTitle(const StructShopCard& card) {
    return card.type == ShopGoodsType::Tower ? TowerDisplay::GetTowerName(static_cast<UnitType>(card.etc))
                                             : GetCardName(card.type);
}

std::string InGameShopHelper::GetColoredExplain(const StructShopCard& card, std::string_view curseColor) {
    std::string text = UiTexts::ConvertDigitToColor(GetCardExplain(card));
    if (InGameShop::IsNotSort(card.type, ShopGoodsSort::Nerf)) {
        return text;
    }
    // For "A\nB 5" the break is at 1 and rest is 2, so "A\n" stays as it is and "B 5" takes the
    // curse colour. Without a break rest is 0 and the whole text takes it.
    const size_t lineBreak = text.find('\n');
    const size_t rest = lineBreak == std::string::npos ? 0 : lineBreak + 1;
    return text.substr(0, rest) + Colored(text.substr(rest), curseColor);
}

Color InGameShopHelper::GetCardColor(const StructShopCard& card) {
    if (card.type == ShopGoodsType::Tower) {
        const TowerGrade grade = TowerHelper::GetTowerGrade(static_cast<UnitType>(card.etc));
        // The key is made from the grade's number, so grade 2 looks up "card_2".
        return Templates::ThemeColour(Format("card_{0}", static_cast<int>(grade)));
    }
    const bool curse = InGameShop::IsSort(card.type, ShopGoodsSort::Nerf);
    return Templates::ThemeColour(curse ? "card_curse" : "card_action");
}

}  // namespace game
