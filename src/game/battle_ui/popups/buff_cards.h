#pragma once

#include "game/battle/stats/buff_manager.h"
#include "game/battle_ui/popups/choice_popup.h"

namespace engine {
class Image;
}

namespace game {

class OnOff;

// The per cents that a buff card costs whoever takes it, because of the curses in the hand.
struct BuffTraps {
    int goblinNerf = 0;
    int heroNerf = 0;
    int heroAspdNerf = 0;
};

// One of the three cards of the buff choice.
class UiInGameBuffSelectElement : public ChoiceCard {
public:
    void SetUi(const Buff_Select& offer, BuffTraps traps);

    void Load(const Element& element) override;

private:
    Handle<Node> oSpecial;
    Handle<OnOff> onOff;  // on for an ordinary buff, off for a weapon
    Handle<Image> icon;
    Handle<Image> icon_item;
    Handle<Image> edge;  // the weapon's grade
    Handle<Label> tTower;
    Handle<Label> tExplain;
    Handle<Label> tCount;
    Handle<Node> oGoblinNerf;
    Handle<Label> tGoblinNerf;
    Handle<Image> imgNerf;
};

// The fourth card, which some heroes get: random buffs, face down until it is picked.
class UiInGameRandDoubleBuffSelectElement : public ChoiceCard {
public:
    void SetExplain(const std::vector<Buff_Select>& buffs);

    void Load(const Element& element) override;
    void OnHidden() override { reading.Cancel(); }

private:
    void PlaySelection() override;

    Handle<Node> oRand;
    Handle<Node> oSelected;
    Handle<Label> tRandCnt;
    std::vector<Handle<Label>> l_explains;
    Timer reading;
};

}  // namespace game
