#pragma once

#include <functional>
#include <optional>

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "game/player/house_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

enum class UnitType : int;

// One slot of the camp: the house placed in it, or an empty lot, or a lock until the account level opens it.
// `idx` is the slot's place in the loadout's camp.
class UiHouse : public Component {
public:
    using Action = std::function<void(int idx)>;

    void SetUi(HouseSort slotSort, int slotIdx);
    // No house leaves an empty lot; its marks show only while the tab of the slot's sort is open.
    void SetUi(const std::optional<HouseData::House>& placed, int accountLv, HouseSort current);
    // Equip mode: the set button of an open slot places the house there.
    void ShowSet(bool on, Action onClicked = {});
    void OnClick_Equip();
    void OnClick_House();
    bool IsLock() const;
    Node* GetBtnSet() const { return oSetBtn; }
    HouseSort sort() const { return sort_; }
    int index() const { return idx; }

    void Load(const Element& element) override;

private:
    HouseSort sort_{};
    int idx = 0;
    int needLv = 0;
    Handle<Image> icon;
    Handle<Node> oEmpty;
    Handle<Node> oSetBtn;
    Handle<Node> oLock;
    Handle<Node> tap;
    Handle<Label> tNeedLv;
    Action onClicked;
    std::optional<HouseData::House> house;
};

// The camp above the house lists: the hero among the houses of its slots, its pets, and the scenery.
class UiCampSetting : public Component {
public:
    static UiCampSetting* instance();

    void SetUi(UnitType heroType, HouseSort now, int accountLv);
    // Shows the set buttons of the slots of that sort.
    void SetEquipMode(HouseSort houseSort, const UiHouse::Action& onClicked);
    void OnClick_HouseElement(std::int64_t id);
    void OnClick_Sort();
    void OnClick_Mix();
    void OnClick_Discard();
    const std::vector<Handle<UiHouse>>& Slots() const { return slots_; }

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnShown() override;
    void OnHidden() override;

private:
    void Listen(bool on);
    void SellAll(HouseGrade grade);

    Handle<Node> backgrounds;
    Handle<Image> _heroIcon;
    std::vector<Handle<UiHouse>> l_Structure;
    std::vector<Handle<UiHouse>> l_Consumables;
    std::vector<Handle<UiHouse>> slots_;  // structures first
    std::vector<Handle<Image>> l_pets;
    HouseSort sort{};
};

}  // namespace game
