#pragma once

#include <vector>

#include "game/catalogue/shop_types.h"
#include "game/foundation/date_time.h"
#include "game/lobby/game_page/ui_mission_element.h"

namespace game {

class ApiListener;
class UiShopAd;

// An event's mission row; the advertisement row also pays its reward for a video, once a day.
class UiEventMissionElement : public UiMissionElement {
public:
    void SetUi(QuestData::Quest& quest, QuestData::QuestElement questElement) override;
    void SetAD(QuestData::Quest& quest, QuestData::QuestElement questElement, DateTime now,
               std::function<void()> action);

    void Load(const Element& element) override;

private:
    Handle<UiShopAd> uiShopAd;
    Handle<UiRewardElement> uiReward2;
};

// The daily missions of an event. Its template names the quest list, the advertisement row, the video
// and the daily timer of that event.
class EventTap_Mission : public Component {
public:
    void Show(bool shown, DateTime now);
    void UpdateUi(DateTime now);

    void Load(const Element& element) override;
    void OnCreate() override;

private:
    void OnClick_GetAD();
    // Hears a claim: shows what it granted and redraws the list.
    ApiListener Claimed();

    QuestSort sort{};
    QuestType adRow{};
    AdType adType{};
    TimerType timer{};
    Handle<UiEventMissionElement> uiElement_AD;
    Handle<UiEventMissionElement> uiElement;
    std::vector<Handle<UiEventMissionElement>> listElements;
    Handle<Node> oBtnGetAll;
};

}  // namespace game
