#pragma once

#include "game/lobby/dungeons/dungeon_card.h"

namespace engine {
class InputField;
class Toggle;
}  // namespace engine

namespace game {

// The card of a dungeon with a short ladder of stages, each of which pays a reward at its first clear.
class UiDungeon_Heretic : public DungeonCard {
public:
    using CardAction = std::function<void(const UiDungeon_Heretic&)>;

    static int GetMaxStage(MapType type);

    // Chooses the reached stage, and claims the first-clear reward of the one below if that is still due.
    void SetUi(MapType type, CardAction start);
    // Stays within the stages that are open.
    void SetStage(int s);
    int chosenStage() const { return stage; }

    void OnClick_GameStart();
    void OnClick_Sotang();
    void OnClick_Prev() { SetStage(stage - 1); }
    void OnClick_Next() { SetStage(stage + 1); }
    void OnEndEdit();
    void OnClick_Auto();

    void Load(const Element& element) override;

private:
    bool IsSweepable() const;
    void CheckFirstClear(MapType type, int id, int clearedStages);

    Handle<InputField> _inputField;
    Handle<Label> tReward;
    Handle<Node> oBtnSotang;
    Handle<Node> oBtn_Prev;
    Handle<Node> oBtn_Next;
    Handle<Toggle> oAutoCheck;
    CardAction onClickStart;
    MapType t = MapType::None;
    int stage = 0;            // chosen, from 0
    int max = 0;              // reached
    bool isChecking = false;  // A first-clear claim is on its way.
};

}  // namespace game
