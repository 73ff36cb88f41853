/*
 * Fills a fixed set of scene rows with one object's abilities. Load gathers the rows into four
 * lists that share an index. Each SetUi overload then turns its object's abilities into text,
 * hands them one by one to ShowRow, and ends with HideRows from the first unused index. That last
 * call clears what a longer object left behind, so the same block can be filled again and again
 * once Load has run.
 */
#include "game/collection/rerolls/ui_add_ability.h"

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/stat_type.h"
#include "game/display/relics_display.h"
#include "game/display/stat_display.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/player/item_rules.h"

namespace game {

REGISTER_COMPONENT(UiAddAbility);

// Rows are taken in child order, which decides where each ability lands. All four lists grow
// together, so one index reaches the parts of the same row.
void UiAddAbility::Load(const Element& /*element*/) {
    for (Node* row : node()->children()) {
        if (row->name() != "row") {
            continue;
        }
        rows.emplace_back(row);
        l_onOffs.emplace_back(row->Find<OnOff>("onOff"));
        l_textAbilities.emplace_back(row->Find<Label>("tAbility"));
        l_tLv.emplace_back(row->Find<Label>("tAbLv"));
    }
}

// An index past the last row is ignored, so an object with more abilities than rows shows only the
// first ones. An empty level hides its label.
void UiAddAbility::ShowRow(size_t row, const std::string& text, const std::string& level) {
    if (row >= rows.size()) {
        return;
    }
    rows[row]->SetActive(true);
    l_onOffs[row]->Set(true);
    l_textAbilities[row]->SetText(text);
    l_textAbilities[row]->node()->SetActive(true);
    l_tLv[row]->SetText(level);
    l_tLv[row]->node()->SetActive(!level.empty());
}

// A slot that the object has not got takes no room: an empty row would read as an ability to come.
void UiAddAbility::HideRows(size_t from) {
    for (size_t row = from; row < rows.size(); ++row) {
        rows[row]->SetActive(false);
        l_onOffs[row]->Set(false);
        l_textAbilities[row]->SetText("");
        l_textAbilities[row]->node()->SetActive(false);
        l_tLv[row]->node()->SetActive(false);
    }
}

void UiAddAbility::SetUi(const HouseData::House& house) {
    for (size_t i = 0; i < house.a.size(); ++i) {
        const HouseData::House::Ab& ability = house.a[i];
        ShowRow(i,
                UiTexts::ConvertDigitToColor2(
                    Lan::Format(Format("Stat_Explain_{0}", ToInt(ability.t)), ability.GetValueSum())),
                "");
    }
    HideRows(house.a.size());
}

void UiAddAbility::SetUi(const ItemData::Item& item) {
    for (size_t i = 0; i < item.l_ab.size(); ++i) {
        const auto [stat, value] = ItemRules::GetItemAbility(item, static_cast<int>(i));
        const std::string key = Format("Stat_Explain_{0}", ToInt(stat));
        std::string text;
        // This stat's text also names a tower, read from the ability's own `i` and passed as the
        // second argument.
        if (stat == StatType::Tower_Distinct_AttPerUp) {
            const auto tower = static_cast<UnitType>(item.l_ab[i].i);
            text = Lan::Format(key, value, TowerDisplay::GetTowerName(tower));
        } else {
            text = Lan::Format(key, value);
        }
        ShowRow(i, UiTexts::ConvertDigitToColor2(text), "");
    }
    HideRows(item.l_ab.size());
}

void UiAddAbility::SetUi(const PetData::Pet& pet) {
    for (size_t i = 0; i < pet.a.size(); ++i) {
        const PetData::Pet::Ab& ability = pet.a[i];
        const std::vector<float> values = ability.GetValueTuple();
        std::string value;
        // A single value is printed as it is. Several are printed as their sum followed by the
        // parts: 3 and 2 give "5 [3 + 2]".
        if (values.size() == 1) {
            value = Format("{0}", values[0]);
        } else {
            std::vector<std::string> parts;
            float sum = 0;
            for (const float part : values) {
                parts.push_back(Format("{0}", part));
                sum += part;
            }
            value = Format("{0:F0} [{1}]", sum, fmt::format("{}", fmt::join(parts, " + ")));
        }
        ShowRow(i, UiTexts::ConvertDigitToColor(StatDisplay::GetStatExplain(ability.t, value)),
                Format("{0}", ability.lv()));
    }
    HideRows(pet.a.size());
}

void UiAddAbility::SetUi(const RelicsData::Relics& relics) {
    // Each pair holds the level first and the text second, the reverse of ShowRow's arguments.
    const auto infos = RelicsDisplay::GetRelicsAbilityInfos(relics);
    for (size_t i = 0; i < infos.size(); ++i) {
        ShowRow(i, infos[i].second, infos[i].first);
    }
    HideRows(infos.size());
}

std::vector<std::string> UiAddAbility::ShownTexts() const {
    std::vector<std::string> texts;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (l_textAbilities[row]->node()->IsActive()) {
            texts.push_back(l_textAbilities[row]->text());
        }
    }
    return texts;
}

}  // namespace game
