#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "game/player/house_data.h"
#include "game/player/item_data.h"
#include "game/player/pet_data.h"
#include "game/player/relics_data.h"

namespace engine {
class Label;
}

namespace game {

class OnOff;

// The extra abilities of a house, item, pet or relic, one row each; the rows beyond them are hidden. Its rows
// are the children named "row", each with a marker "onOff", a text "tAbility" and, for pets and relics, a
// level "tAbLv".
class UiAddAbility : public Component {
public:
    void Load(const Element& element) override;

    void SetUi(const HouseData::House& house);
    void SetUi(const ItemData::Item& item);
    void SetUi(const PetData::Pet& pet);
    void SetUi(const RelicsData::Relics& relics);

    // The texts of the rows on show, for the tests and the gallery.
    std::vector<std::string> ShownTexts() const;

private:
    void ShowRow(size_t row, const std::string& text, const std::string& level);
    void HideRows(size_t from);

    std::vector<Handle<Node>> rows;
    std::vector<Handle<OnOff>> l_onOffs;
    std::vector<Handle<Label>> l_textAbilities;
    std::vector<Handle<Label>> l_tLv;
};

}  // namespace game
