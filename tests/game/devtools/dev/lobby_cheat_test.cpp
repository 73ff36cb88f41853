#include "engine/ui/dropdown.h"
#include "game/battle/maps/dungeon_data.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/catalogue/unit_type.h"
#include "game/devtools/dev/cheat_menu.h"
#include "game/foundation/chart.h"
#include "game/foundation/constant.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/player/cost_data.h"
#include "game/player/etc.h"
#include "game/player/guild_data.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/pet_data.h"
#include "game/player/quest_data.h"
#include "game/player/tower_data.h"

namespace game {
namespace {

// A signed-in player in the lobby of a development build, with the developer menu open.
class LobbyCheat : public BackInTheLobby {
protected:
    void SetUp() override {
        BackInTheLobby::SetUp();
        Play(fmt::format("scene {}; wait 1; tap UiFPS; wait 0.5", SceneManager::kLobby));
        ASSERT_TRUE(IsVisible("Popup_Cheat_OutGame"));
    }
    // Types into a field of the menu in place of what it held, scrolling down to it first.
    void Fill(std::string_view field, std::string_view text) {
        ScrollTo(field);
        Play(fmt::format("tap {}; key End", field));
        for (int letter = 0; letter < 12; ++letter) {
            Play("key Backspace");
        }
        Play(text.empty() ? std::string("key Enter") : fmt::format("type {}; key Enter", text));
    }
    void Press(std::string_view button) {
        ScrollTo(button);
        Play(fmt::format("tap {}; wait 0.5", button));
    }
    void ScrollTo(std::string_view target) { ScrollMenuTo(*this, driver(), "Popup_Cheat_OutGame", target); }
};

TEST_F(LobbyCheat, TheFrameCounterOpensTheMenuOfADevelopmentBuild) {
    EXPECT_TRUE(Constant::IsQA);
    Play("key Escape; wait 0.5; key Space; wait 0.5");
    EXPECT_TRUE(IsVisible("Popup_Cheat_OutGame"));
}

TEST_F(LobbyCheat, AnyRewardNeedsAKnownTypeAndACountAndIsShownWhenGranted) {
    const std::int64_t gold = Held(RewardType::Gold);
    // Neither an unknown name nor a missing count grants anything.
    Fill("_rewardType", "Golden");
    Fill("_rewardCount", "500");
    Press("grant");
    EXPECT_EQ(Held(RewardType::Gold), gold);
    EXPECT_FALSE(IsVisible("Popup_AcquiredItem"));

    // The type by name, then by number; the id fields stay empty.
    for (const char* type : {"Gold", "1"}) {
        SCOPED_TRACE(type);
        Play("popup Popup_Cheat_OutGame");
        Fill("_rewardType", type);
        Press("grant");
        EXPECT_TRUE(IsVisible("Popup_AcquiredItem"));
        PopUpManager::HideAll();
    }
    EXPECT_EQ(Held(RewardType::Gold), gold + 1000);
}

TEST_F(LobbyCheat, TheBoundButtonsGrantCurrenciesHeroesAndItems) {
    const std::int64_t gold = Held(RewardType::Gold);
    const std::int64_t dia = Held(RewardType::Dia);
    Press("gold1");
    Press("dia1");
    EXPECT_EQ(Held(RewardType::Gold), gold + 10'000);
    EXPECT_EQ(Held(RewardType::Dia), dia + 1'000);

    Fill("_heroID", "Hero_3");
    Press("hero1");
    EXPECT_NE(HeroData::info().GetHero(UnitType::Hero_3), nullptr);

    // An item without a level comes at level 1, in the grade of the drop-down; a second of a type that is
    // owned goes into storage.
    const auto epicAxes = [] {
        const auto isOne = [](const ItemData::Item& item) {
            return item.t == ItemType::Axe && item.g == ItemGrade::Epic && item.lv == 1;
        };
        return std::ranges::count_if(ItemData::info().l_i, isOne) +
               std::ranges::count_if(ItemData::info().l_lamp, isOne);
    };
    const auto before = epicAxes();
    Fill("_itemID", "Axe");
    ScrollTo("_itemGrade");
    driver().Find("_itemGrade")->Get<Dropdown>()->SetValue(static_cast<int>(ItemGrade::Epic));
    Press("getItem");
    EXPECT_EQ(epicAxes(), before + 1);
}

TEST_F(LobbyCheat, ClearingEveryMapCountsOneWonGameOnEachAndIsSaved) {
    Press("clearAllMap");
    Wait(1);
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_MapManager)) {
        ASSERT_EQ(Wins(row.id()), 1) << row.id();
    }
    // What was saved, not only what is in memory.
    Reopen();
    driver().SignIn();
    EXPECT_EQ(Wins(kFirstStage), 1);
}

TEST_F(LobbyCheat, SeedsOffersAndTheEventsAreReachable) {
    GuildDungeon2Data::cheat = 0;
    DailyDungeonData::cheat = 0;
    Press("guildDungeon2");
    Press("guildDungeon2");
    Press("dailyDungeon");
    EXPECT_EQ(GuildDungeon2Data::cheat, 2);
    EXPECT_EQ(DailyDungeonData::cheat, 1);
    GuildDungeon2Data::cheat = 0;
    DailyDungeonData::cheat = 0;

    // A package by its name: offered from now on for its hours, in its own popup where the game has it.
    Fill("_shopID", "Pack_FireBlade");
    const DateTime pressed = ServerManager::GetServerTime();
    Press("showPackage");
    EXPECT_FALSE(IsVisible("Popup_Cheat_OutGame"));
    EXPECT_EQ(IsVisible("Popup_NewPackage"), PopUpManager::IsAvailable(PopUpState::Popup_NewPackage));
    const auto* offer = LocalSaving::GetEtc().localShop.GetP2(ShopID::Pack_FireBlade);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->hour, 72);
    const DateTime opened = MainUiHelper::StringToDateTime(offer->f_o);
    EXPECT_LE((opened - pressed).TotalMinutes(), 0.05);
    EXPECT_GE((opened - pressed).TotalMinutes(), -0.05);

    for (const char* event : {"roulette", "board"}) {
        SCOPED_TRACE(event);
        PopUpManager::HideAll();
        Play("popup Popup_Cheat_OutGame");
        Press(event);
        const PopUpState state =
            std::string_view(event) == "roulette" ? PopUpState::Popup_Roulette : PopUpState::Popup_Board;
        EXPECT_TRUE(PopUpManager::IsPopupShowing(state));
    }
}

TEST_F(LobbyCheat, AResetTimerTakesItsTypeByNameOrNumber) {
    for (const char* type : {"AD_Dia", "1"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                        API::DoTimer(TimerType::AD_Dia, ServerManager::GetServerTime(), {&owner, done});
                    }).success);
        ASSERT_EQ(CostData::info().GetTimerCount(TimerType::AD_Dia, ServerManager::GetServerTime()), 1);
        Fill("_timerType", type);
        Press("resetTimer");
        EXPECT_EQ(CostData::info().GetTimerCount(TimerType::AD_Dia, ServerManager::GetServerTime()), 0);
    }
}

TEST_F(LobbyCheat, EveryOtherButtonDoesWhatItSays) {
    // Before the experience below, which ends the offers meant for low levels.
    // Every package that has hours on offer, for ten times as long.
    Press("showAllPack");
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Shop)) {
        if (row.Int("Pack_Limit") > 0) {
            const auto* offer = LocalSaving::GetEtc().localShop.GetP2(ShopID{row.id()});
            ASSERT_NE(offer, nullptr) << row.id();
            EXPECT_EQ(offer->hour, row.Int("Pack_Limit") * 10) << row.id();
        }
    }

    const auto pets = [] { return PetData::info().l_p.size(); };
    const struct {
        const char* field;
        const char* typed;
        const char* button;
        std::function<std::int64_t()> measure;
        std::int64_t change;
    } cases[] = {
        {"_towerID", "Tower_7", "tower10",
         [] {
             const auto* tower = TowerData::info().GetTower(UnitType::Tower_7);
             return tower ? std::int64_t{tower->c} : -1;
         },
         // Tower_7 is in the starting deck: the copies are its spare pieces.
         10},
        {"_petID", "Pet_1", "getPet", pets, 1},
        {"_petID", "Pet_Nobody", "getPet", pets, 0},
        {"", "", "exp2", [] { return HeroData::info().exp; }, 100'000},
        {"", "", "gold2", [] { return Held(RewardType::Gold); }, 1'000'000},
        {"", "", "dia2", [] { return Held(RewardType::Dia); }, 100'000},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.button);
        const std::int64_t before = entry.measure();
        if (*entry.field) {
            Fill(entry.field, entry.typed);
        }
        Press(entry.button);
        EXPECT_EQ(entry.measure() - before, entry.change);
    }

    // The join date moves a day back, so the newcomer's wait is over.
    Press("guildCheat");
    EXPECT_NEAR(
        (ServerManager::GetServerTime() - MainUiHelper::StringToDateTime(ServerManager::Get().guild.l))
            .TotalHours(),
        24, 0.1);

    // Any screen by its number; a number that is no screen opens nothing.
    Fill("_popupID", "123456");
    Press("showPopup");
    EXPECT_FALSE(IsVisible("Popup_Info"));
    Fill("_popupID", std::to_string(static_cast<int>(PopUpState::Popup_Info)));
    Press("showPopup");
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Info));
    PopUpManager::HideAll();

    for (const auto& [button, scene] :
         {std::pair{"testScript", "90.TestScript"}, {"clientServer", "91.ClientServer"}}) {
        Play(fmt::format("scene {}; wait 1; tap UiFPS; wait 0.5", SceneManager::kLobby));
        Press(button);
        Wait(1);
        EXPECT_EQ(World::SceneName(), scene);
    }
}

}  // namespace
}  // namespace game
