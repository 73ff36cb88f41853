#include <gmock/gmock.h>

#include "driver/targets.h"
#include "game/catalogue/hero_helper.h"
#include "game/collection/heroes/skin_screens.h"
#include "game/inventory/gear.h"
#include "game/lobby/lobby.h"
#include "game/lobby/tuto_hand.h"
#include "game/lobby_pages/inventory/inventory_sub_item.h"

namespace game {
namespace {

constexpr int kSword = 7011;

// The nodes at which the hands on show point.
std::vector<std::string> PointedAt() {
    std::vector<std::string> anchors;
    for (const Node* hand : driver::FindVisible("TutorialHand")) {
        anchors.push_back(hand->parent()->name());
    }
    return anchors;
}

// A tap on the node, which shares its name with the others of its list.
std::string TapOn(const Node& node) {
    const std::vector<Node*> alike = driver::FindVisible(node.name());
    const auto found = std::ranges::find(alike, &node);
    return fmt::format("tap {}#{}", node.name(), found - alike.begin() + 1);
}

// The lesson of the first item: each hand leads on to the next once it is tapped, from the Gear page's button
// to the item tab, the new item, its equip button, the game page and the battle.
TEST_F(Gear, TheItemLessonLeadsFromTabToNewItemToItsEquipButtonAndOnToTheBattle) {
    Give({AnItem(kSword, ItemGrade::Rare, 4)});
    // The page was left on its tower tab, so that the lesson goes by the item tab's button.
    OpenGear();
    Play("tap tabTower; wait 0.5; tap btnGame; wait 0.5");
    Lobby::ShowTutoHand(TrTuto::GetTr(TutoType::Inventory), TutoType::Inventory_Item);
    Play("wait 0.3; tap btnInventory; wait 1");
    EXPECT_THAT(PointedAt(), testing::ElementsAre("tabItem"));

    Play("tap tabItem; wait 1");
    const std::vector<Node*> hands = driver::FindVisible("TutorialHand");
    ASSERT_EQ(hands.size(), 1u);
    const auto* card = hands.front()->parent()->TryGet<UiItemCardElement>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->_itemType, ItemType::Sword);
    EXPECT_TRUE(Ef_TouchHand::IsTutoActivated(TutoType::ItemInfo_Equip));

    Play(TapOn(*card->node()) + "; wait 0.5");
    // The hand is on the equip button itself, so that pressing it leads on to the battle.
    EXPECT_THAT(PointedAt(), testing::ElementsAre("btnEquip"));
    Play("tap btnEquip; wait 1");
    EXPECT_EQ(inventory().GetEquipItems(HeroHelper::First_Hero).at(0).type, ItemType::Sword);
    EXPECT_THAT(PointedAt(), testing::ElementsAre("btnGame"));
    Play("tap btnGame; wait 1");
    EXPECT_THAT(PointedAt(), testing::ElementsAre("battle"));
}

// The skins' lesson is about the first hero: the skin list, opened for another hero, turns to him once it is
// filled, chooses him and points at his first skin.
TEST_F(Gear, TheSkinLessonTurnsTheFilledSkinListToTheFirstHeroAndPointsAtHisFirstSkin) {
    constexpr UnitType kSecondHero{102};
    constexpr int kFirstSkin = 10101;
    Give({Reward::GetReward(RewardType::Hero, 1, ToInt(kSecondHero)),
          Reward::GetReward(RewardType::Skin, 1, kFirstSkin)});
    inventory().EquipHero(kSecondHero);
    EnterLobby();
    Lobby::ShowTutoHand(TrTuto::GetTr(TutoType::Inventory), TutoType::Skin);
    Play("wait 0.3; tap btnInventory; wait 1");
    EXPECT_THAT(PointedAt(), testing::ElementsAre("oBtnSkin"));

    Play("tap oBtnSkin; wait 1");
    const auto* skins = Shown<Popup_SkinSet>(PopUpState::Popup_SkinSet);
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->hero(), HeroHelper::First_Hero);
    EXPECT_EQ(inventory().e_hero, HeroHelper::First_Hero);
    const std::vector<Node*> hands = driver::FindVisible("TutorialHand");
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands.front()->parent()->name(), "oBtnEquip");
    const auto* cell = hands.front()->FindInParents<UiSkinElement>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->skin(), kFirstSkin);
}

}  // namespace
}  // namespace game
