#pragma once

#include <functional>

#include "game/foundation/widgets/ui_reward_element.h"

namespace engine {
class Label;
}

namespace game {

// One reward of a strip paid at score thresholds: what it needs, and its claim.
class UiScoreRewardElement : public UiRewardElement {
public:
    void SetUi(int index, int needScore, bool isGetAble, bool isAlreadyGet,
               std::function<void(UiScoreRewardElement*)> clicked);
    bool IsGetAble() const;
    void OnClick_GetReward();

    void Load(const Element& element) override;

    int idx = 0;
    int parserID = 0;

private:
    Handle<Label> tScore;
    Handle<Node> oNeed;
    Handle<Node> oBtnGet;
    std::function<void(UiScoreRewardElement*)> onClicked;
};

}  // namespace game
