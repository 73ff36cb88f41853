// The side of ShopHelper that talks to the player: what follows a grant, and what is asked before one.

#include "game/foundation/popups/shop_popups.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/collection_screens.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/player/brand_new.h"
#include "game/player/etc.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {
namespace {

using Callback = ShopPopups::Callback;

// Turns an empty callback into one that does nothing, so that the chains below can call their last
// step without a test. Calling an empty std::function would throw.
Callback Bind(const Tracked* owner, Callback callBack) {
    return callBack ? Callback(Owned(owner, std::move(callBack))) : Callback([] {});
}

// Offers each package when the popup of the one before has closed.
void OfferInTurn(std::deque<ShopID> queue, const Callback& done) {
    // Takes the queue by value, as each waiting popup keeps its own copy of the rest. With A, B
    // and C, where B has no popup, closing A starts B's offer and goes straight on to C, and
    // closing C runs `done`.
    while (!queue.empty()) {
        UIPopUp* popup =
            ShopPopups::AddHotDealAndShowPackagePopup(queue.front(), ServerManager::GetServerTime());
        // Must come before the lambda copies the queue, or closing the popup would offer the same
        // package again.
        queue.pop_front();
        if (popup) {
            popup->AddCallBack(popup, [queue, done] { OfferInTurn(queue, done); });
            return;
        }
    }
    done();
}

std::deque<ShopID> PackagesToOffer(const std::vector<Reward>& rewards, RewardType unitKind,
                                   PackageType packageKind, bool (*isNewLegend)(UnitType)) {
    std::deque<ShopID> queue;
    for (const Reward& reward : rewards) {
        // The type is tested first, because the id is read as a unit only for the matching kind.
        if (reward.rewardType != unitKind || !isNewLegend(UnitType{reward.id})) {
            continue;
        }
        const ShopID package = ShopHelper::GetShopID(packageKind, reward.id);
        // Leaves out units without a package, packages already shown, and repeats: the same new
        // hero twice in the rewards gives one offer.
        if (package != ShopID::None && std::ranges::find(queue, package) == queue.end() &&
            !LocalSaving::GetEtc().IsAlreadyShown(package)) {
            queue.push_back(package);
        }
    }
    return queue;
}

// The picks of one kind of thing that a package leaves to the player.
template <class Thing>
struct Choices {
    // Asks for the next pick. After the last one it stores them all and goes on.
    void Ask() const {
        // The number of picks made is also the index of the next one. With three open and one
        // made, the screen is told 2 of 3 and offers `open[1]`. A stage with nothing open stores
        // nothing and passes straight to `next`.
        if (picked.size() == open.size()) {
            if (!picked.empty()) {
                (LocalSaving::GetEtc().*store)(picked);
            }
            next();
            return;
        }
        if (!PopUpManager::IsAvailable(PopUpState::Popup_SelectReward)) {
            // Going on would grant whatever was picked the last time.
            ShowNotYetAvailable("Popup_SelectReward");
            return;
        }
        auto* screen = PopUpManager::Show<RewardChoiceScreen>(PopUpState::Popup_SelectReward);
        screen->SetCount(static_cast<int>(open.size() - picked.size()), static_cast<int>(open.size()));
        // Works on a copy, since the player answers long after the stages built in
        // CheckSelectionPackage have gone out of scope. Each answer extends a fresh copy, which is
        // why Ask can be const.
        offer(*screen, open[picked.size()], [before = *this](Thing thing) {
            Choices after = before;
            after.picked.push_back(std::move(thing));
            after.Ask();
        });
    }

    std::vector<Reward> open;  // One for each pick.
    void (*offer)(RewardChoiceScreen&, const Reward&, std::function<void(Thing)>);
    // Called once per stage with the whole list, never pick by pick.
    void (Etc::*store)(std::vector<Thing>);
    Callback next;
    // In the order of `open`, and never longer.
    std::vector<Thing> picked;
};

enum class Lines { FirstOnly, All };

// A line with count 3 yields three picks. FirstOnly limits the lines, not the picks: for matching
// lines of count 2 and 1 it gives two picks, and All gives three.
std::vector<Reward> PicksOf(const std::vector<Reward>& rewards, const std::set<RewardType>& kinds,
                            Lines lines) {
    std::vector<Reward> picks;
    for (const Reward& reward : rewards) {
        if (kinds.contains(reward.rewardType)) {
            std::fill_n(std::back_inserter(picks), reward.count, reward);
            if (lines == Lines::FirstOnly) {
                break;
            }
        }
    }
    return picks;
}

void OfferItems(RewardChoiceScreen& screen, const Reward& pick, std::function<void(ItemType)> onSelected) {
    // Added to the level that the account gives: 35 becomes 55 for a SelectItemLv20 pick.
    const int extraLevels = pick.rewardType == RewardType::SelectItemLv20 ? 20 : 0;
    screen.SetGrade(ItemGrade{pick.id}, ItemRules::GetItemLvByAccountLv() + extraLevels,
                    std::move(onSelected));
}

// `Grade` selects the SetGrade overload and must be named. `Thing` is deduced from the type of the
// `offer` pointer that the function is assigned to.
template <class Grade, class Thing>
void OfferGrade(RewardChoiceScreen& screen, const Reward& pick, std::function<void(Thing)> onSelected) {
    screen.SetGrade(Grade{pick.id}, std::move(onSelected));
}

}  // namespace

UIPopUp* ShopPopups::AddHotDealAndShowPackagePopup(ShopID shopID, DateTime serverTime, bool noPopup) {
    // The offer is recorded before the popup is considered, so a null result still means that it
    // has started. OfferInTurn relies on this to move on.
    LocalSaving::GetEtc().AddP2(shopID, serverTime,
                                ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Pack_Limit"));
    if (noPopup || !PopUpManager::IsAvailable(PopUpState::Popup_NewPackage)) {
        return nullptr;
    }
    auto* popup = PopUpManager::Show<PackageOfferScreen>(PopUpState::Popup_NewPackage);
    popup->SetUi(shopID);
    return popup;
}

UIPopUp* ShopPopups::ShowRewardPopup(const std::vector<Reward>& listRewards) {
    auto* popup = PopUpManager::Show<Popup_AcquiredItem>();
    popup->SetUi(listRewards);
    // The rewards are copied, as the caller's list may be gone when the popup closes. Towers are
    // checked in the callback of the heroes, so that the two series of offers never overlap.
    popup->AddCallBack(popup, [popup, listRewards] {
        CheckHeroGet(listRewards, popup, [popup, listRewards] { CheckTowerGet(listRewards, popup, {}); });
    });
    RewardsShown()(listRewards);
    return popup;
}

// Blocks input as soon as it is called, not when the request starts. Each call must therefore lead
// to a request that answers, or the overlay stays up.
ApiListener ShopPopups::WaitForRewards(const Tracked* owner, Callback granted, IfNothing ifNothing) {
    auto answered = Owned(owner, [granted = std::move(granted), ifNothing](const ApiCallBack& result) {
        if (!result.success) {
            NetworkError();
            return;
        }
        // A line that came to nothing, such as the gold of a sweep whose best run mined none, is not a reward
        // to show.
        std::vector<Reward> shown = result.listRewards;
        std::erase_if(shown, [](const Reward& reward) { return reward.count == 0; });
        // Gold 0 with one item shows just the item. If every count is 0, `ifNothing` decides
        // between an empty popup and none.
        if (!shown.empty() || ifNothing == IfNothing::ShowPopup) {
            ShowRewardPopup(shown);
        }
        // Runs straight after the popup has opened, without waiting for it to close, and also when
        // no popup was shown.
        if (granted) {
            granted();
        }
    });
    PopUpManager::Network(true);
    // The mark goes with the answer also when the screen that asked is gone by then: left up, it would block
    // every tap for good.
    return {&PopUpManager::instance(), [answered](const ApiCallBack& result) mutable {
                // Comes before the answer is handled: if `granted` starts another request, the
                // overlay that it puts up must not be taken down here.
                PopUpManager::Network(false);
                answered(result);
            }};
}

Signal<const std::vector<Reward>&>& ShopPopups::RewardsShown() {
    static Signal<const std::vector<Reward>&> signal;
    return signal;
}

void ShopPopups::CheckHeroGet(const std::vector<Reward>& listRewards, const Tracked* owner,
                              Callback callBack) {
    // Evaluated when the check runs, which after ShowRewardPopup is on closing. A hero whose new
    // mark is cleared before that gets no offer. The lambda must capture nothing, to convert to
    // the function pointer that PackagesToOffer takes.
    const auto isNewLegend = [](UnitType hero) {
        return HeroHelper::GetGrade(hero) == HeroGrade::Legend && LocalSaving::GetBrandNew().IsHeroNew(hero);
    };
    OfferInTurn(PackagesToOffer(listRewards, RewardType::Hero, PackageType::HeroL, isNewLegend),
                Bind(owner, std::move(callBack)));
}

void ShopPopups::CheckTowerGet(const std::vector<Reward>& listRewards, const Tracked* owner,
                               Callback callBack) {
    const auto isNewLegend = [](UnitType tower) {
        return TowerHelper::GetTowerGrade(tower) == TowerGrade::Legend &&
               LocalSaving::GetBrandNew().IsTowerNew(tower);
    };
    OfferInTurn(PackagesToOffer(listRewards, RewardType::Tower, PackageType::TowerL, isNewLegend),
                Bind(owner, std::move(callBack)));
}

void ShopPopups::CheckSelectionPackage(const std::vector<Reward>& listRewards, const Tracked* owner,
                                       Callback callBack) {
    using enum RewardType;
    // Written from the last stage to the first, as each must know the one after it.
    const Choices<RelicsData::Relics> relics{PicksOf(listRewards, {SelectRelics}, Lines::FirstOnly),
                                             OfferGrade<RelicsGrade>, &Etc::SetRelics,
                                             Bind(owner, std::move(callBack))};
    const Choices<UnitType> towers{PicksOf(listRewards, {SelectTower}, Lines::All), OfferGrade<TowerGrade>,
                                   &Etc::SetTowers, [relics] { relics.Ask(); }};
    const Choices<UnitType> heroes{PicksOf(listRewards, {SelectHero}, Lines::FirstOnly),
                                   OfferGrade<HeroGrade>, &Etc::SetHeroes, [towers] { towers.Ask(); }};
    const Choices<ItemType> items{PicksOf(listRewards, {SelectItem, SelectItemLv20}, Lines::FirstOnly),
                                  OfferItems, &Etc::SetItem, [heroes] { heroes.Ask(); }};
    // The player is asked for items, heroes, towers and relics in this order, and `callBack` comes
    // last. For a single SelectHero line of count 2, the items stage passes at once, two heroes
    // are asked for and stored together, and the empty towers and relics stages lead on to
    // `callBack`.
    items.Ask();
}

void ShopPopups::NoCost() {
    ToastManager::SetText(Lan::Get("NoGold"));
}

void ShopPopups::NetworkError() {
    ToastManager::SetText(Lan::Get("Network_Error"));
}

// An empty `text` falls back to the general retry message. The back key can close the dialog
// without running `tryAgain` or `no`, so a caller must not count on either.
void ShopPopups::NetworkError(const Tracked* owner, Callback tryAgain, Callback no, std::string_view text) {
    Popup_Common::Show(Lan::Get(text.empty() ? "Str_RetryExplain" : text))
        ->SetCallBack(owner, std::move(tryAgain), std::move(no));
}

}  // namespace game
