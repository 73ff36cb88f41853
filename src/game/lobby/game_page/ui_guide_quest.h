#pragma once

#include "engine/scene/component.h"
#include "game/catalogue/player_types.h"
#include "game/foundation/date_time.h"
#include "game/foundation/prelude.h"

namespace game {

class UiMissionElement;

// The strip on the game page with the current mission of the chain that guides a new player.
class UiGuideQuest : public Component {
public:
    static constexpr QuestSort qSort = QuestSort::GuideMission;

    // For screens whose actions save nothing by themselves, and are reported only when the guide asks.
    static bool IsGuideQuestNow(MissionType missionType);
    static void AchieveSilent(MissionType missionType, DateTime serverTime, int count);

    void UpdateUi();

    void Load(const Element& element) override;

private:
    void OnClicked(const UiMissionElement* row);

    Handle<UiMissionElement> _uiMissionElement;
};

}  // namespace game
