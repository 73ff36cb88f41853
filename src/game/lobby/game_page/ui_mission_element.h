#pragma once

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "game/lobby/shell/page_type.h"
#include "game/player/quest_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class UiRewardElement;

// The row of every quest list: what to do, how far along it is, its reward, and a button to claim it or to go
// where it is done. A template may leave out "gauge", "oComplete", "oBtnGet" and "oBtnMove". The row only
// reports taps; its list makes the claim.
class UiMissionElement : public Component {
public:
    using OnClaim = std::function<void(UiMissionElement* row)>;
    using OnMove = std::function<void(PageType page, int sort)>;

    virtual void SetUi(QuestData::Quest& quest, QuestData::QuestElement questElement);
    virtual void SetCallBack(const Tracked* owner, OnClaim claim, OnMove move);
    // The move of a row in a popup: every popup closes, and the page where the quest is done opens.
    static void CloseAllAndGo(PageType page, int sort);
    void OnClick_GetReward();
    void OnClick_Move();
    bool IsGetAble() const { return isGetAble_; }
    bool IsComplete() const { return isComplete_; }

    void Load(const Element& element) override;

    QuestSort questSort{};
    QuestType questType{};

private:
    Handle<Label> tExplain;
    Handle<Label> tExp;
    Handle<Image> gauge;
    Handle<UiRewardElement> uiReward;
    Handle<Node> oComplete;
    Handle<Node> oBtnGet;
    Handle<Node> oBtnMove;
    Signal<UiMissionElement*> onClicked;
    Signal<PageType, int> onMove;
    bool isGetAble_ = false;
    bool isComplete_ = false;
};

}  // namespace game
