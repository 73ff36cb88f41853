/*
 * Plays through the lobby's main screen: its pages and their locks, the buttons of the game page,
 * the top bar, the tutorial hands and the story. As a rule a test prepares the account through
 * Played, Grant or the inventory, loads the lobby scene so that it is built from that state, then
 * taps by script and reads nodes, popups and texts back. Pages slide sideways, so a page counts as
 * open when its left edge is at 0. Popups, red dots, hands and templates are reached through
 * static calls, so the tests close or end what they opened before the next step relies on it.
 */
#include "game/lobby/lobby.h"
#include <tuple>
#include "game/foundation/red_dots.h"

#include "driver/targets.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/widget.h"
#include "game/battle/control/game_manager.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/display/hero_display.h"
#include "game/display/house_display.h"
#include "game/display/pet_display.h"
#include "game/display/reward_display.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby/small_popups.h"
#include "game/lobby/tuto_hand.h"
#include "game/player/brand_new.h"
#include "game/player/cost_data.h"
#include "game/player/etc.h"
#include "game/player/game_result.h"
#include "game/player/house_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/pet_data.h"
#include "game/player/quest_data.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Each page is tried one battle short of the first threshold and exactly at all three: 2, 3, 5 and
// 12 battles.
TEST_F(BackInTheLobby, TheShopAbilityAndCampPagesOpenAfterThreeFiveAndTwelveBattles) {
    struct Case {
        int battles;
        bool shop, ability, camp;
    };
    // The count lives outside the loop because the account carries over from row to row: the rows
    // add 2, 1, 2 and 7 battles.
    int played = 0;
    for (const Case& row : {Case{2, false, false, false}, Case{3, true, false, false},
                            Case{5, true, true, false}, Case{12, true, true, true}}) {
        SCOPED_TRACE(row.battles);
        for (; played < row.battles; ++played) {
            Played(kFirstStage, 0, /*won=*/true);
        }
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        // At 3 battles the Ability button must name the 5 - 3 = 2 battles still missing. For an
        // open button the difference is zero or below, and its name must simply not be that text.
        for (const auto& [button, open, opensAt] :
             {std::tuple{"btnShop", row.shop, 3}, std::tuple{"btnAbility", row.ability, 5},
              std::tuple{"btnCamp", row.camp, 12}}) {
            SCOPED_TRACE(button);
            // A locked button says how many battles are left before it opens.
            EXPECT_EQ(TextOf(fmt::format("{}/tName", button)) ==
                          Lan::Format("Str_LockedPlays", opensAt - row.battles),
                      !open);
            // A locked page stays where it is; an open one slides in.
            Play(fmt::format("tap {}; wait 1", button));
            // Dropping the first three letters turns "btnShop" into "Page_Shop".
            const std::string page = fmt::format("Page_{}", std::string_view(button).substr(3));
            // Visibility alone does not prove that a page is open, so its left edge must also have
            // arrived at 0.
            const bool shown = IsVisible(page) && driver::ScreenRectOf(*driver().Find(page)).min.x == 0;
            EXPECT_EQ(shown, open);
            // Going back to the game page gives the next button the same starting point, whether
            // or not this one opened.
            Play("tap btnGame; wait 1");
        }
    }
}

TEST_F(BackInTheLobby, EveryButtonOfTheGamePageOpensItsScreenOrSaysThatItIsComing) {
    Grant(RewardType::Exp, 40'000);
    for (int battle = 0; battle < 12; ++battle) {
        Played(kFirstStage, 0, /*won=*/true);
    }
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    // Both counters are checked at the end. Hidden buttons are skipped, so without them the test
    // would pass with nothing on the page.
    int opened = 0;
    int coming = 0;
    for (const char* button :
         {"oBtnAttendance", "oBtnQuest", "oEvent2M", "oSeasonPass", "oAdReward", "oBtnGuild", "oDailyDungeon",
          "oInviteFriend", "oBtnFirstPurchase", "oNoAds", "battle", "TopBar/account", "TopBar/menu"}) {
        SCOPED_TRACE(button);
        if (!IsVisible(button)) {
            continue;
        }
        Play(fmt::format("wait-for {}; tap {}; wait 0.5", button, button));
        // The answers are looked for in order: a popup in front, then a page that has moved, then
        // a toast. A tap that brings none of them becomes "nothing" and fails below.
        const UIPopUp* front = PopUpManager::GetFrontPopup();
        const bool otherPage =
            !IsVisible("Page_Game") || driver::ScreenRectOf(*driver().Find("Page_Game")).min.x != 0;
        const std::string what = front                              ? std::string(front->node()->name())
                                 : otherPage                        ? "Page"
                                 : IsVisible("ToastManager/bubble") ? TextOf("ToastManager/bubble")
                                                                    : "nothing";
        // The one toast accepted is the notice that the screen is still to come. Another toast's
        // text fails the check in the other branch.
        if (what == Lan::Get("Str_Fixing")) {
            ++coming;
        } else {
            EXPECT_TRUE(what.starts_with("Popup_") || what == "Page") << what;
            ++opened;
        }
        // One tap may open several popups, so Escape is pressed until none is left. The limit of
        // ten keeps a popup that ignores the key from hanging the test.
        for (int popup = 0; popup < 10 && PopUpManager::GetFrontPopup(); ++popup) {
            Play("key Escape; wait 0.5");
        }
        if (what == "Page") {
            Play("tap btnGame; wait 1");
        }
        // Gives a toast time to leave, so that it is not taken for the next button's answer.
        Wait(3);
    }
    EXPECT_GE(opened, 4);
    // Of the 13 buttons listed, up to three may be hidden. The others have to answer.
    EXPECT_GE(opened + coming, 10);
}

// The back key folds in the event's panel of buttons, as a tap beside it would, before it asks to quit.
TEST_F(BackInTheLobby, TheBackKeyFoldsInAPanelOfButtonsBeforeItAsksToQuit) {
    Grant(RewardType::Exp, 40'000);
    for (int battle = 0; battle < 12; ++battle) {
        Played(kFirstStage, 0, /*won=*/true);
    }
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    // The panel has to exist and be open before the key is pressed, or its absence afterwards
    // would prove nothing.
    ASSERT_TRUE(IsVisible("oBtnEvent"));
    Play("tap oBtnEvent; wait 0.5");
    ASSERT_TRUE(IsVisible("oBtnEvent/oSelection"));

    Play("key Escape; wait 0.5");
    EXPECT_FALSE(IsVisible("oBtnEvent/oSelection"));
    // The first press must be used up by the panel: it folds in and no question appears yet.
    EXPECT_EQ(PopUpManager::GetFrontPopup(), nullptr);

    Play("key Escape; wait 0.5");
    const UIPopUp* front = PopUpManager::GetFrontPopup();
    // An ASSERT, because the pointer is used on the next line.
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->node()->name(), "Popup_Common");
}

// The record of new things only says what is new; the lobby sets the red dot from it as it changes.
TEST_F(BackInTheLobby, TheHeroRedDotFollowsTheBadges) {
    constexpr UnitType kSecond{102};
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    // The dot is read straight after the change with no wait between, so it has to be updated
    // within the call itself.
    LocalSaving::GetBrandNew().AddHero(kSecond);
    EXPECT_TRUE(RedDots::GetTicker(TickerType::NewHero));
    // This was the badge that lit the dot, so removing it must put the dot out again.
    LocalSaving::GetBrandNew().RemoveHero(kSecond);
    EXPECT_FALSE(RedDots::GetTicker(TickerType::NewHero));
}

TEST_F(BackInTheLobby, TheGamePageShowsTheHerosPetsHousesAndBackground) {
    constexpr UnitType kPet{901};
    constexpr HouseType kHouse{1};
    constexpr HouseType kAutumn{302};
    // The pet and both houses are given through the test server, and Await holds the test until
    // the change has been answered, so they can be equipped below.
    ASSERT_TRUE(Await<CallBack_Change>([&](auto done) {
                    server().StorageChange(
                        [&] {
                            API::GetRewards(
                                {Reward::GetReward(RewardType::Pet, 1, kPet, PetGrade::Rare),
                                 Reward::GetReward(RewardType::House, 1, kHouse, HouseGrade::Rare),
                                 Reward::GetReward(RewardType::House, 1, kAutumn, HouseGrade::Normal)});
                        },
                        &owner, done);
                }).success);
    const UnitType hero = HeroHelper::First_Hero;
    // An empty slot keeps its place, with nothing drawn.
    const auto spriteOf = [this](std::string_view slot) {
        const Image* image = driver().Find(slot)->Get<Image>();
        // A disabled image is reported as an empty name, which lets an empty slot and a filled one
        // be compared by the same string check.
        return image->IsEnabled() ? image->sprite().name() : "";
    };

    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    // The empty state is checked first, so that the icons and the background found later are known
    // to come from the equipping.
    EXPECT_EQ(spriteOf("Page_Game/pet1"), "");
    EXPECT_EQ(spriteOf("Page_Game/house1"), "");
    EXPECT_TRUE(IsVisible("Bg_Meadow"));

    // Pets are equipped by the id of the owned one and not by their type. The single pet given
    // above is the first in the list.
    LocalSaving::GetInventory().EquipPet(hero, PetData::info().l_p.front().id, 0);
    const HouseData& houses = HouseData::info();
    for (const HouseData::House& house : houses.l_h) {
        // The autumn house goes into slot 6 and the other into slot 0. Slot 0 is drawn as house1,
        // while the house in slot 6 changes the background.
        LocalSaving::GetInventory().EquipHouse(hero, house.id, house.t == kAutumn ? 6 : 0);
    }
    // The lobby is loaded again so that it is drawn with the new equipment.
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    EXPECT_EQ(spriteOf("Page_Game/heroIcon"), HeroDisplay::GetHeroLobby(hero, 0));
    EXPECT_EQ(spriteOf("Page_Game/pet1"), PetDisplay::GetLobbyIcon(kPet));
    // One pet was equipped, so the second place must remain empty.
    EXPECT_EQ(spriteOf("Page_Game/pet2"), "");
    EXPECT_EQ(spriteOf("Page_Game/house1"), HouseDisplay::GetLobbyIcon(kHouse));
    EXPECT_TRUE(IsVisible("Bg_Autumn"));
    // The new background must replace the old one rather than lie over it.
    EXPECT_FALSE(IsVisible("Bg_Meadow"));
}

TEST_F(BackInTheLobby, TheTopBarShowsTheCurrenciesOfThePopupInFront) {
    using enum RewardType;
    struct Case {
        PopUpState popup;
        bool overPopup;
        std::vector<RewardType> shown;
    };
    // Screens of their own, for the rule alone.
    // Stand-ins for the screens, for the bar alone.
    Templates::Replace("Popup_GuildMain", R"(<Popup class="UIPopUp" title="Str_Notice" barOver="true"
                                              barCurrencies="GuildPoint GuildShopCoin"/>)");
    // This template leaves barOver out, so the bar has to stay under the popup although its
    // currencies differ from the plain ones.
    Templates::Replace("Popup_PetInfo", R"(<Popup class="UIPopUp" title="Str_Notice"
                                            barCurrencies="Gold Pet_Cube_Select Pet_Cube_Random"/>)");
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    // Reads the icons of the cost entries that are switched on, in their order on the bar. The
    // expected lists are compared in that order too.
    const auto shownIcons = [this] {
        std::vector<std::string> icons;
        for (const Node* cost : driver().Find("TopBar/costs")->children()) {
            if (cost->IsActiveSelf()) {
                icons.push_back(cost->Find<Image>("icon")->sprite().name());
            }
        }
        return icons;
    };
    // The first two rows use the replaced templates. The third keeps its own and expects the plain
    // Gold and Dia.
    for (const Case& front :
         {Case{PopUpState::Popup_GuildMain, true, {GuildPoint, GuildShopCoin}},
          Case{PopUpState::Popup_PetInfo, false, {Gold, Pet_Cube_Select, Pet_Cube_Random}},
          Case{PopUpState::Popup_DailyCheck, false, {Gold, Dia}}}) {
        SCOPED_TRACE(EnumName(front.popup));
        PopUpManager::Show(front.popup);
        Play("wait 0.5");
        std::vector<std::string> expected;
        for (const RewardType type : front.shown) {
            // The icon depends on the type of currency, so an amount of 0 will do.
            expected.push_back(RewardDisplay::GetIcon(Reward::GetReward(type, 0)));
        }
        EXPECT_EQ(shownIcons(), expected);
        // The canvas overrides its sorting when the bar has to stand over the popup.
        EXPECT_EQ(driver().Find("TopBar")->Get<Canvas>()->overrideSorting(), front.overPopup);
        // A message on top changes nothing.
        Popup_Common::Show("?");
        Play("wait 0.5");
        EXPECT_EQ(shownIcons(), expected);
        // The message lies in front, so it is answered first and Escape then closes the popup
        // below. The next row starts with nothing open.
        Play("tap Popup_Common/btYes; key Escape; wait 0.5");
    }
    // With the last popup gone the bar must be back to its plain currencies.
    EXPECT_EQ(shownIcons(), (std::vector{RewardDisplay::GetIcon(Reward::GetReward(Gold, 0)),
                                         RewardDisplay::GetIcon(Reward::GetReward(Dia, 0))}));
}

// Each popup's template says what the top bar shows over it. These are the screens whose bar differs from the
// plain one (Gold and Dia, under the popup); every other popup must keep the plain bar.
TEST_F(BackInTheLobby, EveryPopupTellsTheTopBarWhatItShows) {
    using enum PopUpState;
    using enum RewardType;
    // The defaults describe the plain bar, so an entry in the table names just what differs from
    // it. With keep set, the bar stays as it was and the other two fields are not compared.
    struct Bar {
        bool keep = false;
        bool over = false;
        std::vector<RewardType> currencies{Gold, Dia};
    };
    // A popup without an entry is held to the plain bar. A new popup with a bar of its own
    // therefore needs a row here, or the test fails on it.
    const std::map<PopUpState, Bar> kBars{
        {Popup_Network, {.keep = true}},
        {Popup_Common, {.keep = true}},
        {Popup_RewardInfo, {.keep = true}},
        {Popup_ItemPreview, {.keep = true}},
        // The chat window floats over whatever is open, and leaves the bar to it.
        {Popup_Chatting, {.keep = true}},
        // The store's purchase sheet stands over whatever sells.
        {Popup_Purchase, {.keep = true}},
        {Popup_ItemInfo, {.over = true, .currencies = {Cube_Select, Cube_Random}}},
        {Popup_AbilitySelect, {.over = true, .currencies = {Cube_Select, Cube_Random}}},
        {Popup_AbilityChange, {.over = true, .currencies = {Cube_Select, Cube_Random}}},
        {Popup_AbilityInfo, {.over = true}},
        {Popup_SeasonAbility, {.over = true}},
        {Popup_SeasonAbilityInfo, {.over = true}},
        {Popup_GuildCreate, {.over = true}},
        {Popup_SeasonPass, {.over = true}},
        {Popup_SPassBuyScore, {.over = true}},
        {Popup_RelicsAbilitySelect, {.over = true, .currencies = {Relics_Cube_Select}}},
        {Popup_RelicsAbilityChange, {.over = true, .currencies = {Relics_Cube_Random}}},
        {Popup_PetAbilitySelect, {.over = true, .currencies = {Pet_Cube_Select}}},
        {Popup_PetAbilityChange, {.over = true, .currencies = {Pet_Cube_Random}}},
        {Popup_PetInfo, {.currencies = {Gold, Pet_Cube_Select, Pet_Cube_Random}}},
        {Popup_RelicsInfo, {.currencies = {Gold, Relics_Cube_Select, Relics_Cube_Random}}},
        {Popup_GuildLobby, {.over = true, .currencies = {GuildPoint, GuildShopCoin}}},
        {Popup_GuildJoin, {.over = true, .currencies = {GuildPoint, GuildShopCoin}}},
        {Popup_GuildMain, {.over = true, .currencies = {GuildPoint, GuildShopCoin}}},
        {Popup_GuildShop, {.over = true, .currencies = {GuildPoint, GuildShopCoin}}},
        {Popup_GuildRename, {.over = true, .currencies = {GuildPoint, GuildShopCoin}}},
    };
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    int walked = 0;
    // Walking the whole enum instead of the table brings new popups into the check without anyone
    // adding them.
    for (const PopUpState state : EnumValues<PopUpState>()) {
        // The battle's popups ask for a battle.
        if (state == None || state == Popup_BonusSelect || !PopUpManager::IsAvailable(state)) {
            continue;
        }
        SCOPED_TRACE(EnumName(state));
        // The bar is a reference into the popup on show, so it has to be read before HideAll.
        const UIPopUp::TopBar& bar = PopUpManager::Show(state)->topBar();
        const Bar wanted = kBars.contains(state) ? kBars.at(state) : Bar{};
        EXPECT_EQ(bar.keep, wanted.keep);
        // A popup that keeps the bar has no say in its place or currencies, so neither is looked
        // at.
        if (!wanted.keep) {
            EXPECT_EQ(bar.over, wanted.over);
            EXPECT_EQ(bar.currencies, wanted.currencies);
        }
        // Everything is closed between two popups, so that one does not open over the last.
        PopUpManager::HideAll();
        ++walked;
    }
    // Guards against a walk that skipped nearly everything and so checked nothing.
    EXPECT_GT(walked, 20);
}

// Brings the account to the battle that opens the Ability page. Four battles are recorded directly
// and the fifth goes through the battle scene, so the lobby is entered the way a player returns to
// it.
class FifthBattle : public BackInTheLobby {
protected:
    // Plays the fifth battle and comes back into the lobby, where the Ability page opens.
    void BackFromTheFifthBattle() {
        for (int battle = 0; battle < 4; ++battle) {
            Played(kFirstStage, 0, /*won=*/true);
        }
        // The result is left before the battle scene is entered, and the return to the lobby
        // follows in the same script.
        LeaveResult(kFirstStage);
        Play(fmt::format("battle Stage_1:0; wait 1; scene {}", SceneManager::kLobby));
        WaitUntil([] { return QuestData::info().p == 5; });
        // Leaves the lobby time to put up its hand before a test looks for it.
        Play("wait 2");
    }
};

// A hand points at the Ability page when it opens, unless the page is not built yet; and it stands alone: the
// hint towards the next battle waits until it has been followed.
TEST_F(FifthBattle, AHandPointsAtTheAbilityPageAfterTheFifthBattleOnceThePageIsBuilt) {
    BackFromTheFifthBattle();
    // The expectation follows from whether the page has content: a hand is required if it has, and
    // forbidden if not.
    const bool built = PageManager::HasContent(PageType::Ability);
    EXPECT_EQ(IsVisible("btnAbility/TutorialHand"), built);
    // Holds in both cases: the hint towards the next battle may appear alone but not beside the
    // hand on the Ability button.
    EXPECT_LE(driver::FindVisible("TutorialHand").size(), 1u);
    if (built) {
        Play("tap btnAbility; wait 1");
        // Pressing the button the hand points at must take the hand away and bring the page in.
        EXPECT_FALSE(IsVisible("btnAbility/TutorialHand"));
        EXPECT_EQ(driver::ScreenRectOf(*driver().Find("Page_Ability")).min.x, 0);
    }
}

TEST_F(BackInTheLobby, AHandStaysUntilItsOwnButtonIsPressedAndCountsEveryBinding) {
    using enum TutoType;
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    Node* anchor = TrTuto::GetTr(Dungeon);
    // The hand needs an anchor to hang on, so the test stops here if there is none.
    ASSERT_TRUE(anchor);
    int ended = 0;
    // The callback counts how often the hand's lesson ends, which tells a single ending from one
    // for each binding.
    Lobby::ShowTutoHand(anchor, Dungeon_Tuto)->AddTutoCallBack(&owner, [&] { ++ended; });
    // The same anchor again: one hand, bound twice.
    Lobby::ShowTutoHand(anchor, Dungeon_Tuto);
    Play("wait 0.5");
    // Binding the same anchor twice must not draw two hands over each other.
    EXPECT_EQ(driver::FindVisible("battle/TutorialHand").size(), 1u);

    // Visits another page and comes back without pressing the battle button. Neither the hand nor
    // the counter may react.
    Play("tap btnInventory; wait 0.5; tap btnGame; wait 0.5");
    EXPECT_TRUE(IsVisible("battle/TutorialHand"));
    EXPECT_EQ(ended, 0);

    Play("tap battle; wait 0.5");
    EXPECT_FALSE(IsVisible("battle/TutorialHand"));
    // One press ends the hand once, although it was bound twice.
    EXPECT_EQ(ended, 1);
    // One binding is still counted until the tutorial is ended.
    EXPECT_TRUE(Ef_TouchHand::IsTutoActivated(Dungeon_Tuto));
    // One call must clear the binding that was left, whatever the count.
    Ef_TouchHand::EndTuto(Dungeon_Tuto);
    EXPECT_FALSE(Ef_TouchHand::IsTutoActivated(Dungeon_Tuto));

    // A scene change takes every hand away.
    Play("key Escape; wait 0.5");
    // Ends the lesson once more before the new hand is shown, so that no binding from the part
    // above is carried into this one.
    Ef_TouchHand::EndTuto(Dungeon_Tuto);
    Lobby::ShowTutoHand(TrTuto::GetTr(Dungeon), Dungeon_Tuto);
    Play(fmt::format("scene {}; wait 0.5", SceneManager::kLobby));
    EXPECT_FALSE(IsVisible("TutorialHand"));
    // The count must go with the hand. Nothing called EndTuto after the last binding, so the scene
    // change has to clear it.
    EXPECT_FALSE(Ef_TouchHand::IsTutoActivated(Dungeon_Tuto));
}

TEST_F(BackInTheLobby, TheStoryWaitsForATapOnEachPageAndTheLastTapCloses) {
    Play(fmt::format("scene {}; popup Popup_OptionCategory; tap text:Story; wait 0.5", SceneManager::kLobby));
    EXPECT_EQ(TextOf("Popup_Comic/tPage"), "1 / 4");
    // Asks the button itself whether it can be pressed, since it may be drawn while disabled.
    const auto backArrowWorks = [&] {
        return driver().Find("Popup_Comic/prev")->Get<Button>()->IsInteractable();
    };
    EXPECT_FALSE(backArrowWorks()) << "nothing comes before the first page";
    // Tapping the disabled arrow must leave the story on its first page.
    Play("tap Popup_Comic/prev; wait 0.1");
    EXPECT_EQ(TextOf("Popup_Comic/tPage"), "1 / 4");
    // A slow reader is waited for, long after the page's picture has stopped panning.
    Play("wait 20");
    EXPECT_EQ(TextOf("Popup_Comic/tPage"), "1 / 4");
    Play("tap Popup_Comic/next; wait 0.1");
    EXPECT_EQ(TextOf("Popup_Comic/tPage"), "2 / 4");
    EXPECT_TRUE(backArrowWorks());
    // Forward to page 3 and back to page 2, with no wait between the taps: both must count even in
    // quick succession.
    Play("tap Popup_Comic/next; tap Popup_Comic/prev; wait 0.1");
    EXPECT_EQ(TextOf("Popup_Comic/tPage"), "2 / 4");
    // Two taps lead from page 2 to page 4. The long wait then shows that the last page does not
    // close by itself either.
    Play("tap Popup_Comic/next; tap Popup_Comic/next; wait 20");
    EXPECT_EQ(TextOf("Popup_Comic/tPage"), "4 / 4");
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Comic));
    // There is no fifth page, so the same button that turned the pages now closes the story.
    Play("tap Popup_Comic/next; wait 0.1");
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Comic));
}

}  // namespace
}  // namespace game
