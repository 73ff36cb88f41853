// The account's name and flag, invitations, and the player's own side of guild life.

#include "game/catalogue/battle_types.h"
#include "game/foundation/lists.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/guild_life.h"
#include "game/player/reward_tables.h"
#include "game/player/server_data.h"
#include "game/transactions/transaction.h"

namespace game {
using namespace transaction;

void API::ChangeNick(Listener callBack) {
    Change(callBack, [] {
        CostData& wallet = CostData::info();
        // The count is tested before this change is entered below: at 0 the change costs nothing,
        // from 1 on it costs NICK_CHANGE_DIA. Entering it first would make even the first one cost
        // Dia.
        if (wallet.GetEtc(EtcType::NickChange) > 0) {
            wallet.AddReward(Line(RewardType::Dia, -NICK_CHANGE_DIA));
        }
        wallet.DoEtc(EtcType::NickChange, 1);
    });
}

void API::ChangeCountry(SystemLanguage lan, Listener callBack) {
    Change(callBack, [=] { ServerManager::Get().lan = lan; });
}

// The timer, the count and the gift belong to one rule, so they are saved together or not at all.
void API::InviteCode(DateTime serverTime, Listener callBack) {
    constexpr int kGiftDia = 200;
    Grant(callBack, [=] {
        CostData::info().DoTimer(TimerType::InviteFriend, serverTime);
        CostData::info().DoEtc(EtcType::InviteOtherFriend, 1);
        return GetRewards({Line(RewardType::Dia, kGiftDia)});
    });
}

// `idx` counts on from Friend_Reward_1: 0 is that value itself, 2 the one two above it. The enum's
// friend rewards must therefore stay consecutive.
void API::GetInviteReward(int idx, const Rewards& listRewards, Listener callBack) {
    DoEtc(EtcType{ToInt(EtcType::Friend_Reward_1) + idx}, 1, listRewards, callBack);
}

void API::JoinGuild(DateTime serverTime, int dia, Listener callBack) {
    Change(callBack, [=] {
        GuildData::info().l = MainUiHelper::DateTimeToString(serverTime);
        GuildData::info().s = {};
        CostData::info().UseCost(RewardType::Dia, dia);
    });
}

// Points that are not held leave the mission uncounted too, yet the transaction itself does not
// fail for it.
void API::DonatePoint(int count, Listener callBack) {
    Change(callBack, [=] {
        if (TryPay(RewardType::GuildPoint, count)) {
            Report({{MissionType::_85, count}});
        }
    });
}

// The capture copies the product, so the caller's reference need not last until the rule runs. A
// refused payment shows as an empty reward list.
void API::BuyGuildShop(const GuildLife::Product& product, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        if (!TryPay(product.GetPriceType(), product.GetPrice())) {
            return {};
        }
        GuildData::info().BuyShop(product.day, product.idx);
        return GetRewards({product.GetReward()});
    });
}

void API::GetGuildDungeonReward(MapType mapType, int idx, DateTime serverTime, Listener callBack) {
    constexpr int kFirstDungeonRewards = 201;
    constexpr int kSecondDungeonRewards = 202;
    Grant(callBack, [=]() -> Rewards {
        GuildData::Dungeon& claims = GuildData::info().d;
        // Runs before the claims are read, so that whatever it changes in them counts for this
        // request.
        claims.CheckTimer(serverTime);
        const bool isFirst = mapType == MapType::Guild_1;
        std::vector<int>& claimed = isFirst ? claims.l_r : claims.l_r2;
        // Another map type has been given l_r2 by the line above, but is turned away here before
        // anything is written. A repeated claim ends the same way, with no rewards.
        if ((!isFirst && mapType != MapType::Guild_2) || Contains(claimed, idx)) {
            return {};
        }
        claimed.push_back(idx);
        claims.l2 = MainUiHelper::DateTimeToString(serverTime);
        // `idx` is both the mark of the claim and the place in the table: 2 on Guild_1 adds 2 to
        // l_r and grants entry 2 of table 201.
        return GetRewards(
            {RewardTables::GetContentsReward(isFirst ? kFirstDungeonRewards : kSecondDungeonRewards)
                 .at(idx)});
    });
}

void API::GuildCheat(DateTime serverTime, Listener callBack) {
    Change(callBack, [=] { GuildData::info().l = MainUiHelper::DateTimeToString(serverTime.AddDays(-1)); });
}

}  // namespace game
