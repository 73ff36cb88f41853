#pragma once

#include <functional>

#include "game/catalogue/player_types.h"
#include "game/foundation/base_component.h"
#include "game/foundation/date_time.h"

namespace engine {
class Label;
}

namespace game {

class UiTimeFlow;

// The button of a reward for watching an advertisement: the claims left in its period, or, once they are used
// up, the countdown to the next period, during which it ignores taps.
class UiShopAd : public BaseComponent {
public:
    void UpdateAD(TimerType timerType, DateTime now, int max);
    void SetCallBack(const Tracked* owner, std::function<void()> onClickAds);
    bool IsAvailable() const { return available; }
    void OnClick_Ads();

    void Load(const Element& element) override;

private:
    Handle<Label> tAdCount;
    Handle<Label> tAd;
    Handle<UiTimeFlow> _uiFlow;
    bool available = false;
    std::function<void()> onClickAD;
};

}  // namespace game
