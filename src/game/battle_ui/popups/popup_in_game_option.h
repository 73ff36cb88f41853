#pragma once

#include <vector>

#include "game/catalogue/unit_type.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Image;
class Label;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

// One unit's share of the damage dealt in this battle.
class UiTowerDPS : public Component {
public:
    void SetUi(std::string_view sprite, float dmg, float ratio, int kill);

    void Load(const Element& element) override;

private:
    Handle<Image> icon;
    Handle<Image> bar;
    Handle<Label> tRatio;
    Handle<Label> tKill;
    Handle<Label> tDmg;
};

// A battle's pause screen: the device's options, the damage shares, and giving up.
class Popup_InGameOption : public UIPopUp {
public:
    // Lists who has dealt damage, and then the hero and the deck's towers that have not. `rows` holds at
    // least one row, from which more are cloned.
    static void ShowDPS(std::vector<Handle<UiTowerDPS>>& rows);

    void Load(const Element& element) override;
    void ShowUI() override;

private:
    void LoadSwitches();
    void UpdateUi();
    void ShowStats();
    void OnBgmChanged();
    void OnSfxChanged();
    void OnClick_Exit();

    Handle<Slider> _bgm;
    Handle<Slider> _sfx;
    Handle<Toggle> _dmgTxt;
    Handle<Toggle> _monHp;  // on hides the bars
    Handle<Toggle> _vibe;
    Handle<Toggle> _low;  // on is the normal quality
    Handle<Toggle> _chat;
    std::vector<Handle<UiTowerDPS>> _listTowerDps;
    // Only testers get these two.
    Handle<Node> oCheat;
    std::vector<Handle<Label>> l_stats;
};

}  // namespace game
