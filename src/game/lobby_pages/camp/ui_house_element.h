#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "game/player/house_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// One card of the camp's house lists. The merge popup marks the cards that it has picked (`oSelect`) and
// those that cannot join its merge (`oInvalid`); a card template may leave out either mark, and the grade,
// level and lock parts too.
class UiHouseElement : public Component {
public:
    using Action = std::function<void(UiHouseElement*)>;

    virtual void SetUi(const HouseData::House& house, bool isEquip, Action onClickEquip);
    void OnClick_Element();
    void ShowSelect(bool on);
    void ShowInvalid(bool on);
    bool IsInvalid() const;
    bool IsNew() const;
    bool IsEquip() const;
    const HouseData::House& data() const { return _data; }

    void Load(const Element& element) override;

protected:
    HouseData::House _data;

private:
    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tLv;
    Handle<Node> oLock;
    Handle<Node> oSelect;
    Handle<Node> oInvalid;
    Handle<Node> oNew;
    Handle<Node> oEquip;
    Action onClickEquip;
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
