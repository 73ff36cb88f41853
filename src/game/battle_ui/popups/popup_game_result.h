#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/timers.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Label;
}

namespace game {

class GameResult;
class OnOff;
class UiRewardElement;
class UiTowerDPS;
enum class RankType;

// Shows how the battle ended, hands its result to the lobby and posts its record. It is left only for the
// lobby, with the rewards as they are or doubled by an ad.
class Popup_GameResult : public UIPopUp {
public:
    // Once for each battle.
    void SetUi(EndResult endResult);

    void Load(const Element& element) override;
    void ShowUI() override;
    void OnHidden() override;

private:
    struct Posting {
        RankType rankType;
        std::int64_t score;
        std::string json;
    };

    void ShowRewards(const GameResult& result);
    void PostRecord(const GameResult& result);
    void Rank(RankType rankType, std::int64_t score, const std::string& json);
    void OfferRetry(Posting failed);
    void OnClick_Confirm();
    void OnClick_Ads();

    std::vector<Handle<UiRewardElement>> listRewardElements;
    Handle<Node> oNoRewards;
    Handle<OnOff> _winOrLose;
    Handle<Node> oBts;
    std::vector<Handle<UiTowerDPS>> _listTowerDps;
    Handle<Node> oBtn_x1;
    Handle<Node> oBtn_Ads;
    Handle<Label> tDefeatReason;
    std::vector<Posting> unsent;
    Timer autoConfirm;
};

}  // namespace game
