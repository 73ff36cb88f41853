#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "game/player/pet_data.h"

namespace engine {
class Label;
}

namespace game {

class UiSimple;
enum class UnitType : int;

// The pet loadout above the pet tab: the hero's three pet slots with the hero levels that open them, the
// pets held against the storage, and the buttons that sort, merge, sell in bulk and buy room.
class UiPetSetting : public Component {
public:
    void SetUi(UnitType heroType, int heroLv);
    void OnClick_PetElement(std::int64_t id);
    void OnClick_Sort();
    void OnClick_Mix();
    void OnClick_Discard();
    void OnClick_Add();

    void Load(const Element& element) override;
    void OnShown() override;
    void OnHidden() override;

private:
    void Listen(bool on);
    void SellAll(PetGrade grade);

    std::vector<Handle<Node>> l_oLocks;
    std::vector<Handle<UiSimple>> l_pets;
    std::vector<Handle<Label>> l_tRequiredLv;
    Handle<Node> oBtnBuy;
    Handle<Label> tPetCount;
};

}  // namespace game
