#pragma once

#include <functional>
#include <vector>

#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// One season ability: its picture and the level learned.
class UiSeasonAbilityElement : public Component {
public:
    void SetUi(int row, int lv, const Tracked* owner, std::function<void()> onClick);
    void OnClick_Element();
    void ShowEf();
    int Id() const { return id; }

    void Load(const Element& element) override;

private:
    Handle<Image> icon;
    Handle<Label> tLv;
    Handle<Node> oEf;
    Handle<const Tracked> clickOwner_;
    std::function<void()> onClicked;
    int id = 0;  // row of Chart_SeasonGrowth
};

// Season growth: gold nuggets raise the growth level, each level gives a point, and each point learns a
// random season ability for gold. Once a month the abilities may be reset for their gold.
class Popup_SeasonAbility : public UIPopUp {
public:
    static constexpr std::string_view kTipSeen = "Str_SeasonGrowthTip";

    void UpdateUi();
    void OnClick_Learn(bool all);
    void OnClick_LvUp();
    void OnClick_Reset();
    void OnClick_Info();
    void OnClick_ItemList();
    void OnClick_UiElement(int row);

    void Load(const Element& element) override;
    void ShowUI() override;

private:
    void RequestLearn(bool all);

    Handle<Label> tLv;
    Handle<Label> tExp;
    Handle<Image> bar;
    Handle<Label> tSeasonPoint;
    Handle<Node> oLvUp;
    Handle<Node> oBtnReset;
    Handle<Label> tNeedPoint;
    Handle<Label> tNeedGold;
    std::vector<Handle<UiSeasonAbilityElement>> listElements;
};

// What one season ability gives at the level learned, or at its first level while it is not.
class Popup_SeasonAbilityInfo : public UIPopUp {
public:
    void SetUi(int row, int lv);

    void Load(const Element& element) override;

private:
    Handle<Image> icon;
    Handle<Label> tLv;
    Handle<Label> tExplain;
};

}  // namespace game
