#pragma once

#include <functional>
#include <vector>

#include "game/lobby/linked_screens.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class UiRewardElement;
class UiTimeFlow;

// One bracket of placings and what it pays.
class UiRankingRewardElement : public Component {
public:
    // A row of Chart_ContentsReward.
    void SetUi(int rewardID);
    void Hide();

    void Load(const Element& element) override;

private:
    Handle<Label> tRankRange;
    std::vector<Handle<UiRewardElement>> listElements;
};

// Every bracket of one kind of ranked play, with the player's placing and the time left in the season.
class Popup_RankingReward : public UIPopUp {
public:
    void SetUi(RankType rankType, RankTier rankTier, int myRank);
    void UpdateUi();

    void Load(const Element& element) override;

private:
    RankType rankType{};
    RankTier rankTier{};
    int myRank = 0;
    Handle<Label> tMapName;
    Handle<Label> tMyRank;
    Handle<Label> tLeftTime;
    Handle<Label> tExplain;
    Handle<UiTimeFlow> uiTimeFlow;
    std::vector<Handle<UiRankingRewardElement>> listElements;
};

// Last season's placing on one board, the bracket it falls in, and the button that claims it.
class Popup_RankingRewardLobby : public SeasonRewardScreen {
public:
    void SetUi(RankType rankType, RankTier rankTier, int myRank, int rotation) override;
    void OnClick_Get();

    void Load(const Element& element) override;

private:
    Handle<Label> tMapName;
    Handle<Label> tRank;
    Handle<Image> icon;
    Handle<UiRankingRewardElement> listElements;
    std::function<void()> onClicked;
};

}  // namespace game
