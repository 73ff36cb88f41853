/*
 * Turns the items of claimed mail into rewards and packages, and keeps them on the device until
 * they are granted. PostClaim::FromItems sorts the items, PendingPost::Add appends the result to
 * the stored list, and Grant works from that list: packages first, one per round, then the loose
 * rewards in a single request. Grant takes entries out of storage only after they were granted, so
 * a failure leaves them for a later call. A static flag lets one grant run at a time, and every
 * path that starts one has to release it.
 */
#include "game/progression/mail/post_claim.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/fields.h"
#include "game/player/reward_tables.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// The key ends in the user's id, so accounts sharing a device keep separate lists, and a change of
// account changes which list Get and Set reach.
std::string PendingKey() {
    return "post_pending_" + ServerManager::UserUniqueID();
}

// A shop row counts as priced when its USD column holds a value. Other shop rows are treated as
// ordinary rewards by FromItems.
bool IsPricedPackage(int code) {
    return ChartManager::IsIDExist(Chart::Chart_Shop, code) &&
           ChartManager::IsValue(Chart::Chart_Shop, code, "USD");
}

}  // namespace

void PostClaim::Describe(Fields& f) {
    // These names go into the stored JSON; renaming one would leave lists already saved on devices
    // unread.
    f("r", rewards);
    f("p", packages);
}

Reward PostClaim::GetPostRewardByItemCode(int code, int count) {
    using enum RewardType;
    // The cast accepts numbers that have no name in the enum, and those end in the default case.
    // FromItems filters its codes before calling; the inbox row does not.
    const RewardType type{code};
    switch (type) {
    case RandItem:
    case RandRelics:
    case RandItemLv20:
        return Reward::GetReward(type, count, 6);
    case RandTower:
    case Hero:
        return Reward::GetReward(type, count, 1);
    default:
        return Reward::GetReward(type, std::int64_t{count});
    }
}

std::optional<int> PostClaim::ParseCode(const std::string& text) {
    int code = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading blanks or plus sign and reports overflow as an error, and stop
    // must reach the end of the text. So "12" gives 12 and "-3" gives -3, while "12a" stops at the
    // letter and gives nothing.
    const auto [stop, error] = std::from_chars(text.data(), end, code);
    return error == std::errc() && stop == end && !text.empty() ? std::optional(code) : std::nullopt;
}

PostClaim PostClaim::FromItems(const std::vector<services::MailItem>& items) {
    PostClaim claim;
    for (const services::MailItem& item : items) {
        Log::Info("Mail item {} x {}", item.item_code, item.item_count);
        const std::optional<int> code = ParseCode(item.item_code);
        const bool shopRow = code && ChartManager::IsIDExist(Chart::Chart_Shop, *code);
        // The missing code is tested first, so *code is read only when there is one. A code with a
        // shop row passes even if no reward kind has that number.
        if (!code || item.item_count <= 0 || (!shopRow && !IsNamed(RewardType{*code}))) {
            Log::Warning("A mail item that is nothing the game knows is left out: '{}' x {}", item.item_code,
                         item.item_count);
            continue;
        }
        // What is not a priced package becomes one reward carrying its count. A priced package
        // with count 1 is unpacked into its rewards here; with a higher count it is entered once
        // in packages, for the shop to grant.
        if (!IsPricedPackage(*code)) {
            claim.rewards.push_back(GetPostRewardByItemCode(*code, item.item_count));
        } else if (item.item_count > 1) {
            claim.packages.push_back(ShopID{*code});
        } else {
            for (const Reward& reward : RewardTables::GetPackageRewards(ShopID{*code})) {
                claim.rewards.push_back(reward);
            }
        }
    }
    return claim;
}

PostClaim PendingPost::Get() {
    const std::string text = Preferences::GetString(PendingKey());
    if (text.empty()) {
        return {};
    }
    try {
        return FromJson<PostClaim>(text);
    } catch (const std::exception& error) {
        // Unreadable text is logged and counts as nothing pending, so callers need no error
        // handling of their own.
        Log::Warning("The mail waiting to be granted is unreadable: {}", error.what());
        return {};
    }
}

void PendingPost::Set(const PostClaim& claim) {
    if (claim.empty()) {
        Preferences::DeleteKey(PendingKey());
    } else {
        Preferences::SetString(PendingKey(), ToJson(claim));
    }
    // It must outlive the game being killed now.
    Preferences::Save();
}

void PendingPost::Add(const PostClaim& claim) {
    PostClaim pending = Get();
    // New entries must go to the end: Grant removes from the front as many rewards as it granted.
    pending.rewards.insert(pending.rewards.end(), claim.rewards.begin(), claim.rewards.end());
    pending.packages.insert(pending.packages.end(), claim.packages.begin(), claim.packages.end());
    Set(pending);
}

void PendingPost::Grant(const Tracked* owner, std::function<void(bool)> done) {
    // The lobby and the inbox may both ask; what is pending must be granted once.
    static bool underWay = false;
    // A call made while a grant runs does nothing, and its done is not called.
    if (underWay) {
        return;
    }
    if (!done) {
        done = [](bool) {};
    }
    // The flag is cleared outside the Owned wrapper, so it is released even when the owner has
    // gone, and before done runs, so done may itself start a grant.
    done = [done = Owned(owner, std::move(done))](bool granted) mutable {
        underWay = false;
        done(granted);
    };
    underWay = true;
    // The grant goes on if the screen that asked for it closes.
    const Tracked* server = &ServerManager::instance();
    const PostClaim pending = Get();
    if (!pending.packages.empty()) {
        // A package goes through the shop, which grants it once, whatever the count. It was paid for, or is
        // a gift: it is not sold again.
        const ShopID package = pending.packages.front();
        Page_Shop::GrantPackage(package, server, [owner, done, package](const ApiCallBack& bought) {
            // The package has not been taken out of storage yet, so it waits there for the next
            // grant.
            if (!bought.success) {
                done(false);
                return;
            }
            PostClaim rest = Get();
            // Erases a single entry even if the package is listed twice: A, A, B becomes A, B, and
            // the next round grants the second A.
            if (const auto found = std::ranges::find(rest.packages, package); found != rest.packages.end()) {
                rest.packages.erase(found);
            }
            Set(rest);
            ShopPopups::ShowRewardPopup(bought.listRewards);
            // This has to come before the next Grant: it clears underWay, without which that call
            // would return at once. The next round takes the following package or, when none is
            // left, the rewards.
            done(true);
            Grant(owner);
        });
        return;
    }
    if (pending.rewards.empty()) {
        done(true);
        return;
    }
    PopUpManager::Network(true);
    API::GetOnlyRewards(pending.rewards,
                        {server, [server, owner, done, pending](const ApiCallBack& result) {
                             PopUpManager::Network(false);
                             if (!result.success) {
                                 // Trying again releases the flag and starts over from storage, so
                                 // mail added since is included. Declining ends with done(false)
                                 // and leaves the list stored.
                                 ShopPopups::NetworkError(
                                     server,
                                     [owner, done]() mutable {
                                         underWay = false;
                                         Grant(owner, done);
                                     },
                                     [done]() mutable { done(false); });
                                 return;
                             }
                             // Only what this grant held: more may have come meanwhile.
                             PostClaim rest = Get();
                             // With 3 rewards granted and 2 added meanwhile, 5 are stored, the
                             // first 3 go and the 2 new ones stay. The minimum keeps the erase
                             // inside the list if it has become shorter than what was granted.
                             rest.rewards.erase(rest.rewards.begin(),
                                                rest.rewards.begin() + std::min(std::ssize(rest.rewards),
                                                                                std::ssize(pending.rewards)));
                             Set(rest);
                             ShopPopups::ShowRewardPopup(result.listRewards);
                             const bool joke = std::ranges::any_of(pending.rewards, [](const Reward& r) {
                                 return r.rewardType == RewardType::Joke;
                             });
                             if (joke) {
                                 ToastManager::SetText(Lan::Format("Str_Joke", 1), 0.5f);
                             }
                             done(true);
                         }});
}

}  // namespace game
