/*
 * Gives a player some progress and takes the pictures of the ability page, its season growth and
 * its relics. Progress writes straight into the player's data, and the gallery then drives the
 * interface by script, saving a picture after each step. The steps build on one another: each
 * starts from the page that the one before left open, so moving or removing one affects those
 * after it.
 */
#include "driver/gallery.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/relics_data.h"
#include "game/player/reward.h"

namespace {

using namespace game;

// A player some way in: the ability page and season growth open, a few nodes learned, and relics of every
// piece, three of one set worn.
void Progress() {
    QuestData& quests = QuestData::info();
    quests.p = 30;
    QuestData::Map stages(MapType::Stage_1);
    QuestData::Map::Stage best(1040, 40);
    best.p = 1;
    best.w = 1;
    stages.l_s.push_back(best);
    // push_back copies, so best and stages are filled in completely before they are handed over.
    quests.l_map.push_back(stages);

    HeroData& heroes = HeroData::info();
    heroes.AddExp(60000);
    for (const int id : {143, 142, 145, 119}) {
        heroes.LearnAbility(id);
    }
    heroes.sg.l = 4;
    heroes.sg.l_i = {{.i = 1, .l = 2}, {.i = 3, .l = 1}};

    CostData& cost = CostData::info();
    cost.AddReward(Reward::GetReward(RewardType::Gold, std::int64_t{48000}));
    cost.AddReward(Reward::GetReward(RewardType::Dia, std::int64_t{1280}));
    cost.AddReward(Reward::GetReward(RewardType::GoldNugget, std::int64_t{3}));
    cost.AddReward(Reward::GetReward(RewardType::Relics_Cube_Random, std::int64_t{2}));

    RelicsData& relics = RelicsData::info();
    Inventory& inventory = LocalSaving::GetInventory();
    const struct {
        RelicsType type;
        RuneType rune;
        RelicsGrade grade;
        int piece;
        int level;
        bool worn;
    } owned[] = {
        {RelicsType{1}, RuneType{1}, RelicsGrade::Legendary, 0, 4, true},
        {RelicsType{1}, RuneType{2}, RelicsGrade::Epic, 1, 2, true},
        {RelicsType{1}, RuneType{1}, RelicsGrade::Mystery, 2, 0, true},
        {RelicsType{3}, RuneType{3}, RelicsGrade::Elite, 3, 1, false},
        {RelicsType{2}, RuneType{5}, RelicsGrade::Rare, 0, 0, false},
        {RelicsType{4}, RuneType{6}, RelicsGrade::Unique, 1, 0, false},
        {RelicsType{5}, RuneType{4}, RelicsGrade::Normal, 3, 0, false},
    };
    // The first three rows are of one type and sit in pieces 0, 1 and 2, which makes them the worn
    // part of a set. The other rows are only owned.
    for (const auto& [type, rune, grade, piece, level, worn] : owned) {
        // The level is set on the relic that AddRelics returns by reference, not on the temporary
        // passed in, and that relic's id is what the inventory equips.
        RelicsData::Relics& relic = relics.AddRelics(RelicsData::Relics().Init(type, rune, grade, piece));
        relic.SetLv(level);
        if (worn) {
            inventory.EquipRelics(relic.id, piece);
        }
    }
}

// The wait lets the interface settle after the script's last tap, before the picture is taken.
void Show(driver::Gallery& gallery, std::string_view script, const std::string& name) {
    gallery.Run(script);
    gallery.Wait(0.8f);
    gallery.Save(name);
}

}  // namespace

GALLERY(ability) {
    gallery.SignIn();
    // The lobby is entered once before Progress changes the data and again after it, so that the
    // pictured scene is built from the changed data.
    gallery.Run("scene 00.Lobby; wait 1");
    Progress();
    Show(gallery, "scene 00.Lobby; wait 2; tap btnAbility", "ability_grid");
    // The script contains a bracket followed by a quote, which would end a plain raw string early;
    // the delimiter x prevents that. The inner quotes keep the name, which has a blank in it,
    // together as one target.
    Show(gallery, R"x(tap "Ability (169)")x", "ability_node");
    gallery.Run("tap close");
    Show(gallery, R"x(tap tool; tap "Ability (94)"; tap "Ability (69)")x", "ability_path");
    gallery.Run("tap btNo");
    Show(gallery, "tap oBtnSeasonGrowth", "ability_season");
    Show(gallery, "tap uiElement", "ability_season_info");
    // The info popup is closed from code before the next tap, which aims at the page beneath it.
    // The same is done after each of the popups below.
    PopUpManager::HideAll();
    Show(gallery, "tap tabRelics", "ability_relics");
    Show(gallery, "tap relic", "ability_relic_info");
    PopUpManager::HideAll();
    Show(gallery, "tap setInfo", "ability_sets_and_runes");
    PopUpManager::HideAll();
    Show(gallery, "tap set", "ability_set_bonus");
    PopUpManager::HideAll();
    Show(gallery, "tap dropdown", "ability_relic_filter");
}
