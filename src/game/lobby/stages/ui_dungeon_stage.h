#pragma once

#include "engine/ui/scroll_view.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/prelude.h"

namespace game {

class UiDungeonReward;

// The normal stages as a row of cards, one in view at a time, above the list of their wave rewards.
class UiDungeon_Stage_1 : public Component, public ListSource {
public:
    struct Data {
        MapType mapType = MapType::Stage_1;
        int parserID = 0;  // the map's id
        int stage = 0;     // its place in the list
        bool clear = false;
        bool ableToPlay = false;
        bool ableToSotang = false;
    };

    void UpdateUi();
    // Shows the next stage to beat, or the old one that the player has just played again.
    void GoToLatest();

    // None of these does anything until the tutorial is over.
    void OnClick_Start(const Data& data);
    void OnClick_Sotang(const Data& data);
    void OnClick_Prev();
    void OnClick_Next();
    void OnEndEdit(int stage);

    int GetNumberOfCells() override { return static_cast<int>(_data.size()); }
    float GetCellViewSize(int index) override;
    Node* GetCellView(int index) override;

    void Load(const Element& element) override;
    void OnShown() override { GoToLatest(); }

private:
    bool IsLocked() const;
    void ScrollTo(int index, float seconds);
    int CellInView() const;

    Handle<Node> oLock;
    Handle<UiDungeonReward> _uiDungeonReward;
    Handle<RecyclingList> scroller;
    std::vector<Data> _data;
};

}  // namespace game
