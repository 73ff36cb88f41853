#pragma once

#include <functional>
#include <optional>
#include <variant>

#include "game/catalogue/reward_type.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/player/item_data.h"
#include "game/player/pet_data.h"
#include "game/player/relics_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class UiAddAbility;

// What a cube rerolls: the player's item of a type, or a pet or relic by id.
struct RerollTarget {
    enum class Kind { Item, Pet, Relics };

    Kind kind = Kind::Item;
    ItemType itemType{};
    std::int64_t id = 0;

    RewardType SelectCube() const;
    RewardType RandomCube() const;
    // The device-wide flag set once the random cube's warning has been seen.
    std::string_view WarningKey() const;
    // Its abilities as the record holds them; false when the record no longer has it.
    bool ShowAbilities(UiAddAbility& block) const;
    std::string Icon() const;
    std::string Frame() const;
};

// The random cube: it rerolls at once and for good. On the first draw on a device it warns first. The
// popup that shows the abilities is filled again after each draw.
class AbilityRerolls {
public:
    static void DrawRandomItem(ItemType type);
    static void DrawRandomPet(std::int64_t id);
    static void DrawRandomRelics(std::int64_t id);
    static void DrawRandom(const RerollTarget& target);

private:
    static void Send(const RerollTarget& target);
};

// The select cube: the cube is spent, the abilities are drawn again on a copy, and the copy is kept only
// when the player says so. Popup_AbilitySelect, Popup_PetAbilitySelect and Popup_RelicsAbilitySelect.
class Popup_AbilitySelect : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;

    void SetItem(ItemType type);
    void SetPet(const PetData::Pet& pet);
    void SetRelics(const RelicsData::Relics& relics);

    bool IsComparing() const;

private:
    void Set(const RerollTarget& target);
    void ShowCount();
    void OnClick_Draw();
    void OnClick_New();
    void OnClick_Previous();
    void Keep();

    Handle<UiAddAbility> prev;
    Handle<UiAddAbility> next;
    Handle<Node> oPhase2;
    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tCount;
    // Set after each showing; an opener that sets none leaves nothing to draw for.
    std::optional<RerollTarget> target_;
    // The drawn copy, until it is kept or dropped.
    std::variant<std::monostate, ItemData::Item, PetData::Pet, RelicsData::Relics> drawn_;
};

// The random cube's popup: the abilities and the cubes held, and a draw button whose action the opening
// screen gives. Popup_AbilityChange, Popup_PetAbilityChange and Popup_RelicsAbilityChange.
class Popup_AbilityChange : public UIPopUp {
public:
    using Draw = std::function<void()>;

    void Load(const Element& element) override;
    void ShowUI() override;

    void SetItem(ItemType type, Draw draw);
    void SetPet(const PetData::Pet& pet, Draw draw);
    void SetRelics(const RelicsData::Relics& relics, Draw draw);
    // Fills it again from the record, with the same draw.
    void Refresh();

private:
    void Set(const RerollTarget& target, Draw draw);
    void OnClick_Draw();

    Handle<UiAddAbility> prev;
    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tCount;
    std::optional<RerollTarget> target_;
    Draw onClicked;
};

}  // namespace game
