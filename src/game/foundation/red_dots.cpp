/*
 * Keeps an on or off flag per ticker type for the whole process, and announces each setting, even
 * of an unchanged value.
 */
#include "game/foundation/red_dots.h"

#include "game/foundation/event_manager.h"

#include <map>

namespace game {
namespace {

std::map<TickerType, bool> _dictTicker;

}  // namespace

void RedDots::SetTicker(TickerType tickerType, bool b) {
    _dictTicker[tickerType] = b;
    EventManager::Invoke_Event<UEventType::SetTicker>(tickerType, b);
}

bool RedDots::GetTicker(TickerType tickerType) {
    const auto found = _dictTicker.find(tickerType);
    // A type that was never set reads as false and gets no entry.
    return found != _dictTicker.end() && found->second;
}

}  // namespace game
