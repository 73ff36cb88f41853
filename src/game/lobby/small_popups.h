#pragma once

#include "game/catalogue/player_types.h"
#include "game/foundation/popups/ui_popup.h"

namespace game {

class UiSimple;

// Tells the player which features have just opened.
class Popup_ContentsOpen : public UIPopUp {
public:
    Popup_ContentsOpen* SetUi(const std::vector<TutoType>& types);

    void Load(const Element& element) override;

private:
    std::vector<Handle<UiSimple>> listElements;
};

// A grid of heroes or of towers to pick one from. It hides before it reports the pick.
class Popup_UnitSelect : public UIPopUp {
public:
    using OnPick = std::function<void(UnitType)>;

    void SetHero(const std::vector<UnitType>& units, const Tracked* owner, const OnPick& onClicked);
    void SetTower(const std::vector<UnitType>& units, const Tracked* owner, const OnPick& onClicked);
    // Hides every cell.
    void Init() override;

    void Load(const Element& element) override;

private:
    using Cells = std::vector<Handle<UiSimple>>;

    void Fill(Cells& cells, const std::vector<UnitType>& units, std::string (*iconOf)(UnitType),
              const OnPick& onClicked);

    Cells listElements_hero;
    Cells listElements_tower;
};

}  // namespace game
