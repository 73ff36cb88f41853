#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "game/lobby_pages/merge_list.h"
#include "game/player/house_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// One card of the camp's house lists, with the merge's marks. A card template may leave out the grade, level
// and lock parts.
class UiHouseElement : public MergeCard<UiHouseElement> {
public:
    virtual void SetUi(const HouseData::House& house, bool isEquip, Action onClickEquip);
    const HouseData::House& data() const { return _data; }

    void Load(const Element& element) override;

protected:
    HouseData::House _data;

private:
    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tLv;
    Handle<Node> oLock;
};

// A background's card: it says what the scenery gives, and places or removes it with its own button.
class UiBgElement : public UiHouseElement {
public:
    void SetUi(const HouseData::House& house, bool isEquip, Action onClickEquip) override;
    void OnClick_Equip();

    void Load(const Element& element) override;

private:
    Handle<Label> tExplain;
    Handle<Label> tEquip;
};

}  // namespace game
