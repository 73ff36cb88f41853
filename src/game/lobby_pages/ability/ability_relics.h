#pragma once

#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "game/catalogue/player_types.h"
#include "game/foundation/prelude.h"

namespace engine {
class Dropdown;
class Label;
class Toggle;
}  // namespace engine

namespace game {

class UiRelicsElement;
class UiSimple;
class UiSimple2;

// The relics menu of the ability page: the owned relics in one list per piece, the four worn ones of the
// chosen preset with the set bonuses they give, a filter by relic type or rune, and selling in bulk.
class Ability_Relics : public Component {
public:
    // What one option of the filter keeps: everything, one relic type, or one rune. Types and runes share
    // numbers, so the kind goes with the number.
    struct Filter {
        enum class Kind { All, Type, Rune };
        Kind kind = Kind::All;
        int value = 0;
    };

    void Show();
    void Hide();
    void UpdateUi();
    void OnClick_Preset(int preset);
    void OnSortChanged();
    void OnClick_Sort();
    void OnClick_Info();
    void OnClick_Discard();

    void Load(const Element& element) override;
    void OnCreate() override;

private:
    void ShowPiece(int piece);
    bool IsKept(const UiRelicsElement& card) const;
    void ShowWorn();
    void ShowSetBonuses();
    void SellAll(int grade);

    Handle<Node> _uiItemElement;
    std::vector<Handle<Node>> l_trParents;
    std::map<int, std::vector<Handle<UiRelicsElement>>> _dictItemElements;
    std::vector<Handle<Toggle>> l_preset;
    Handle<Label> tCount;
    Handle<Node> empty_;  // says why the lists are empty
    std::vector<Handle<UiSimple2>> listSimples;
    std::vector<Handle<UiSimple>> _listAbilityOn;
    Handle<Dropdown> dropdown;
    std::vector<Filter> dictDropdown;
};

}  // namespace game
