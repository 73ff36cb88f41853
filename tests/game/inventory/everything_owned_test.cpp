/*
 * Gives the player one of everything, then walks through the screens hero by hero, tower by tower
 * and item by item. Drawing is itself the main check, and the few expectations confirm that each
 * choice took effect and that the page was not reset.
 */
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/collection/heroes/hero_screens.h"
#include "game/collection/heroes/skin_screens.h"
#include "game/collection/items/popup_item_info.h"
#include "game/collection/towers/popup_tower_info.h"
#include "gear.h"

namespace game {
namespace {

// A missing picture or template throws, and a Gear page that cannot be drawn throws its loadouts away: so
// every screen is opened once with everything owned, and with each hero selected in turn.
TEST_F(Gear, EveryScreenShowsEveryHeroTowerItemAndSkin) {
    std::vector<Reward> everything;
    for (const UnitType hero : HeroHelper::GetAllHeroes()) {
        everything.push_back(Reward::GetReward(RewardType::Hero, 1, ToInt(hero)));
    }
    for (const int skin : HeroHelper::GetAllSkins()) {
        everything.push_back(Reward::GetReward(RewardType::Skin, 1, skin));
    }
    for (const UnitType tower : TowerHelper::GetAllTowers()) {
        everything.push_back(Reward::GetReward(RewardType::Tower, 1, ToInt(tower)));
    }
    for (const ItemType item : ItemHelper::GetAllItems()) {
        // Epic items bring ability rows along, so those are drawn as well.
        everything.push_back(AnItem(ToInt(item), ItemGrade::Epic, 5));
    }
    Give(everything);
    OpenGear();
    const std::vector<UnitType> heroes = HeroHelper::GetAllHeroes();
    for (const UnitType hero : heroes) {
        SCOPED_TRACE(ToInt(hero));
        // The selection is opened beneath the hero's popup, as it is when a player comes this way.
        PopUpManager::Show<Popup_HeroSelect>();
        Wait(0.2f);
        auto* info = PopUpManager::Show<Popup_HeroInfo>();
        info->SetUi(hero);
        Play("wait 0.2; tap oBtnDetail; wait 0.2");
        EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_HeroDetailInfo));
        Play("tap Popup_HeroDetailInfo/close; wait 0.2; tap oBtSet; wait 0.3");
        EXPECT_EQ(inventory().e_hero, hero);
        auto* skins = PopUpManager::Show<Popup_SkinSet>();
        skins->SetUi(hero);
        for (UiSkinElement* cell : skins->ShownCells()) {
            // No skin of this hero is worn at first and each cell is clicked once, so every click
            // puts a skin on. A second click on the same one would take it off.
            cell->OnClick_Equip();
            Wait(0.1f);
            EXPECT_EQ(inventory().GetEquippedSkin(hero), cell->skin());
        }
        PopUpManager::HideAll();
        // Switching the tabs there and back draws both with the hero just set.
        Play("tap tabTower; wait 0.2; tap tabItem; wait 0.2");
        EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common)) << "the page was reset";
    }
    auto* tower = PopUpManager::Show<Popup_TowerInfo>();
    tower->Show(TowerHelper::GetAllTowers().front());
    // One step for each tower. After 38 steps the browsing has wrapped round, so the check below
    // expects the first tower again.
    for (size_t i = 0; i < 38; ++i) {
        Play("wait 0.05; tap Popup_TowerInfo/next");
    }
    EXPECT_EQ(tower->shown().t, TowerHelper::GetAllTowers().front());
    PopUpManager::HideAll();
    auto* item = PopUpManager::Show<Popup_ItemInfo>();
    for (const ItemType type : ItemHelper::GetAllItems()) {
        item->SetUi(Owned(ToInt(type)));
        // One frame for each item, so that it is drawn before the next replaces it.
        Step();
    }
}

}  // namespace
}  // namespace game
