#pragma once

#include "game/transactions/api.h"

#include <functional>

namespace game {

class UIPopUp;

// The upgrade and sale buttons that the house, pet and relic detail popups share.
namespace detail_popup {

// Sends the request that `send` names with a listener that closes the network wait; on success `done` runs,
// on failure the network error shows. `blocked` (the level cap covers the button) does nothing, and when
// `affordable` (asked only for an open button) is false the gold is short instead.
void Upgrade(UIPopUp* popup, bool blocked, const std::function<bool()>& affordable,
             const std::function<void(const ApiListener&)>& send, std::function<void()> done);

// A locked piece is refused with a toast; one from the grade that asks first (`ask`) is sold after a yes.
// The sale shows what it gave back and closes the popup.
void Sell(UIPopUp* popup, bool locked, bool ask, std::function<void(const ApiListener&)> send);

}  // namespace detail_popup
}  // namespace game
