#pragma once

#include <functional>
#include <string>

#include "game/player/reward.h"
#include "game/transactions/api.h"

namespace game {

// Opens the dialog that sells an event's tickets for gems: `left` more today, at `cost` each. `buy` asks the
// server for the chosen count; `refresh` redraws the owner's tab after a purchase and when the dialog closes.
// Whether the event is still on is the caller's to check.
void ShowTicketPurchase(const Tracked* owner, const std::string& title, RewardType ticket, int left, int cost,
                        void (*buy)(int, API::Listener), const std::function<void()>& refresh);

}  // namespace game
