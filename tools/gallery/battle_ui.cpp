/*
 * Takes the pictures of the battle's interface: the hand of cards, choices, endings, tutorials and
 * special modes. Each gallery starts a battle of its own, so it does not depend on another having
 * run. Scripts act as the player's finger, while rarer states are brought about from code by
 * adding cards, showing popups or raising the events the interface listens to. Fight lets time
 * pass and answers the buff choices that come up, and Save waits a little before each picture.
 * Within a gallery, a press may stay held from one script to the next.
 */
#include "driver/battle.h"
#include "driver/gallery.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/map_auto_chess.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle_ui/popups/popup_buff_select.h"
#include "game/battle_ui/popups/popup_card_select.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/services/brevanto.h"
#include "game/heroes/hero_manager.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"
#include "game/towers/tower_manager.h"

namespace {

using namespace game;

void Save(driver::Gallery& gallery, const std::string& name) {
    gallery.Wait(0.9f);
    gallery.Save("battle_" + name);
}

// Lets the battle run, and takes the first buff of every choice.
void Fight(driver::Gallery& gallery, int seconds) {
    // An open choice keeps the loop going past the given seconds, so Fight does not return while
    // one is showing. Each turn waits a second and answering takes longer still, so seconds is the
    // least time that passes, not the exact one.
    for (int i = 0; i < seconds || PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect); ++i) {
        gallery.Wait(1);
        if (PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect)) {
            gallery.Run("wait-for buffCard; tap buffCard; wait 0.5");
        }
    }
}

// A stage under way, with towers at work and a mixed hand.
void StartStage(driver::Gallery& gallery) {
    gallery.StartBattle("Stage_1:1");
    TowerManager::BuildTower(UnitType::Tower_1, {-2, 4}, 1);
    TowerManager::BuildTower(UnitType::Tower_2, {2, 2}, 2);
    Fight(gallery, 14);
    // Two equal cards and one of another kind, which is what makes the hand mixed.
    InGameShop::AddTowerCard(UnitType::Tower_3, 1);
    InGameShop::AddTowerCard(UnitType::Tower_3, 1);
    InGameShop::AddShopCard(ShopGoodsType::TowerRecall);
}

// Announces the end of the battle with the wanted result, so a victory or defeat can be pictured
// without being played out.
void End(EndResult result) {
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, result);
}

}  // namespace

GALLERY(battle_hand) {
    StartStage(gallery);
    Save(gallery, "hud");
    // The press is not released here, so the picture shows the card in mid-drag. The next script
    // continues the same press.
    gallery.Run("press card; move world:-4,-4");
    Save(gallery, "drag");
    gallery.Run("move ShopArea; release; tap card");
    Save(gallery, "card_info");
    gallery.Tap("close");

    for (const ShopGoodsType type :
         {ShopGoodsType::Hero_18_Skill, ShopGoodsType::Nerf_28, ShopGoodsType::Nerf_15}) {
        InGameShop::AddShopCard(type);
    }
    EventManager::Invoke_Event<UEventType::UiBuffIcon>(InTimer::GhostCrown, 4.0f);
    EventManager::Invoke_Event<UEventType::UiBuffIconText>(InTimer::Hero22, "12%");
    Save(gallery, "full_hand");
    // Targets count from 1, so the number of cards names the last one: with 5 cards this is
    // card#5.
    gallery.Tap(fmt::format("card#{}", InGameShop::GetCardCount()));
    Save(gallery, "curse_info");
    gallery.Tap("close");

    // A long daily trial's hand of many kinds, in two rows.
    const std::vector<UnitType> towers = TowerHelper::GetGradeTowers(TowerGrade::Normal);
    // Goes through the kinds again and again, one level higher each round, until the hand holds
    // 20. With 6 kinds, cards 0 to 5 are of level 1 and 6 to 11 of level 2. The list of towers
    // must not be empty, as its size is the divisor.
    for (size_t kind = 0; InGameShop::GetList().size() < 20; ++kind) {
        InGameShop::AddTowerCard(towers.at(kind % towers.size()), 1 + static_cast<int>(kind / towers.size()));
    }
    Save(gallery, "large_hand");
}

GALLERY(battle_choices) {
    StartStage(gallery);
    InGameShop::AddShopCard(ShopGoodsType::Nerf_26);
    PopUpManager::Show<Popup_BuffSelect>()->AddBuff(1);
    Save(gallery, "buff_select");
    gallery.Tap("showBuff");
    Save(gallery, "buff_detail");
    PopUpManager::HideAll();
    PopUpManager::Show(PopUpState::Popup_BonusSelect);
    Save(gallery, "bonus_select");
    PopUpManager::HideAll();
    LocalSaving::GetOption().SetAuto(MapType::Stage_1, true);
    // The callback does nothing, since only the look of the popup is wanted and no card is chosen.
    PopUpManager::Show<Popup_CardSelect>()->SetBuff({UnitType::Tower_1, UnitType::Tower_4, UnitType::Tower_5},
                                                    &gallery, [](UnitType) {});
    Save(gallery, "card_select");
}

GALLERY(battle_fourth_card) {
    OutGameData loadout;
    loadout.Init();
    loadout._hero = HeroData::Hero(UnitType::Hero_6, 1);
    // The hero is put into the loadout first and the choice of battle applied to it after, and the
    // battle then starts from this loadout instead of from a name.
    driver::BattleChoice::Of(MapType::Stage_1, 1).Apply(loadout);
    LocalSaving::GetOption().SetAuto(MapType::Stage_1, true);
    gallery.StartBattle(loadout);
    gallery.WaitFor("fourthCard");
    gallery.Tap("fourthCard");
    Save(gallery, "fourth_card");
}

GALLERY(battle_boss) {
    gallery.StartBattle("Medusa");
    Fight(gallery, 6);
    MonsterManager::SummonMonster(UnitType::Boss_Medusa, 1000, 1, 0, {0, 5})->SetHp(700);
    // The hero's death is only announced: the events bring up its display beside the boss without
    // a fight that would have to be lost.
    EventManager::Invoke_Event<UEventType::HeroDead>();
    EventManager::Invoke_Event<UEventType::HeroDeadUI>(7.0f);
    Save(gallery, "boss");
}

GALLERY(battle_end) {
    StartStage(gallery);
    gallery.Tap("Bt_Option");
    Save(gallery, "options");
    End(EndResult::Win);
    Save(gallery, "victory");
    // The first battle has ended with a victory, so the defeat needs a fresh one.
    gallery.StartBattle("Stage_1:1");
    End(EndResult::MonNumExceed);
    Save(gallery, "defeat");
}

GALLERY(battle_auto_chess) {
    gallery.StartBattle("AutoChess");
    gallery.Run("wait-for Popup_AutoChessShop/good; tap good");
    // Spends all but 3 coins: a player with 20 uses 17. The shop is then pictured with the same
    // purse whatever the battle began with.
    Map_AutoChess::UseCoin(Map_AutoChess::GetCoin() - 3);
    Save(gallery, "chess_shop");
    gallery.Run("tap close; press card; move world:0,0");
    Save(gallery, "chess_sell");
}

GALLERY(battle_tutorial) {
    gallery.StartBattle("Tuto:0");
    // Long after its picture has panned, the first page still waits for a tap.
    gallery.Wait(12);
    Save(gallery, "comic_waiting");
    // Each page is saved before the tap that turns it. Page 1 is therefore the page already saved
    // as comic_waiting, and the fourth tap leaves the comic.
    for (int page = 1; page <= 4; ++page) {
        Save(gallery, fmt::format("comic_{}", page));
        gallery.Tap("next");
    }
    gallery.WaitFor("trTutoMove");
    Save(gallery, "hint_move");
    gallery.Run("drag world:0,-3 world:0,2 1.5; wait-for buffCard 60; tap buffCard; wait-for Popup_Tuto");
    Save(gallery, "hint_build");
}

// The second training, where towers are not yet merged: a card held over its like, and the card of tips that
// a reroll's video shows.
GALLERY(battle_training_merge) {
    gallery.StartBattle("Tuto:1");
    Brevanto::instance().Init();
    gallery.Run("wait-for buffCard 10; wait 1; tap oReroll; wait 0.5");
    Save(gallery, "training_video");
    gallery.Run("tap close; wait 0.5");
    // One choice may follow another, so they are answered until none is showing; an open popup
    // would be in the way of the drag below.
    while (PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect)) {
        gallery.Run("wait-for buffCard; tap buffCard; wait 1");
    }
    // The tower and the card must agree in type and level, here Tower_1 and 0, for the card to be
    // held over its like.
    TowerManager::BuildTower(UnitType::Tower_1, {2, -2}, 0);
    InGameShop::AddTowerCard(UnitType::Tower_1, 0);
    gallery.Run("wait 0.5; press card; move world:2,-3 0.3; move world:2,-4 0.3");
    Save(gallery, "training_merge");
    gallery.Run("move ShopArea 0.2; release; wait 0.5; tap world:2,-2.5");
    Save(gallery, "training_tower");
}

// A level gained while a card is carried: the card is still in the finger, and the choice comes after the
// drop.
GALLERY(battle_level_in_drag) {
    gallery.StartBattle("Stage_1:0");
    // The level must come while no choice is open and the game has begun, so the battle runs on a
    // second or more at a time until both hold.
    while (!GameManager::_gameStart || PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect)) {
        Fight(gallery, 1);
    }
    InGameShop::AddTowerCard(UnitType::Tower_2, 0);
    gallery.Run("wait 0.5; press card; move world:2,-1 0.3");
    // Raised between two moves of one press, so the level arrives while the card is carried. The
    // further move shows that the drag goes on, and the choice is awaited only after the release.
    EventManager::Invoke_Event<UEventType::LvUp>();
    gallery.Run("move world:2,-2 0.3");
    Save(gallery, "level_in_drag");
    gallery.Run("release; wait-for buffCard 5");
    Save(gallery, "level_after_drop");
}

// The gold mine's hero, pressed through the fence on the left, walks on to the left: he stays on the ground,
// and so does the view.
GALLERY(battle_gold_mine_edge) {
    gallery.StartBattle("Gold_1");
    Fight(gallery, 2);
    // Places the hero near the left edge directly, so that two seconds of walking are enough to
    // press him against it.
    HeroManager::GetHero()->SetPos({-12.5f, 0});
    gallery.Run("key A 2");
    Save(gallery, "gold_mine_edge");
}
