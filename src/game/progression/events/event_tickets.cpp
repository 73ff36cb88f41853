/*
 * Fills the ticket purchase dialog, checks the gems once a count is chosen, and leaves the
 * purchase itself to the event's own API call.
 */
#include "game/progression/events/event_tickets.h"

#include <algorithm>
#include <cstdint>

#include "game/collection/shop/popup_reward_buy.h"
#include "game/display/reward_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/player/cost_data.h"

namespace game {

void ShowTicketPurchase(const Tracked* owner, const std::string& title, RewardType ticket, int left, int cost,
                        void (*buy)(int, API::Listener), const std::function<void()>& refresh) {
    auto* dialog = PopUpManager::Show<Popup_RewardBuy>();
    dialog->SetUi(title, Lan::Format("Str_TodayLeftCnt", left), RewardDisplay::GetRewardIcon(ticket));
    // A negative remainder is offered as 0. The lambda keeps copies of what it needs, since it
    // runs after this function has returned.
    dialog->SetUi(std::max(left, 0), cost, 1, RewardType::Dia, [owner, cost, buy, refresh](int count) {
        // Multiplied in 64 bits, because a cost of 300 times 10,000,000 is 3,000,000,000, too much
        // for a 32-bit int.
        if (!CostData::info().IsCost(RewardType::Dia, std::int64_t{cost} * count)) {
            ShopPopups::NoCost();
            return;
        }
        buy(count, ShopPopups::WaitForRewards(owner, refresh));
    });
    dialog->AddCallBack(owner, refresh);
}

}  // namespace game
