#pragma once

#include "game/foundation/date_time.h"
#include "game/lobby/dungeons/dungeon_card.h"

namespace game {

class OnOff;
class UiTimeFlow;

// The card of the gold or the experience dungeon: a long ladder of stages with a few entries a day, of
// which the second costs an ad. A sweep takes an entry too.
class UiDungeon_Reward : public DungeonCard {
public:
    using CardAction = std::function<void(const UiDungeon_Reward&)>;

    static int GetMaxStage(MapType type);

    // The actions are only called while the card is unlocked and has an entry left.
    void SetUi(DateTime now, MapType type, CardAction start, CardAction sweep);
    void UpdateUi();
    void SetStage(int s);

    MapType type() const { return mapType; }
    int chosenStage() const { return stage; }
    // Whether the next entry must be paid with an ad.
    bool IsAds() const { return _isAds; }

    void OnClick_GameStart();
    void OnClick_Sotang();
    void OnClick_Prev() { SetStage(stage - 1); }
    void OnClick_Next() { SetStage(stage + 1); }

    void Load(const Element& element) override;

private:
    void ShowEntries(DateTime now);
    std::string DescribeSweep() const;

    Handle<Label> tStage;
    Handle<Label> tEntrance;
    Handle<Label> tReward;
    Handle<UiTimeFlow> uiTimeFlow;
    Handle<OnOff> _onOffAds;
    Handle<Node> oEnter;
    Handle<Node> oBtnSotang;
    Handle<Node> oPrev;
    Handle<Node> oNext;
    CardAction onClickStart;
    CardAction onClickSotang;
    MapType mapType = MapType::None;
    int stage = 0;  // chosen, from 0
    int max = 0;    // reached
    bool _isAds = false;
    bool _isAbleToStart = false;
};

}  // namespace game
