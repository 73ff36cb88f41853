#pragma once

#include "game/catalogue/player_types.h"
#include "game/foundation/date_time.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Label;
class Toggle;
}  // namespace engine

namespace game {

class DungeonTap;
class TabView;
class UiTimeFlow;

// Where the player chooses what to play: four tabs of cards under the tickets and sweep charges that they
// cost. It opens on the tab that it was closed on.
class Popup_Dungeon : public UIPopUp {
public:
    static constexpr int kNormalTab = 0;
    static constexpr int kSpecialTab = 1;
    static constexpr int kRankTab = 2;
    static constexpr int kMultiTab = 3;

    void UpdateUi();
    void OnClick_Sort(int tab);
    void OnClick_AddTicket();

    void Load(const Element& element) override;
    void ShowUI() override;
    void ShowTab(int tab) override { OnClick_Sort(tab); }
    void OnRecordSaved() override { UpdateUi(); }

private:
    // The display of a balance that comes back by itself.
    struct Refill {
        Handle<Node> block;
        Handle<Label> tCount;
        Handle<Label> tTimer;
        Handle<UiTimeFlow> timeFlow;
    };

    void ShowBalance(const Refill& refill, int held, int cap);
    void CountDown(const Refill& refill, TimerType clock, int minutes, DateTime now,
                   std::function<void()> resumed);

    Refill ticket_;
    Refill sotang_;
    std::vector<Handle<DungeonTap>> listDungeon;
    Handle<TabView> tabs_;
    int sort = kNormalTab;
};

}  // namespace game
