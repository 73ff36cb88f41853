#pragma once

#include <deque>
#include <optional>
#include <string>

#include "game/battle_ui/popups/buff_cards.h"

namespace engine {
class Widget;
}

namespace game {

class GameManager;

// The choice of one buff out of three. It deals the picks that the player is owed one after another, and
// closes when none is left.
class Popup_BuffSelect : public ChoicePopup {
public:
    using Offer = std::vector<Buff_Select>;

    // Owes `cnt` more picks, the first of them from `buffs` if given. They wait behind an offer that is open.
    void AddBuff(int cnt, std::optional<Offer> buffs = std::nullopt);
    // These three dress the first pick of the last AddBuff.
    void ShowSkip(bool show);
    void SetTitle(const std::string& text);
    void SetExtra(const std::string& text);

    void Load(const Element& element) override;
    void ShowUI() override;
    void OnAnimFinished() override;
    void OnHidden() override { open.reset(); }

private:
    struct Pick {
        std::optional<Offer> offer;  // random without one
        std::optional<std::string> title;
        std::string extra;
        bool skippable = false;
        bool newest = false;  // the first of the last AddBuff
    };

    // The rerolls that a battle allows.
    static int RESET_CNT();

    // Deals the next pick, or closes.
    void CheckLefT();
    void SetBuff(const Offer& list);
    void SetExtraBuff(const Offer& list);
    void ShowCaptions();
    void EditNewest(const std::function<void(Pick&)>& edit);
    void OnClickCard(const Offer& buffs, BuffTraps traps);
    void OnClick_Reset();
    void Peek(bool atField);

    Handle<Label> tTitle;
    Handle<Label> tExtra;
    Handle<Node> oReroll;
    Handle<Label> tRerollCnt;
    Handle<Node> oSkip;
    Handle<Widget> canvasGroup;
    std::vector<Handle<UiInGameBuffSelectElement>> listElements;
    Handle<UiInGameRandDoubleBuffSelectElement> randDoubleBuffSelectElement;

    std::optional<Pick> open;  // on the screen
    std::deque<Pick> owed;
    Handle<GameManager> battle;  // in which they were earned
    int seldom = 0;              // openings so far
    Tween fade;
};

}  // namespace game
