#pragma once

#include "engine/ui/scroll_view.h"
#include "game/foundation/prelude.h"

namespace game {

// The three wave rewards of every normal stage, in one long row.
class UiDungeonReward : public Component, public ListSource {
public:
    struct Data {
        int parserID = 0;  // the map's id
        int idx = 0;
        bool isAbleToGet = false;  // its wave has been reached
        bool isAlreadyGet = false;

        bool IsClaimable() const { return isAbleToGet && !isAlreadyGet; }
    };

    // Also scrolls to the first reward to claim, or else to the next one to reach.
    void UpdateUi();
    // Claims every reward that has been reached, on all stages.
    void OnClick_GetReward(const Data& data);

    int GetNumberOfCells() override { return static_cast<int>(_data.size()); }
    float GetCellViewSize(int index) override;
    Node* GetCellView(int index) override;

    void Load(const Element& element) override;

private:
    int FindFocus() const;

    Handle<RecyclingList> scroller;
    std::vector<Data> _data;
};

}  // namespace game
