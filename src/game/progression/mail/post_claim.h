#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/catalogue/shop_types.h"
#include "game/foundation/prelude.h"
#include "game/player/reward.h"
#include "services/backend/replies.h"

namespace game {

class Fields;

// What claimed mails hold, once their items are read: rewards granted together, and shop packages granted
// one by one through the shop.
//
// Anybody signed in can mail anything to anyone, so an item is checked before it counts: one whose code is
// no number, names neither a shop row nor a kind of reward, or whose count is not positive, is left out
// (and logged) and the rest still count.
struct PostClaim {
    std::vector<Reward> rewards;
    std::vector<ShopID> packages;

    // The reward that an item code stands for, as its row shows it.
    static Reward GetPostRewardByItemCode(int code, int count);
    // Empty unless the whole text is a decimal number.
    static std::optional<int> ParseCode(const std::string& text);
    static PostClaim FromItems(const std::vector<services::MailItem>& items);

    bool empty() const { return rewards.empty() && packages.empty(); }
    void Describe(Fields& f);
};

// Mail is taken from the inbox before what it held is granted. What the inbox has given up and the record
// has not yet received is kept on this device, for the signed-in account, until the grant is saved; it is
// granted again whenever the inbox or the lobby opens.
class PendingPost {
public:
    static PostClaim Get();
    static void Add(const PostClaim& claim);
    static void Set(const PostClaim& claim);

    // Grants what is pending, showing what was granted. A failed grant offers to try again; declined, it
    // waits for the next time. `done` hears whether everything pending is now granted, unless `owner` goes.
    static void Grant(const Tracked* owner, std::function<void(bool)> done = {});
};

}  // namespace game
