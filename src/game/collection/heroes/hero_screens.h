#pragma once

#include <functional>
#include <vector>

#include "game/battle/stats/stat_manager.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class UiHeroPreview;

// One hero of the selection: its picture, level and pieces, and whether it is owned, selected or ready.
class UiHeroSelectElement : public Component {
public:
    using Clicked = std::function<void(UiHeroSelectElement*)>;

    void Load(const Element& element) override;
    void SetUi(UnitType type, const Tracked* owner, Clicked onClicked);
    void SetUi(const HeroData::Hero* record);
    void OnClick_Element();
    bool IsNew() const;

    UnitType heroType{};

private:
    Handle<Image> icon;
    Handle<Label> tLv;
    Handle<Label> tExp;
    Handle<Image> expGauge;
    Handle<Node> oEquip;
    Handle<Node> oInfo;
    Handle<Node> oLock;
    Handle<Node> oNew;
    Clicked onClicked;
};

// Every hero, owned or not. A tap opens the hero's details.
class Popup_HeroSelect : public UIPopUp {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    void ShowUI() override;
    void UpdateUi();

    const std::vector<Handle<UiHeroSelectElement>>& cells() const { return listElements; }

private:
    void OnClick_HeroElement(UiHeroSelectElement* cell);

    std::vector<Handle<UiHeroSelectElement>> listElements;
};

// An ability of the hero and the level that opens it.
class UiHeroAbilityElement : public Component {
public:
    void Load(const Element& element) override;
    void SetUi(UnitType heroType, int level, int idx);
    bool IsLocked() const;

private:
    Handle<Label> tNeedLv;
    Handle<Label> tExplain;
    Handle<Node> oLock;
};

// One hero: the figure in its loadout, level, pieces and level-up, its abilities, and the way to select it.
class Popup_HeroInfo : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;
    void SetUi(UnitType type);
    void SetUi(const HeroData::Hero* record);

    UnitType shown() const { return heroType; }

private:
    void OnClick_HeroDetail();
    void OnClick_Change();
    void OnClick_Next();
    void OnClick_Prev();
    void OnClick_LvUp();

    Handle<UiHeroPreview> _heroPreview;
    Handle<Label> tName;
    Handle<Label> tLv;
    Handle<Label> tExplain;
    Handle<Label> tExp;
    Handle<Label> tLvAtt;
    Handle<Label> tRarity;
    Handle<Image> expGauge;
    std::vector<Handle<UiHeroAbilityElement>> listAbilityElements;
    Handle<Node> oLvUp;
    Handle<Node> oBtSet;
    Handle<Node> oBtnDetail;
    UnitType heroType{};
};

// Six numbers of a hero beside its figure: from the loadout in the lobby, from the hero itself in a battle.
class Popup_HeroDetailInfo : public UIPopUp {
public:
    struct Numbers {
        float hp = 0;
        float att = 0;
        float aspd = 0;  // attacks a second
        float range = 0;
        float cri = 0;
        float criDmg = 0;
    };

    // What the loadout makes of the hero before any modifier of a battle. The hero must be owned and hold a
    // main weapon.
    static Numbers Compute(UnitType heroType);
    static Numbers Compute(int chartHp, const ItemData::Item& mainWeapon, const StatTable& stats);

    void Load(const Element& element) override;
    // In a battle the card shows the battle's own hero, with what the battle made of it.
    void ShowUI() override;
    void SetUi(UnitType heroType);

private:
    void SetInGame();

    Handle<UiHeroPreview> _heroPreview;
    Handle<Label> tName;
    Handle<Label> tHp;
    Handle<Label> tRange;
    Handle<Label> tAtt;
    Handle<Label> tAspd;
    Handle<Label> tCri;
    Handle<Label> tCriDmg;
};

}  // namespace game
