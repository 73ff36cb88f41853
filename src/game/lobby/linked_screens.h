#pragma once

#include "game/catalogue/player_types.h"
#include "game/foundation/popups/collection_screens.h"
#include "game/foundation/popups/popup_manager.h"

// What the lobby asks of the popups of other features. Those derive from these, so the lobby need not know
// the screens.
namespace game {

// Popup_ItemList: what a map, or another source of items, can drop.
class DropListScreen : public BoxContentsScreen {
public:
    using BoxContentsScreen::SetUi;
    virtual void SetMapID(int mapID) = 0;
    virtual void SetUi(ItemAcquisition acquisition) = 0;
};

// Popup_HeroPass.
class HeroPassScreen : public UIPopUp {
public:
    virtual void OnClick_Hero(UnitType heroType) = 0;
};

// Popup_Ranking.
class RankingScreen : public UIPopUp {
public:
    virtual void ShowRank(RankType rankType) = 0;
};

// Popup_RankingRewardLobby: last season's placing, with its reward to claim.
class SeasonRewardScreen : public UIPopUp {
public:
    virtual void SetUi(RankType rankType, RankTier tier, int rank, int rotation) = 0;
};

// Shows the popup. If this version of the game does not have it, it says so and returns null.
UIPopUp* OpenPopup(PopUpState state);

template <class Screen>
Screen* OpenPopup(PopUpState state) {
    const UIPopUp* popup = OpenPopup(state);
    return popup ? popup->node()->Get<Screen>() : nullptr;
}

}  // namespace game
