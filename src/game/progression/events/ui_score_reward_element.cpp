/*
 * Shows one reward with the score it needs, and hands a press to the callback given to SetUi.
 * IsGetAble reads the state back from the button, so its answer is that of the latest SetUi.
 */
#include "game/progression/events/ui_score_reward_element.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "game/foundation/text_format.h"

namespace game {

REGISTER_COMPONENT(UiScoreRewardElement);

void UiScoreRewardElement::Load(const Element& element) {
    UiRewardElement::Load(element);
    tScore = node()->Find<Label>("tScore");
    oNeed = node()->Find("oNeed");
    oBtnGet = node()->Find("oBtnGet");
    Expose("OnClick_GetReward", &UiScoreRewardElement::OnClick_GetReward);
}

void UiScoreRewardElement::SetUi(int index, int needScore, bool isGetAble, bool isAlreadyGet,
                                 std::function<void(UiScoreRewardElement*)> clicked) {
    idx = index;
    onClicked = std::move(clicked);
    // An unreached reward shows its need, a reached one its button, and a claimed one neither, at
    // half opacity.
    oNeed->SetActive(!isGetAble && !isAlreadyGet);
    oBtnGet->SetActive(isGetAble && !isAlreadyGet);
    SetAlpha(isAlreadyGet ? 0.5f : 1);
    tScore->SetText(Format("{0}", needScore));
}

bool UiScoreRewardElement::IsGetAble() const {
    return oBtnGet->IsActiveSelf();
}

void UiScoreRewardElement::OnClick_GetReward() {
    if (onClicked) {
        onClicked(this);
    }
}

}  // namespace game
