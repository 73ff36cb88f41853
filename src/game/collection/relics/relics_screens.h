#pragma once

#include <functional>
#include "game/collection/detail_popup.h"

#include "game/foundation/popups/ui_popup.h"
#include "game/player/relics_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class OnOff;
class UiRewardElement;
class UiSimple2;

// One relic in the lists of the relics tab: its picture and the marks new, locked and worn. A tap opens its
// details.
class UiRelicsElement : public Component {
public:
    void SetUi(const RelicsData::Relics& shown);
    void SetUi(bool isNew, bool isLock, bool isEquip);
    void OnClick_Element();
    bool IsNew() const;
    bool IsLock() const;
    const RelicsData::Relics& GetRelics() const { return relics; }

    void Load(const Element& element) override;

private:
    Handle<UiRewardElement> uiRewardElement;
    Handle<Node> oNew;
    Handle<Node> oLock;
    Handle<Node> oEquip;
    RelicsData::Relics relics;
};

// One of a relic's abilities: its level and what it does.
class UiRelicsAbilityInfo : public Component {
public:
    void SetUi(const RelicsData::Relics& relics, int idx);

    void Load(const Element& element) override;

private:
    Handle<Label> tExplain;
    Handle<Label> tLv;
};

// The details of one owned relic, and what can be done with it: wear or take off, lock, upgrade by one or
// three levels, sell, and reroll its abilities with a cube. It re-reads the relic by id after each change.
class Popup_RelicsInfo : public UIPopUp {
public:
    void SetUi(const RelicsData::Relics& shown);
    void UpdateUi();
    void OnClick_Upgrade(int up);
    void OnClick_Sell();
    void OnClick_Equip();
    void OnClick_UnEquip();
    void OnClick_Lock();
    void OnClick_Reroll_9();
    void OnClick_Reroll_10();

    void Load(const Element& element) override;

private:
    // The relic as the record holds it now; the last one shown when it is gone.
    RelicsData::Relics ReRead() const;
    void DrawAbilities();

    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tName;
    Handle<Label> tRare;
    Handle<Image> imgRelics;
    Handle<Label> tExplainSet;
    Handle<Label> tExplainSet_2;
    Handle<Label> tExplainSet_4;
    Handle<Image> imgLock;
    Handle<OnOff> oLock;
    std::vector<Handle<UiRelicsAbilityInfo>> uiRelicsAbilityInfos;
    detail_popup::Buttons buttons;
    Handle<Node> oBtnReroll_9;
    Handle<Node> oBtnReroll_10;
    RelicsData::Relics relics;
    std::int64_t relicsID = 0;
};

// Every relic set and every rune, with what two and four of them give. Filled once.
class Popup_RuneExplan : public UIPopUp {
public:
    void Load(const Element& element) override;
    void Init() override;

private:
    Handle<UiSimple2> uiSimple2;
};

// A picture and one text: the bonus of one set.
class Popup_Simple : public UIPopUp {
public:
    void SetUi(std::string_view sprite, const std::string& explain);

    void Load(const Element& element) override;

private:
    Handle<Image> icon;
    Handle<Label> text;
};

}  // namespace game
