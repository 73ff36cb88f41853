#pragma once

#include <functional>
#include <vector>

#include "engine/scene/timers.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Label;
}

namespace game {

class ChoicePopup;

// One card of a choice. A tap plays its node "oEf", whose clip ends by calling "AnimationCallBack"; only then
// does the popup act on it.
class ChoiceCard : public Component {
public:
    // Shows the card, which slides in after those before it. `chosen` runs when it has been picked.
    void Deal(size_t position, std::function<void()> chosen);
    void OnClick_Card();

    void Load(const Element& element) override;

protected:
    virtual void PlaySelection();
    void AnimationCallBack();

private:
    Handle<Node> oEf;
    std::function<void()> onClicked;
};

// What the buff choice and the card choice share: a blocker against stray taps, and the countdown after which
// auto-play picks a card. The battle stands still behind them, so all of it runs on unscaled time.
class ChoicePopup : public UIPopUp {
public:
    // Answers false when a card of this offer has been picked already.
    bool OnSelectCard();

    void Load(const Element& element) override;
    void LateTick() override;

protected:
    // Resets what the last showing left, and keeps fingers off for a moment.
    void Open(float blockSeconds);
    // Takes a pick from now on; auto-play chooses among `cards`.
    void BeginOffer(std::vector<Handle<ChoiceCard>> cards);
    bool IsPicked() const { return picked; }
    void Block(bool on);

private:
    void OnClick_AutoPlay();

    Handle<Node> oBlock;
    Handle<Node> oAutoImage;
    Handle<Node> oAutoCheck;
    Handle<Label> tTimer;
    std::vector<Handle<ChoiceCard>> autoCards;
    float second = -1;  // until auto-play picks; not above 0 when stopped
    bool picked = false;
    Timer unblock;
};

}  // namespace game
