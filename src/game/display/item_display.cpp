/*
 * Maps item types, sorts and grades to texts, colours and sprite names. Type data comes from
 * Chart_Item, while a grade's name and colour come from a fixed table reached through LookOf.
 * Pets, houses and relics use the same table through GradeDisplay, so a change to it shows on them
 * as well.
 */
#include "game/display/item_display.h"

#include "game/catalogue/item_helper.h"
#include "game/display/stat_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/text_format.h"

namespace game {
namespace {

// Both views point at string literals, which live as long as the program.
struct GradeLook {
    std::string_view nameKey;
    std::string_view color;
};

// Indexed by the grade's number, so the rows must stay in enum order and a new grade needs its row
// here.
constexpr std::array<GradeLook, 8> kGrades{{
    {"ItemGrade_Normal", "#665D58"},
    {"ItemGrade_Rare", "#748766"},
    {"ItemGrade_Unique", "#567BA1"},
    {"ItemGrade_Elite", "#C37350"},
    {"ItemGrade_Mystery", "#00F5C2"},
    {"ItemGrade_Epic", "#FFBEFF"},
    {"ItemGrade_Legend", "#FE686F"},
    {"ItemGrade_God", "#F4ECDf"},
}};

const GradeLook* LookOf(ItemGrade grade) {
    // IsNamed is the one check before indexing; null tells the callers that there is no such
    // grade.
    return IsNamed(grade) ? &kGrades[ToInt(grade)] : nullptr;
}

const ChartRow& RowOf(ItemType type) {
    return ChartManager::GetRow(Chart::Chart_Item, type);
}

}  // namespace

std::string ItemDisplay::GetItemIcon(ItemType type) {
    return type == ItemType::None ? std::string() : RowOf(type).Text("Resource");
}

std::string ItemDisplay::GetItemGradeSprite(ItemGrade grade) {
    // Sprites count from 1 where grades count from 0: grade 0 gives Grade_01 and grade 7 gives
    // Grade_08.
    return Format("Grade_0{0}", ToInt(grade) + 1);
}

std::string ItemDisplay::GetName(ItemType type) {
    return Lan::Get(RowOf(type).Text("Name"));
}

std::string ItemDisplay::GetName(ItemType type, ItemGrade grade) {
    return Colored("[" + GetItemGradeName(grade) + "]", GetItemGradeColorString(grade)) + " " + GetName(type);
}

std::string ItemDisplay::GetItemExplain(ItemType type) {
    const std::string& key = RowOf(type).Text("Explain");
    // An empty key is not looked up; the text then begins with the first stat.
    std::string text = key.empty() ? std::string() : Lan::Format(key);
    for (const auto& [stat, values] : ItemHelper::GetItemExtraStats(type)) {
        // The blank line goes in only when something stands before it, so the text never opens
        // with one.
        text += (text.empty() ? "" : "\n\n") + StatDisplay::GetStatExplain(stat, values);
    }
    return UiTexts::ConvertDigitToColor(text);
}

std::string ItemDisplay::GetItemRangeName(RangeType rangeType) {
    return Lan::Get(rangeType == RangeType::Melee ? "Str_Melee" : "Str_Range");
}

std::string ItemDisplay::GetItemSortName(ItemSort sort) {
    switch (sort) {
    case ItemSort::MainWeapon:
        return Lan::Get("Str_MainWeapon");
    case ItemSort::SubWeapon:
        return Lan::Get("Str_SubWeapon");
    case ItemSort::Helmet:
        return Lan::Get("Str_Helmet");
    default:
        return Lan::Get("Str_Etc");
    }
}

std::string ItemDisplay::GetItemGradeName(ItemGrade grade) {
    const GradeLook* look = LookOf(grade);
    return look ? Lan::Get(look->nameKey) : std::string();
}

std::string ItemDisplay::GetItemGradeColorString(ItemGrade grade) {
    const GradeLook* look = LookOf(grade);
    return look ? std::string(look->color) : std::string();
}

Color ItemDisplay::GetGradeColor(ItemGrade grade) {
    return Color::Parse(GetItemGradeColorString(grade)).value_or(Color::White());
}

}  // namespace game
