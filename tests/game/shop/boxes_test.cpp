/*
 * Works the boxes of the shop page through their buttons and dialogs, then compares what the
 * labels show with what the player's data holds. Where a test needs keys, gems, purchase counts or
 * stored items, it sets them through Grant or Change before OpenShop, and taps and reads after
 * that. CostData keeps its purchase counts from one table row to the next, so the rows add a
 * difference rather than a total. An opening takes time to play, which is why waits stand between
 * the taps and the checks.
 */
#include <fstream>
#include <regex>

#include "backend/protocol.h"
#include "driver/targets.h"
#include "engine/platform/device.h"
#include "game/catalogue/item_helper.h"
#include "game/display/item_display.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/cost_data.h"
#include "game/player/item_data.h"
#include "game/player/shop_rules.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

using testing::HasSubstr;

// As a label shows it, without its colour tags.
std::string Plain(const std::string& text) {
    // Each match runs to the nearest closing bracket, so the words between an opening and a
    // closing tag survive.
    return std::regex_replace(text, std::regex("<[^>]*>"), "");
}

int Bought(ShopID box) {
    return CostData::info().GetShopBuyCount(box);
}

// What the analytics were told of spending on a box.
std::vector<std::string> Spent(std::string_view box) {
    // Matches the raw text of a line, with no space after the colon, and keeps the file's order,
    // so back() is the last matching line written. A file that cannot be opened yields an empty
    // list, because the first getline fails.
    std::vector<std::string> lines;
    std::ifstream file(Profile::folder() / "events.jsonl");
    for (std::string line; std::getline(file, line);) {
        if (line.find(fmt::format(R"("itemType":"{}")", box)) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

class Boxes : public ShopTest {
protected:
    // The base SetUp runs first, so the analytics node joins what the shared fixture has already
    // set up.
    void SetUp() override {
        ShopTest::SetUp();
        // The analytics, which are told what each opening spent.
        Node::Create("analytics")->Add<MyAnalytics>();
    }

    // Opens by the button and waits for the animation and the rewards.
    void OpenAndCollect(std::string_view button) {
        // The rewards popup must be up within these three seconds. Hiding the popups afterwards
        // lets the next tap reach the shop page. ASSERT_TRUE ends this helper alone, not the test
        // that called it.
        Play(fmt::format("tap {}; wait 3", button));
        ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_AcquiredItem)) << button;
        PopUpManager::HideAll();
        Play("wait 0.3");
    }
};

// From 28 boxes, two at 44 gems leave 1000 - 88 = 912 gems and bring the count to 30; the seven
// keys then take it to 37 without touching the gems.
TEST_F(Boxes, TheSingleButtonSpendsEveryKeyAndTheOthersPayGemsForTheirOwnCount) {
    Grant(RewardType::ItemKeyA, 7);
    Grant(RewardType::Dia, 1000);
    Change([] { CostData::info().AddShop(ShopID::Box_Item, 28); });
    OpenShop();
    EXPECT_EQ(TextOf("boxItem/_btn_1/tCost"), "7 / 1");
    // Two boxes short of the next level, the bulk button opens two, for gems, and keeps the keys.
    EXPECT_EQ(TextOf("boxItem/_btn_10/tCount"), Lan::Format("Str_BuyAble", 2));
    EXPECT_FALSE(IsVisible("boxItem/_btn_max"));
    OpenAndCollect("boxItem/_btn_10");
    EXPECT_EQ(Bought(ShopID::Box_Item), 30);
    EXPECT_EQ(Held(RewardType::ItemKeyA), 7);
    EXPECT_EQ(Held(RewardType::Dia), 1000 - 2 * 44);

    // One tap opens as many boxes as there are keys, although the label gives the price of a
    // single box.
    OpenAndCollect("boxItem/_btn_1");
    EXPECT_EQ(Bought(ShopID::Box_Item), 37);
    EXPECT_EQ(Held(RewardType::ItemKeyA), 0);
    EXPECT_EQ(Held(RewardType::Dia), 1000 - 2 * 44);
    // Without keys the single button costs gems again.
    EXPECT_EQ(TextOf("boxItem/_btn_1/tCost"), std::to_string(ShopRules::GetPrice(ShopID::Box_Item)));
}

TEST_F(Boxes, TheMaxButtonStopsAtTheStorageAndTheNextLevel) {
    // The expected count is the smallest of three limits: the free places, the boxes to the next
    // level and the boxes the gems pay for. 1920 gems pay for 40 boxes, so 195 stored items leave
    // 5, an empty storage leaves the 20 to the next level, and 190 stored items leave 10. In the
    // last row there are no gems and so no button.
    struct Case {
        int stored, bought, gems;
        bool shown;
        int count;
    };
    // At 40 bought a box costs 48 gems and the next level is 20 boxes away. The storage's five free places
    // bring the count down to that of the bulk button, which then stands alone.
    constexpr int kBoxes40 = 40 * 48;
    for (const Case& row : {Case{195, 40, kBoxes40, false, 5}, Case{0, 40, kBoxes40, true, 20},
                            Case{190, 40, kBoxes40, true, 10}, Case{0, 40, 0, false, 0}}) {
        // Two traces, because two rows share a stored count of 0 and differ in their gems.
        SCOPED_TRACE(row.stored);
        SCOPED_TRACE(row.gems);
        // AddShop takes the difference to the wanted total, which is 0 once an earlier row has
        // reached 40, while SetReward and assign replace what was there.
        Change([&] {
            CostData& wallet = CostData::info();
            wallet.AddShop(ShopID::Box_Item, row.bought - wallet.GetShopBuyCount(ShopID::Box_Item));
            wallet.SetReward(Reward::GetReward(RewardType::Dia, std::int64_t{row.gems}));
            ItemData::info().l_lamp.assign(static_cast<size_t>(row.stored),
                                           ItemData::Item(ItemType{1001}, ItemGrade{0}, 1));
        });
        OpenShop();
        // Stops the test on a mismatch, before the label of a missing button is read.
        ASSERT_EQ(IsVisible("boxItem/_btn_max"), row.shown);
        if (row.shown) {
            EXPECT_EQ(TextOf("boxItem/_btn_max/tCount"), Lan::Format("Str_BuyAble", row.count));
        }
    }
}

TEST_F(Boxes, AnAdvertisementOpensOneBoxForNothing) {
    // With NoAds bought, the tap opens the box without an advertisement having to play.
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) { API::InApp(ShopID::NoAds, {&owner, done}); }).success);
    // Read after the NoAds purchase, so that nothing this purchase may grant enters the
    // comparison.
    const std::int64_t gems = Held(RewardType::Dia);
    OpenShop();
    EXPECT_EQ(TextOf("boxTower/_uiShopAd/tAdCount"), "2/2");
    OpenAndCollect("boxTower/_uiShopAd");
    EXPECT_EQ(Bought(ShopID::Box_Tower), 1);
    EXPECT_EQ(Held(RewardType::Dia), gems);
    EXPECT_EQ(TextOf("boxTower/_uiShopAd/tAdCount"), "1/2");
}

TEST_F(Boxes, AHundredKeysOrMoreAskHowManyAndSpendOnlyThose) {
    // The step is what one tap on minus takes off. From 250 keys, three taps of 2 leave 244 to
    // spend and 6 in hand.
    struct Case {
        int keys;
        int step;
    };
    for (const Case& row : {Case{100, 1}, Case{150, 1}, Case{250, 2}}) {
        SCOPED_TRACE(row.keys);
        // Clearing l_lamp removes the items won in the previous row, so they take up no places in
        // this one.
        Change([&] {
            CostData::info().SetReward(Reward::GetReward(RewardType::ItemKeyA, std::int64_t{row.keys}));
            ItemData::info().l_lamp.clear();
        });
        // The count grows from row to row, by 97 and then by 147, so the check needs this row's
        // own starting value.
        const int before = Bought(ShopID::Box_Item);
        OpenShop();
        Play("tap boxItem/_btn_1; wait 0.5");
        ASSERT_TRUE(IsVisible("Popup_RewardBuy"));
        // The dialog opens with all the keys chosen.
        EXPECT_EQ(TextOf("Popup_RewardBuy/_inputField"), std::to_string(row.keys));
        // Three steps down, and the dialog and the spending follow.
        Play("tap Popup_RewardBuy/minus; tap Popup_RewardBuy/minus; tap Popup_RewardBuy/minus");
        const int chosen = row.keys - 3 * row.step;
        EXPECT_EQ(TextOf("Popup_RewardBuy/tCost"), std::to_string(chosen));
        OpenAndCollect("Popup_RewardBuy/buy");
        EXPECT_EQ(Bought(ShopID::Box_Item), before + chosen);
        EXPECT_EQ(Held(RewardType::ItemKeyA), 3 * row.step);
        // The spending reported is what was chosen, not every key held.
        ASSERT_FALSE(Spent("boxItem").empty());
        // The check for an empty list must come first, since back() needs an element. Earlier rows
        // have left lines of their own, so the last one is read; its amount is written as a
        // decimal, such as 97.0.
        EXPECT_THAT(Spent("boxItem").back(), HasSubstr(fmt::format(R"("amount":{}.0)", chosen)));
    }
}

TEST_F(Boxes, TheQuantityDialogKeepsItsAmountWithinBounds) {
    // 120 keys are enough to bring up the dialog, which appears from 100 on.
    Change([] { CostData::info().SetReward(Reward::GetReward(RewardType::ItemKeyA, std::int64_t{120})); });
    OpenShop();
    Play("tap boxItem/_btn_1; wait 0.5");
    // Plus does not pass the keys held; typing outside 1 to max changes nothing.
    Play("tap Popup_RewardBuy/plus");
    EXPECT_EQ(TextOf("Popup_RewardBuy/_inputField"), "120");
    // One value below the range, one above it and one that is no number.
    for (const char* typed : {"0", "121", "many"}) {
        SCOPED_TRACE(typed);
        // The three Backspaces remove the three digits of 120, and the tap on the explanation
        // leaves the field. Reading 120 afterwards shows that the amount was put back, not that it
        // was left untouched.
        Play(
            fmt::format("tap Popup_RewardBuy/_inputField; key End; key Backspace; key Backspace; key "
                        "Backspace; wait 0.1; type {}; wait 0.1; "
                        "tap Popup_RewardBuy/tExplain",
                        typed));
        EXPECT_EQ(TextOf("Popup_RewardBuy/_inputField"), "120");
    }
    Play(
        "tap Popup_RewardBuy/_inputField; key End; key Backspace; key Backspace; key Backspace; wait 0.1; "
        "type 40; wait 0.1");
    Play("tap Popup_RewardBuy/tExplain");
    EXPECT_EQ(TextOf("Popup_RewardBuy/tCost"), "40");
    // The slider sets the amount by where it is touched: half way along is half the keys.
    Play("tap Popup_RewardBuy/gauge");
    // Half of 120 is 60; one key either way is allowed for rounding and for where the tap lands.
    EXPECT_NEAR(std::stoi(TextOf("Popup_RewardBuy/tCost")), 60, 1);
    // Nothing cannot be bought: the dialog stays and no key is spent.
    Play(
        "tap Popup_RewardBuy/_inputField; key End; key Backspace; key Backspace; key Backspace; wait 0.1; "
        "type 1; "
        "wait 0.1; tap Popup_RewardBuy/tExplain; tap Popup_RewardBuy/minus");
    // A typed 0 was refused above, so zero is reached by typing 1 and stepping down once; minus
    // takes off 1 at this number of keys.
    EXPECT_EQ(TextOf("Popup_RewardBuy/tCost"), "0");
    Play("tap Popup_RewardBuy/buy; wait 0.3");
    EXPECT_TRUE(IsVisible("Popup_RewardBuy"));
    EXPECT_EQ(Held(RewardType::ItemKeyA), 120);
}

TEST_F(Boxes, TheOpeningCannotBeCutShortAndAFailedOneOffersARetryThatGrantsOnce) {
    Grant(RewardType::Dia, 1000);
    OpenShop();
    // Set after the gems are granted and the shop is open, so that it is the purchase that meets
    // the refusal. kUnavailable ends in a dialog offering a retry, whereas kForbidden in the daily
    // shop's test ends in a toast.
    faults().Refuse("storage.write", backend::errors::kUnavailable);
    // The wait-for holds Escape back until the animation is on screen, so the key meets the
    // opening popup itself.
    Play("tap boxTower/_btn_1; wait-for Popup_Ef_BoxOpen/scroll; wait 0.2");
    Play("key Escape; wait 0.2");
    EXPECT_TRUE(IsVisible("Popup_Ef_BoxOpen"));
    EXPECT_EQ(TextOf("ToastManager/bubble"), Lan::Get("Str_CannotClose"));
    // The failure shows only once the animation is over, and nothing was spent.
    Play("wait 3");
    EXPECT_FALSE(IsVisible("Popup_Ef_BoxOpen"));
    ASSERT_TRUE(IsVisible("Popup_Common/btYes"));
    // Gems and count are checked before the retry, so that a charge made by the failed attempt
    // cannot be mistaken for one made by the retry.
    EXPECT_EQ(Held(RewardType::Dia), 1000);
    EXPECT_EQ(Bought(ShopID::Box_Tower), 0);

    faults().Heal();
    Play("tap Popup_Common/btYes; wait 3");
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_AcquiredItem));
    // One price and one box for both attempts together. The price is asked for after the purchase,
    // so the check relies on the first box not changing it.
    EXPECT_EQ(Held(RewardType::Dia), 1000 - ShopRules::GetPrice(ShopID::Box_Tower));
    EXPECT_EQ(Bought(ShopID::Box_Tower), 1);
}

TEST_F(Boxes, LevelsAndGuaranteesCountThePurchases) {
    struct Case {
        ShopID box;
        int bought;
        const char* target;
        std::string expected;
    };
    // Words the guarantee as the page does, then drops the colour tags, because the text read from
    // the page is compared without them.
    const auto item = [](int left, ItemGrade g) {
        return Plain(Lan::Format("Str_Ceil_Item", left, ItemDisplay::GetItemGradeName(g),
                                 ItemDisplay::GetItemGradeColorString(g)));
    };
    // At 30 boxes the level is 3, so the guaranteed grades come from index 2, one less than the
    // level. The Elite guarantee has started over with 30 left, while the Mystery one has 70 of
    // its 100 to go. At 5000 boxes there is no next level to count towards, and Max replaces the
    // fraction.
    for (const Case& row : {
             Case{ShopID::Box_Item, 0, "boxItem/tExp", "0/10"},
             Case{ShopID::Box_Item, 0, "boxItem/tCeil_Elite", item(30, ItemHelper::LV_CEIL_1().at(0))},
             Case{ShopID::Box_Item, 30, "boxItem/tCeil_Elite", item(30, ItemHelper::LV_CEIL_1().at(2))},
             Case{ShopID::Box_Item, 30, "boxItem/tCeil_Mystery", item(70, ItemHelper::LV_CEIL_2().at(2))},
             Case{ShopID::Box_Item, 30, "boxItem/tLv", "3"},
             Case{ShopID::Box_Item, 5000, "boxItem/tExp", "Max"},
             Case{ShopID::Box_Pet, 0, "boxPet/tName", Lan::Get("Str_PetBox")},
             Case{ShopID::Box_Pet, 10, "boxPet/tName", Lan::Get("Str_PetHouseBox")},
         }) {
        SCOPED_TRACE(row.target);
        SCOPED_TRACE(row.bought);
        // The counts of a box rise from row to row, so no difference is negative: Box_Item gets 0,
        // 0, 30, 0, 0 and 4970.
        Change([&] {
            CostData& wallet = CostData::info();
            wallet.AddShop(row.box, row.bought - wallet.GetShopBuyCount(row.box));
        });
        OpenShop();
        // The pet box has to be scrolled to before its label is read.
        if (std::string_view(row.target).starts_with("boxPet")) {
            Play("wheel _scrollRect 10; wait 0.3");
        }
        EXPECT_EQ(TextOf(row.target), row.expected);
    }
}

}  // namespace
}  // namespace game
