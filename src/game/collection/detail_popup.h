#pragma once

#include "game/foundation/popups/ui_popup.h"
#include "game/transactions/api.h"

#include <functional>

namespace engine {
class Label;
}  // namespace engine

namespace game {

// The upgrade and sale buttons that the house, pet and relic detail popups share.
namespace detail_popup {

// The buttons under the details: upgrade by one and by three, sell, and put on or take off.
struct Buttons {
    void Load(Node& popup);
    // Prices, the covers over the upgrades that would pass `max`, and which of the two equip buttons shows.
    void Show(int level, int max, int upOneGold, int upThreeGold, int sellGold, bool worn);

    Handle<Label> tUpgrade_1_Count;
    Handle<Label> tUpgrade_1_Gold;
    Handle<Label> tUpgrade_3_Count;
    Handle<Label> tUpgrade_3_Gold;
    Handle<Label> tSell;
    Handle<Node> oUpgrade_x1_lock;
    Handle<Node> oUpgrade_xn_lock;
    Handle<Node> oBtnEquip;
    Handle<Node> oBtnUnEquip;
};

// Sends the request that `send` names with a listener that closes the network wait; on success `done` runs,
// on failure the network error shows. An `up` whose button the level cap covers does nothing, and when
// `affordable` (asked only for an open button) is false the gold is short instead.
void Upgrade(UIPopUp* popup, const Buttons& buttons, int up, const std::function<bool()>& affordable,
             const std::function<void(const ApiListener&)>& send, std::function<void()> done);

// A locked piece is refused with a toast; one from the grade that asks first (`ask`) is sold after a yes.
// The sale shows what it gave back and closes the popup.
void Sell(UIPopUp* popup, bool locked, bool ask, std::function<void(const ApiListener&)> send);

}  // namespace detail_popup
}  // namespace game
