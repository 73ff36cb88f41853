/*
 * Shows which tutorial maps are won and starts the next one. UpdateUi derives the marks, the next
 * map and the finished state from the player's progress, and OnClick_Start relies on what it left
 * in _nextStage and oClear.
 */
#include "game/lobby/stages/ui_dungeon_tuto.h"

#include "engine/scene/node.h"
#include "game/catalogue/map_helper.h"
#include "game/lobby/lobby.h"
#include "game/player/map_rules.h"
#include "game/player/quest_data.h"

namespace game {

REGISTER_COMPONENT(UiDungeon_Tuto);

void UiDungeon_Tuto::Load(const Element& element) {
    for (const Node* lesson : node()->Find("lessons")->children()) {
        l_complete.emplace_back(lesson->Find("complete"));
    }
    oClear = node()->Find("oClear");
    Expose("OnClick_Start", &UiDungeon_Tuto::OnClick_Start);
}

void UiDungeon_Tuto::UpdateUi() {
    const QuestData::Map* progress = QuestData::info().GetMap(MapType::Tuto);
    const std::vector<int> ids = MapHelper::GetMapIds(MapType::Tuto);
    _nextStage = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const bool isWon = progress && progress->GetClearCount(ids[i]) > 0;
        // The scene needs a lesson for each tutorial map, because at() throws when there are
        // fewer.
        l_complete.at(i)->SetActive(isWon);
        if (isWon) {
            // The last won map decides: with maps 0 and 1 won this ends at 2.
            _nextStage = static_cast<int>(i) + 1;
        }
    }
    oClear->SetActive(MapRules::IsTutoMapFinished());
    node()->SetActive(!oClear->IsActiveSelf());
}

void UiDungeon_Tuto::OnClick_Start() {
    // Once the last map is won, _nextStage is one past the end and names no map, so a finished
    // tutorial must not start anything.
    if (!oClear->IsActiveSelf()) {
        Lobby::StartGame(MapHelper::GetMapID(MapType::Tuto, _nextStage), _nextStage);
    }
}

}  // namespace game
