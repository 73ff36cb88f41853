#pragma once

#include "engine/scene/node.h"
#include "game/foundation/date_time.h"
#include "game/foundation/prelude.h"

namespace engine {
class Label;
}

namespace game {

class Reward;
class UiRewardElement;
class UiTimeFlow;

// One day of an attendance calendar.
class UiDailyRewardElement : public Component {
public:
    // Days count from 0.
    void SetUi(const Reward& reward, int day);
    // Marks the day as attended.
    void SetUi(bool complete);
    // Marks the day as the one that the button would pay.
    void SetDue(bool due);

    void Load(const Element& element) override;

private:
    Handle<Label> tDay;
    Handle<UiRewardElement> uiReward;
    Handle<Node> oDue;
};

// One attendance calendar, named by the attribute `sort`: a week of rewards, one to be claimed each day.
class UiAttendTap : public Component {
public:
    void UpdateUi(DateTime serverTime);
    void OnClick_Attend();

    void Load(const Element& element) override;
    void OnCreate() override;

private:
    int sort = 0;
    std::vector<Handle<UiDailyRewardElement>> listElements;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> uiTimeFlow;
    Handle<Node> oAlreadyGet;
};

}  // namespace game
