#pragma once

#include "game/foundation/ticker_type.h"

namespace game {

// The red dots' reasons, which the rules set and the dots (UiTicker) show. Each change is told by the event
// SetTicker.
class RedDots {
public:
    static void SetTicker(TickerType tickerType, bool b);
    static bool GetTicker(TickerType tickerType);
};

}  // namespace game
