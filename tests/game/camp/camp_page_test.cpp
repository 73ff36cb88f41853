/*
 * Plays through the camp page as a player would: placing and taking down houses, the lesson,
 * locks, selling, upgrading, merging and the catalogue. Tests furnish a player, open the camp and
 * run tap scripts, then compare the widgets with the player's records, since either could be right
 * while the other is stale. Cards are found by their position in the list, which CardOf works out
 * from the record, so it must be asked again after houses come or go. Server answers take time, so
 * changes that are written there are awaited with WaitUntil before they are checked.
 */
#include <gmock/gmock.h>

#include "backend/protocol.h"
#include "driver/targets.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/camp/camp_fixture.h"
#include "game/catalogue/house_helper.h"
#include "game/collection/houses/popup_house_info.h"
#include "game/collection/houses/popup_mix_house.h"
#include "game/display/house_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby/tuto_hand.h"
#include "game/lobby_pages/camp/page_camp.h"
#include "game/lobby_pages/camp/ui_camp_setting.h"

namespace game {
namespace {

constexpr int kTent = 1;      // a Normal structure, open from level 1
constexpr int kWoodshed = 2;  // another structure
constexpr int kBird = 201;    // an ornament
constexpr int kAutumn = 302;  // a background

// Helpers to find cards, slots and popups. They look up the live page and popups at each call, so
// the camp or the popup in question has to be open.
class CampPage : public CampTest {
protected:
    // "card#N" of the house in the open list, which keeps the record's order until the sort button is used.
    static std::string CardOf(std::int64_t id) {
        // Only houses of the same sort are counted, as each tab lists one sort, and counting
        // starts at 1. With tent, tent, woodshed given in that order, the newest comes first: the
        // woodshed is card#1, the newer tent card#2 and the older one card#3. The id must belong
        // to a house the player has.
        const HouseSort sort = HouseHelper::GetSort(HouseData::info().GetHouse(id)->t);
        int n = 0;
        for (const HouseData::House& house : HouseData::info().l_h) {
            if (HouseHelper::GetSort(house.t) == sort) {
                ++n;
                if (house.id == id) {
                    return fmt::format("card#{}", n);
                }
            }
        }
        // Marks the test as failed but lets it run on, with an empty name that finds no card.
        ADD_FAILURE() << "no card for house " << id;
        return {};
    }
    // Slots count from 0 here, while the names in tap scripts count from 1: Slot(1) is the one
    // behind tap#2.
    static UiHouse& Slot(int idx) { return *UiCampSetting::instance()->Slots().at(idx); }
    static Popup_HouseInfo* Info() {
        return PopUpManager::GetPopup(PopUpState::Popup_HouseInfo)->node()->Get<Popup_HouseInfo>();
    }
    // The merge popup as it is, without showing it again.
    static Popup_Mix_House& Mix() {
        return *PopUpManager::GetPopup(PopUpState::Popup_Mix_House)->node()->Get<Popup_Mix_House>();
    }
    static int Filled(const Popup_Mix_House& mix) {
        return static_cast<int>(
            std::ranges::count_if(mix.Materials(), [](const auto& slot) { return !slot->IsEmpty(); }));
    }
    // Houses of that type by grade, lowest first.
    static std::vector<int> Grades(int type) {
        std::vector<int> grades;
        for (const HouseData::House& house : HouseData::info().l_h) {
            if (house.t == HouseType{type}) {
                grades.push_back(ToInt(house.g));
            }
        }
        // Sorting makes the result independent of the record's order, so tests can compare with a
        // plain list.
        std::ranges::sort(grades);
        return grades;
    }
};

TEST_F(CampPage, AHouseGoesIntoTheOpenSlotThatThePlayerTapsAndOnlyOneOfAKindStands) {
    Furnish({{kTent, 0}, {kTent, 0}, {kWoodshed, 1}});
    const std::vector<std::int64_t> tents = HousesOf(kTent);
    const std::int64_t woodshed = HousesOf(kWoodshed).front();
    OpenCamp();

    Play(fmt::format("tap {}; wait 0.5; tap Popup_HouseInfo/oBtnEquip; wait 0.5", CardOf(tents[0])));
    EXPECT_FALSE(IsVisible("Popup_HouseInfo"));
    // Both structure slots offer to take it; the ornaments' do not.
    EXPECT_TRUE(Slot(0).GetBtnSet()->IsActive());
    EXPECT_TRUE(Slot(1).GetBtnSet()->IsActive());
    EXPECT_FALSE(Slot(2).GetBtnSet()->IsActive());
    // Both structure slots show their button, so the second one belongs to slot index 1. Choosing
    // it over the first shows that the tapped slot counts, not the first free one.
    Play("tap oSetBtn#2; wait 0.5");
    EXPECT_EQ(Camp()[1], tents[0]);
    EXPECT_FALSE(Slot(0).GetBtnSet()->IsActive()) << "placing ends the equip mode";
    EXPECT_EQ(Slot(1).node()->Find<Image>("icon")->sprite().name(),
              HouseDisplay::GetLobbyIcon(HouseType{kTent}));

    // A second tent is refused while one stands.
    Play(fmt::format("tap {}; wait 0.5; tap Popup_HouseInfo/oBtnEquip; wait 0.2", CardOf(tents[1])));
    // The refusal is a toast, which is why the wait before it is short. The details stay open and
    // no slot offers itself.
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_Warning_Same"));
    EXPECT_TRUE(IsVisible("Popup_HouseInfo"));
    Play("tap Popup_HouseInfo/close; wait 0.5");

    // The placed house opens from its slot, and can be taken down there.
    Play(fmt::format("tap {}; wait 0.5; tap Popup_HouseInfo/oBtnEquip; wait 0.5; tap oSetBtn#1; wait 0.5",
                     CardOf(woodshed)));
    EXPECT_EQ(Camp()[0], woodshed);
    Play("tap tap#2; wait 0.5");
    ASSERT_TRUE(IsVisible("Popup_HouseInfo/oBtnUnEquip"));
    // The popup must show the house in the tapped slot, not the one last opened from the list.
    EXPECT_EQ(Info()->ID(), tents[0]);
    Play("tap Popup_HouseInfo/oBtnUnEquip; wait 0.5");
    // Taking a house down empties its own slot; the others do not move up.
    EXPECT_EQ(Camp()[1], Inventory::EMPTY);
    EXPECT_EQ(Camp()[0], woodshed);
}

// The camp's lesson: from the page's button to the ornament tab, the new ornament, its equip button and at
// last the first ornament slot that is open, which shows its set button only once the ornament is to be
// placed.
TEST_F(CampPage, TheCampLessonLeadsFromTheOrnamentTabToTheNewOrnamentItsEquipButtonAndAnOpenSlot) {
    Furnish({{kTent, 0}, {kBird, 0}});
    // Marks the bird as new, because the lesson leads to a new ornament.
    LocalSaving::GetBrandNew().AddHouse(HousesOf(kBird)[0], HouseSort::Consumable);
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    // The lesson is started in the lobby before the camp is opened, from the page's button through
    // to the equip button in the details.
    Lobby::ShowTutoHand(TrTuto::GetTr(TutoType::Page_Camp), TutoType::HouseInfo_Equip);
    // Each hand hangs under the widget it points at, so the parents' names tell where the lesson
    // is. Comparing the whole list also proves that just one hand is showing.
    const auto pointedAt = [] {
        std::vector<std::string> anchors;
        for (const Node* hand : driver::FindVisible("TutorialHand")) {
            anchors.push_back(hand->parent()->name());
        }
        return anchors;
    };
    Play("wait 0.3; tap btnCamp; wait 1");
    EXPECT_THAT(pointedAt(), testing::ElementsAre("tabOrnament"));
    Play("tap tabOrnament; wait 0.5");
    EXPECT_THAT(pointedAt(), testing::ElementsAre("card"));
    Play(fmt::format("tap {}; wait 0.5", CardOf(HousesOf(kBird)[0])));
    EXPECT_THAT(pointedAt(), testing::ElementsAre("oBtnEquip"));
    Play("tap Popup_HouseInfo/oBtnEquip; wait 0.5");
    // The first ornament slot (index 2) is open from the start.
    const std::vector<Node*> hands = driver::FindVisible("TutorialHand");
    ASSERT_EQ(hands.size(), 1u);
    // Compares the node itself, since every slot has a set button and its name would not tell
    // which.
    EXPECT_EQ(hands.front()->parent(), Slot(2).GetBtnSet());
}

TEST_F(CampPage, ASlotShowsItsLockAndEmptyLotOnlyOnItsOwnTabAndALockedSlotTakesNothing) {
    struct Case {
        int accountLv;
        bool secondStructureLocked;
    };
    // One level below the unlock and the unlock level itself, with all else the same.
    for (const Case& row : {Case{29, true}, Case{30, false}}) {
        SCOPED_TRACE(row.accountLv);
        Furnish({{kTent, 0}, {kBird, 0}}, {}, row.accountLv);
        OpenCamp();
        // Slot index 1 is the second structure slot and opens at level 30.
        EXPECT_EQ(Slot(1).IsLock(), row.secondStructureLocked);
        EXPECT_TRUE(Slot(0).node()->Find("oEmpty")->IsActive());
        // The ornament slot is empty too, but its empty lot stays hidden while the structures' tab
        // is open.
        EXPECT_FALSE(Slot(2).node()->Find("oEmpty")->IsActive());
        Play(fmt::format("tap {}; wait 0.5; tap Popup_HouseInfo/oBtnEquip; wait 0.5",
                         CardOf(HousesOf(kTent)[0])));
        // In equip mode a locked slot must not offer itself, though it is empty and of the right
        // sort.
        EXPECT_EQ(Slot(1).GetBtnSet()->IsActive(), !row.secondStructureLocked);

        Play("tap tabOrnament; wait 0.5");
        // The lock disappears with the tab even at level 29, where the slot is still locked.
        EXPECT_FALSE(Slot(1).IsLock());
        EXPECT_FALSE(Slot(0).node()->Find("oEmpty")->IsActive());
        EXPECT_TRUE(Slot(2).node()->Find("oEmpty")->IsActive());
        Play("tap tabStructure; wait 0.5");
    }
}

TEST_F(CampPage, ABackgroundPlacedFromItsDetailsGoesToTheSceneryAndItsCardTakesItDown) {
    Furnish({{kTent, 0}, {kAutumn, 2}});
    const std::int64_t autumn = HousesOf(kAutumn).front();
    OpenCamp();
    Play("tap tabScenery; wait 0.5; tap picture; wait 0.5; tap Popup_HouseInfo/oBtnEquip; wait 0.5");
    const Inventory::Slots placed = Camp();
    // A background has a slot of its own, so no set button has to be tapped: equipping from the
    // details places it at once.
    EXPECT_EQ(placed[Inventory::BG_SLOT], autumn);
    EXPECT_EQ(std::ranges::count(placed, autumn), 1) << "no structure slot holds the background";
    EXPECT_TRUE(IsVisible("Page_Camp/camp/sceneries/Bg_Autumn"));
    EXPECT_EQ(TextOf("card/equip"), Lan::Get("Str_UnEquip"));

    // Without a background the meadow is shown. The same button on the card then puts the autumn
    // scenery back, this time without the details.
    Play("tap card/equip; wait 0.5");
    EXPECT_EQ(Camp()[Inventory::BG_SLOT], Inventory::EMPTY);
    EXPECT_TRUE(IsVisible("Page_Camp/camp/sceneries/Bg_Meadow"));
    Play("tap card/equip; wait 0.5");
    EXPECT_EQ(Camp()[Inventory::BG_SLOT], autumn);
}

TEST_F(CampPage, AnEmptyListSaysWhereItsFurnishingsComeFrom) {
    // With a background as the only furnishing, two of the three tabs are empty, and the third
    // shows that the message goes away.
    Furnish({{kAutumn, 2}});
    OpenCamp();
    EXPECT_TRUE(IsVisible("Page_Camp/tEmpty")) << "no structure";
    EXPECT_EQ(TextOf("Page_Camp/tEmpty"), Lan::Get("Str_CampEmpty"));
    Play("tap tabOrnament; wait 0.5");
    EXPECT_TRUE(IsVisible("Page_Camp/tEmpty")) << "no ornament";
    Play("tap tabScenery; wait 0.5");
    EXPECT_FALSE(IsVisible("Page_Camp/tEmpty")) << "the scenery holds the background";

    Furnish({{kTent, 0}});
    OpenCamp();
    EXPECT_FALSE(IsVisible("Page_Camp/tEmpty"));
}

TEST_F(CampPage, ASlotWhoseHouseIsGoneIsDrawnEmptyAndOpensNothing) {
    Furnish({{kTent, 0}});
    constexpr std::int64_t kGone = 9'999;
    // Puts an id that belongs to no house straight into the loadout, as the page itself offers
    // only houses from the list.
    LocalSaving::GetInventory().EquipHouse(Hero(), kGone, 0);
    OpenCamp();
    // The slot must be drawn like a free one, with no icon, no tap and its empty lot, and opening
    // the page must also clear the dead id from the loadout.
    EXPECT_FALSE(Slot(0).node()->Find<Image>("icon")->IsEnabled());
    EXPECT_FALSE(Slot(0).node()->Find<Button>("tap")->IsInteractable());
    EXPECT_TRUE(Slot(0).node()->Find("oEmpty")->IsActive());
    EXPECT_EQ(Camp()[0], Inventory::EMPTY) << "the loadout forgets the house";
    // An empty lot opens nothing either.
    Slot(1).OnClick_House();
    Play("wait 0.5");
    EXPECT_FALSE(IsVisible("Popup_HouseInfo"));
}

TEST_F(CampPage, BulkSaleSellsUpToTheChosenGradeAndSparesLockedAndPlacedHouses) {
    Furnish({{kTent, 0}, {kTent, 0}, {kTent, 0}, {kWoodshed, 1}, {kWoodshed, 2}, {kBird, 0}});
    const std::vector<std::int64_t> tents = HousesOf(kTent);
    // Of three tents of the same grade one is locked, one is placed and one is left, so exactly
    // one may be sold.
    LocalSaving::GetBrandNew().ChangeHouseLock(tents[0]);
    LocalSaving::GetInventory().EquipHouse(Hero(), tents[1], 0);
    const std::int64_t gold = Held(RewardType::Gold);
    OpenCamp();
    // The chooser starts at Normal, and one step takes it to Rare. The sale then covers both
    // grades.
    Play("tap oBtnSellAll; wait 0.5; tap Popup_StorageChuck/next; tap Popup_StorageChuck/confirm");
    WaitUntil([this] { return IsVisible("Popup_AcquiredItem"); });
    EXPECT_EQ(Grades(kTent), (std::vector{0, 0}));
    EXPECT_EQ(Grades(kWoodshed), (std::vector{2})) << "a Unique house is above the chosen Rare";
    EXPECT_EQ(Grades(kBird), (std::vector{0})) << "ornaments are sold from their own tab";
    // One tent and one woodshed are sold, both at level 0, so the gold grows by one Normal and one
    // Rare price.
    EXPECT_EQ(Held(RewardType::Gold) - gold, HouseHelper::GetSellGold(HouseGrade::Normal, 0) +
                                                 HouseHelper::GetSellGold(HouseGrade::Rare, 0));
}

TEST_F(CampPage, TheDetailsUpgradeWithinTheCapAndALockedHouseCannotBeSold) {
    Furnish({{kTent, 0}, {kWoodshed, 5}});
    const std::int64_t tent = HousesOf(kTent).front();
    const std::int64_t gold = Held(RewardType::Gold);
    OpenCamp();
    Play(fmt::format("tap {}; wait 0.5", CardOf(tent)));
    const std::string name = HouseDisplay::GetName(HouseType{kTent}, HouseGrade::Normal);
    EXPECT_EQ(driver().Find("Popup_HouseInfo/tName")->Get<Label>()->text(), name);

    // The level is checked in the record first, once the server has answered; the popup gets half
    // a second more to show the new name and price.
    Play("tap Popup_HouseInfo/upgrade1");
    WaitUntil([&] { return HouseData::info().GetHouse(tent)->l == 1; });
    Play("wait 0.5");
    EXPECT_EQ(Held(RewardType::Gold), gold - HouseHelper::GetUpgradeGold(HouseGrade::Normal, 0, 1));
    EXPECT_EQ(driver().Find("Popup_HouseInfo/tName")->Get<Label>()->text(), fmt::format("[+1] {}", name));
    // Two levels below the cap the triple upgrade is covered, and a tap on it does nothing.
    ASSERT_EQ(HouseHelper::GetUpgradeMax(HouseGrade::Normal), 3);
    EXPECT_TRUE(IsVisible("Popup_HouseInfo/oUpgrade_xn_lock"));
    // Called directly because the cover takes the taps. The handler has to refuse by itself, so
    // the level must still be 1 after a second.
    Info()->OnClick_Upgrade(3);
    Play("wait 1");
    EXPECT_EQ(HouseData::info().GetHouse(tent)->l, 1);

    // The button toggles: the first tap locks the house and the sale is refused with a toast, the
    // second unlocks it and the same sale goes through without a question.
    Play("tap Popup_HouseInfo/lockButton; tap Popup_HouseInfo/sell; wait 0.5");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_Warning_Lock"));
    EXPECT_NE(HouseData::info().GetHouse(tent), nullptr);
    Play("tap Popup_HouseInfo/lockButton; tap Popup_HouseInfo/sell");
    WaitUntil([&] { return HouseData::info().GetHouse(tent) == nullptr; });
    Play("wait 0.5");
    EXPECT_FALSE(IsVisible("Popup_HouseInfo"));

    // An Epic house asks first.
    Play("tap Popup_AcquiredItem/ok; wait 0.5");
    Play(fmt::format("tap {}; wait 0.5; tap Popup_HouseInfo/sell; wait 0.5", CardOf(HousesOf(kWoodshed)[0])));
    EXPECT_TRUE(IsVisible("Popup_Common"));
    Play("tap Popup_Common/btNo; wait 0.5");
    // Answering no must keep the house.
    EXPECT_EQ(HousesOf(kWoodshed).size(), 1u);
}

TEST_F(CampPage, CardsTappedBehindTheMergeFillItsSlotsAndMakeOneOfTheNextGrade) {
    Furnish({{kTent, 0}, {kTent, 0}, {kTent, 0}, {kWoodshed, 0}});
    const std::vector<std::int64_t> tents = HousesOf(kTent);
    const std::int64_t woodshed = HousesOf(kWoodshed).front();
    // The oldest tent stands in the camp before the merge, to see what becomes of its slot.
    LocalSaving::GetInventory().EquipHouse(Hero(), tents[2], 0);
    OpenCamp();
    Play("tap oBtnCombi; wait 0.5");
    Popup_Mix_House& mix = Mix();
    ASSERT_EQ(mix.max(), 3);

    // The first card tapped becomes the master, which sets the type and grade that the other
    // materials must have.
    Play(fmt::format("tap {}; wait 0.2", CardOf(tents[0])));
    EXPECT_EQ(Filled(mix), 1);
    EXPECT_TRUE(IsVisible("Popup_Mix_House"));
    // Only houses of the master's type and grade may join; the rest are greyed and refuse.
    const auto card = [this](std::int64_t id) { return driver().Find(CardOf(id))->Get<UiHouseElement>(); };
    EXPECT_TRUE(card(woodshed)->IsInvalid());
    EXPECT_FALSE(card(tents[1])->IsInvalid());
    // The page reports the tap on a greyed card too, so the popup itself must turn it down.
    Play(fmt::format("tap {}; wait 0.2", CardOf(woodshed)));
    EXPECT_EQ(Filled(mix), 1);

    // A redraw of the page keeps the merge's filter.
    LocalSaving::GetBrandNew().ChangeHouseLock(woodshed);
    Play("wait 0.2");
    EXPECT_TRUE(card(woodshed)->IsInvalid());

    // The camp's slots raise taps without a card: those fill nothing.
    EventManager::Invoke_Event<UEventType::OnClick_HouseElement>(tents[2]);
    EXPECT_EQ(Filled(mix), 1);

    // Tapping the master again clears everything.
    Play(fmt::format("tap {}; wait 0.2", CardOf(tents[0])));
    EXPECT_EQ(Filled(mix), 0);
    EXPECT_FALSE(card(woodshed)->IsInvalid());

    // A placed house is a material too.
    for (const std::int64_t tent : tents) {
        // The first tent is the master again, and the placed one fills the last of the three
        // slots.
        Play(fmt::format("tap {}; wait 0.2", CardOf(tent)));
    }
    EXPECT_EQ(Filled(mix), 3);
    EXPECT_FALSE(mix.Result()->IsEmpty());
    // The result slot shows the next grade before anything is merged: three Normal tents promise a
    // Rare one.
    EXPECT_EQ(mix.Result()->GetReward().house().g, HouseGrade::Rare);
    Play("tap oBtnMix");
    WaitUntil([this] { return IsVisible("Popup_AcquiredItem"); });
    // The three tents are used up and one of grade 1 takes their place.
    EXPECT_EQ(Grades(kTent), (std::vector{1}));
    EXPECT_FALSE(IsVisible("Popup_Mix_House"));
    EXPECT_EQ(Camp()[0], Inventory::EMPTY) << "the merged house left the camp";
}

TEST_F(CampPage, ARefusedMergeLeavesHousesAndSlotsAsTheyWereAndALostAnswerMergesOnce) {
    Furnish({{kTent, 0}, {kTent, 0}, {kTent, 0}, {kTent, 0}, {kTent, 0}, {kTent, 0}});
    const std::int64_t gold = Held(RewardType::Gold);
    OpenCamp();
    Play("tap oBtnCombi; wait 0.5; tap card#1; tap card#2; tap card#3; wait 0.2");
    // Exactly one write is refused, so the next attempt goes through without further setup.
    faults().Refuse("storage.write", backend::errors::kForbidden, 1);
    Play("tap oBtnMix");
    WaitUntil([] { return ToastManager::CurrentText() == Lan::Get("Network_Error"); });
    EXPECT_TRUE(IsVisible("Popup_Mix_House"));
    // The chosen houses stay in their slots, so the player can try again without picking them
    // anew.
    EXPECT_EQ(Filled(Mix()), 3);
    EXPECT_EQ(Grades(kTent), (std::vector{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Held(RewardType::Gold), gold);

    // The answer to the retry is lost on its way back; the merge still happens once.
    faults().LoseAnswer("storage.write", 1);
    Play("tap oBtnMix");
    WaitUntil([this] { return IsVisible("Popup_AcquiredItem"); });
    // Six tents less three, plus the new one, leave three Normal and one Rare. A merge that ran
    // twice would leave two Rare ones.
    EXPECT_EQ(Grades(kTent), (std::vector{0, 0, 0, 1}));
    // A merge also pays the sale price of each of its three materials, and pays it once although
    // the answer was lost.
    EXPECT_EQ(Held(RewardType::Gold),
              gold + std::int64_t{3} * HouseHelper::GetSellGold(HouseGrade::Normal, 0));
}

TEST_F(CampPage, MergeAllRunsFromTheChosenGradeDownAndIsRefusedWithoutAFullSet) {
    Furnish({{kTent, 1}, {kTent, 1}, {kTent, 1}, {kWoodshed, 0}, {kWoodshed, 0}, {kWoodshed, 0}, {kBird, 0}});
    // Three woodsheds would be a full set, but the locked one may not be used.
    LocalSaving::GetBrandNew().ChangeHouseLock(HousesOf(kWoodshed)[0]);
    OpenCamp();
    Play("tap oBtnCombi; wait 0.5; tap oBtnMixAll; wait 0.2");
    // Normal has no full set once a woodshed is locked.
    Play("tap mixAll; wait 0.2");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_CannotMix"));
    // From Normal the chooser goes round to Legendary and back.
    Play("tap Popup_Mix_House/prev");
    EXPECT_EQ(TextOf("tMixGrade"), HouseDisplay::GetGradeName(HouseGrade::Legendary));
    // One step goes from Legendary round to Normal, the second to Rare, where the three tents make
    // a full set.
    Play("tap Popup_Mix_House/next; tap Popup_Mix_House/next");
    EXPECT_EQ(TextOf("tMixGrade"), HouseDisplay::GetGradeName(HouseGrade::Rare));
    Play("tap mixAll");
    WaitUntil([this] { return !IsVisible("Popup_Mix_House"); });
    Play("wait 1");
    // The three Rare tents become one of grade 2. The run goes on down to Normal, where it finds
    // nothing to merge.
    EXPECT_EQ(Grades(kTent), (std::vector{2}));
    EXPECT_EQ(Grades(kWoodshed), (std::vector{0, 0, 0})) << "the locked one spoils the set";
}

TEST_F(CampPage, LeavingTheCampClearsTheNewMarksOfEverySortAndLeavesThePlacedHouses) {
    Furnish({{kTent, 0}, {kBird, 0}, {kAutumn, 2}});
    LocalSaving::GetInventory().EquipHouse(Hero(), HousesOf(kTent).front(), 0);
    OpenCamp();
    // A reference to the live record, so the checks after leaving see the change.
    const BrandNew& badges = LocalSaving::GetBrandNew();
    // Without a mark to begin with, the empty lists below would prove nothing.
    ASSERT_FALSE(badges.l_newStructure.empty());
    // The ornament and scenery tabs were never opened, yet their marks must go as well when the
    // page is left.
    Play("tap btnGame; wait 1");
    EXPECT_TRUE(badges.l_newStructure.empty());
    EXPECT_TRUE(badges.l_newConsumable.empty());
    EXPECT_TRUE(badges.l_newBg.empty());
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    EXPECT_EQ(Camp()[0], HousesOf(kTent).front());
}

TEST_F(CampPage, TheDetailsNameWhoseKillsAQuestHouseCounts) {
    struct Case {
        int house;
        std::string target;
    };
    Furnish({{101, 1}, {102, 1}, {103, 2}});
    OpenCamp();
    for (const Case& row : {Case{101, Lan::Get("Str_MeleeItem")}, Case{102, Lan::Get("Str_RangeItem")},
                            Case{103, TowerDisplay::GetTowerName(UnitType{602})}}) {
        SCOPED_TRACE(row.house);
        Play(fmt::format("tap {}; wait 0.5", CardOf(HousesOf(row.house).front())));
        const std::string explain = TextOf("Popup_HouseInfo/tExplain");
        EXPECT_NE(explain.find(row.target), std::string::npos) << explain;
        // A house just given has counted no kills, so its progress reads 0 out of the chart's
        // Count.
        EXPECT_NE(explain.find(fmt::format(
                      "0/{}", ChartManager::GetDataInt(Chart::Chart_Housing, row.house, "Count"))),
                  std::string::npos)
            << explain;
        // The details are closed before the next card is tapped, so each pass reads the text of
        // its own house.
        Play("tap Popup_HouseInfo/close; wait 0.5");
    }
}

TEST_F(CampPage, TheCatalogueHasOneRowPerUnlockLevelWithItsHousesInChartOrder) {
    Furnish({{kTent, 0}});
    OpenCamp();
    Play("tap oBtnList; wait 0.5");
    std::vector<int> levels;
    // Collects each unlock level once, in the order in which the houses first mention it, and so
    // gives the number of rows to expect.
    for (const HouseType type : HouseHelper::GetAll()) {
        if (std::ranges::find(levels, HouseHelper::GetNeedLv(type)) == levels.end()) {
            levels.push_back(HouseHelper::GetNeedLv(type));
        }
    }
    const Node* rows = driver().Find("Popup_HousingList/row")->parent();
    std::vector<const Node*> shown;
    // Children that are switched off are not rows the player sees, so they are left out of the
    // count.
    std::ranges::copy_if(rows->children(), std::back_inserter(shown), &Node::IsActiveSelf);
    // Stops the test on a mismatch, as the first row is used right after.
    ASSERT_EQ(shown.size(), levels.size());
    // Tents and woodsheds both open at level 1: they share the first row, tent first.
    EXPECT_EQ(TextOf("Popup_HousingList/row/tLv"), Lan::Format("Str_Lv", 1));
    const Node* first = shown.front()->Find("cells");
    EXPECT_EQ(first->children().at(0)->Get<UiRewardElement>()->GetReward().id, kTent);
    EXPECT_EQ(first->children().at(1)->Get<UiRewardElement>()->GetReward().id, kWoodshed);
}

TEST_F(CampPage, ACampThatCannotBeDrawnResetsTheLoadoutsAndSendsThePlayerToTheGamePage) {
    Furnish({{kTent, 0}});
    OpenCamp();
    Inventory& inventory = LocalSaving::GetInventory();
    // A camp without its background slot.
    inventory.AddHero(Hero()).GetPreset().e_house = {HousesOf(kTent).front()};
    // Saving makes the open page draw the camp again, and the missing background slot is met
    // there.
    inventory.Save();
    Play("wait 0.5");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_Error"));
    Play("tap Popup_Common/btYes; wait 1");
    EXPECT_EQ(PageManager::pageType, PageType::Game);
    // Confirming the error replaces the broken loadout by one with all its slots, each of them
    // empty, so the camp can be drawn again.
    EXPECT_EQ(Camp(), Inventory::Slots(Inventory::HOUSE_SLOTS, Inventory::EMPTY));
}

}  // namespace
}  // namespace game
