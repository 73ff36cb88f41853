/*
 * Drives the event shop's popup as a player would and compares its cards with the player's record.
 * Purchases go either through the button and the store's sheet or, with Buy, straight to the API.
 * The tests depend on the order of the cards, because a tap on oBtnBuy reaches the top one and a
 * sold-out card moves to the bottom.
 */
#include "driver/targets.h"
#include "engine/ui/label.h"
#include "game/catalogue/quest_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/lobby_pages/shop/ui_shop_package.h"
#include "game/player/cost_data.h"
#include "game/player/quest_data.h"

namespace game {
namespace {

class EventShops : public BackInTheLobby {
protected:
    // Waits for the purchase to be answered. A failed ASSERT here marks the test as failed but
    // returns only from this helper, so the test itself runs on.
    void Buy(ShopID id) {
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) { API::InApp(id, {&owner, done}); }).success);
    }
    // The cards for sale as they stand, top to bottom, and whether each is sold out.
    static std::vector<std::pair<ShopID, bool>> Cards() {
        std::vector<std::pair<ShopID, bool>> cards;
        // The name labels serve to find the cards: each visible one is expected to sit inside a
        // UiShopPackage, which knows its product and state.
        for (const Node* price : driver::FindVisible("Popup_EventShop/tName")) {
            const auto* card = price->FindInParents<UiShopPackage>();
            cards.emplace_back(card->GetShopID(), card->IsComplete());
        }
        return cards;
    }
};

// Done when: event packages sell out.
TEST_F(EventShops, APackageBoughtAsOftenAsItMaySinksBelowTheOthersAsSoldOut) {
    constexpr ShopID kOnce{96001};
    constexpr ShopID kThrice{96002};
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    PopUpManager::HideAll();
    PopUpManager::Show(PopUpState::Popup_EventShop);
    Wait(0.5);
    ASSERT_EQ(Cards().size(), 4u);
    EXPECT_EQ(Cards().front(), std::pair(kOnce, false));

    // A purchase made while the shop is open refreshes it.
    Play("tap Popup_EventShop/oBtnBuy");
    BuyOnSheet();
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    EXPECT_EQ(CostData::info().GetShopBuyCount(kOnce), 1);
    // The same tap now buys the other package, since the first one has sunk and kThrice is on top.
    Play("tap Popup_EventShop/oBtnBuy");
    BuyOnSheet();
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    EXPECT_EQ(Cards().back(), std::pair(kOnce, true));
    // One purchase of three does not sell the package out, so it stays on top with 2 left.
    EXPECT_EQ(Cards().front(), std::pair(kThrice, false));
    const auto left = driver::FindVisible("Popup_EventShop/tLeftCnt");
    EXPECT_EQ(left.front()->Get<Label>()->text(), Lan::Format("Str_LeftCount_Num", 2));

    // The free pack of the day, for a video (which owning the end of advertisements skips).
    Buy(ShopID::NoAds);
    // Read after the purchase above, so that only the free pack can raise it. Gold and diamonds
    // are added together because either one will do as the pack's reward.
    const std::int64_t gold = Held(RewardType::Gold) + Held(RewardType::Dia);
    PopUpManager::HideAll();
    PopUpManager::Show(PopUpState::Popup_EventShop);
    Wait(0.5);
    Play("tap Popup_EventShop/uiElement_AD/ad; wait 1");
    ASSERT_TRUE(IsVisible("Popup_AcquiredItem"));
    EXPECT_GT(Held(RewardType::Gold) + Held(RewardType::Dia), gold);
}

// The packages hold every event's tickets; this build runs the bingo, and only its tickets are sold.
TEST_F(EventShops, TheEventShopSellsOnlyTheRunningEventsTickets) {
    // The expectations below hold only while bingo is the running event, so the test stops here if
    // another one is.
    ASSERT_EQ(QuestHelper::EventTicket(), RewardType::BingoTicket);
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    PopUpManager::HideAll();
    PopUpManager::Show(PopUpState::Popup_EventShop);
    Wait(0.5);
    std::set<RewardType> sold;
    // Only active cells count, as a package may keep cells for tickets that it does not show.
    for (const UiRewardElement* cell :
         driver().Find("Popup_EventShop")->AllInChildren<UiRewardElement>(/*includeInactive=*/false)) {
        sold.insert(cell->GetReward().rewardType);
    }
    EXPECT_TRUE(sold.contains(RewardType::BingoTicket));
    EXPECT_FALSE(sold.contains(RewardType::RouletteTicket));
    EXPECT_FALSE(sold.contains(RewardType::BoardDice));

    const auto held = [] {
        const QuestData& events = QuestData::info();
        // The tuple holds copies, so the counts taken before the purchase stay as they were.
        return std::tuple(events.bingo13.ticket, events.roulette.ticket, events.board13.d);
    };
    const auto [bingo, roulette, dice] = held();
    Play("tap Popup_EventShop/oBtnBuy");
    BuyOnSheet();
    // The top package adds two bingo tickets and must leave the other events' counts alone, in the
    // record as well as on the screen.
    EXPECT_EQ(held(), std::tuple(bingo + 2, roulette, dice));
}

}  // namespace
}  // namespace game
