#include "driver/gallery.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"
#include "game/player/reward.h"

namespace {

using namespace game;

// A player some way in: training done, the first stages won, every lobby button open.
void Progress() {
    QuestData& quests = QuestData::info();
    quests.p = 14;
    quests.w = 12;
    const struct {
        MapType type;
        int stages;
        int firstMap;
    } played[] = {{MapType::Tuto, 3, 1}, {MapType::Stage_1, 8, 1001}};
    for (const auto& [type, stages, firstMap] : played) {
        QuestData::Map map(type);
        for (int stage = 0; stage < stages; ++stage) {
            QuestData::Map::Stage record(firstMap + stage, stage);
            record.p = 1;
            record.w = 1;
            map.l_s.push_back(record);
        }
        quests.l_map.push_back(map);
    }
    // The guide's quest of that moment, half done.
    constexpr QuestType kGuideQuest{1708};
    quests.g_m.parserID = kGuideQuest;
    quests.g_m.GetList() = {{.t = kGuideQuest, .c = 12}};
    HeroData::info().AddExp(6000);
    CostData::info().AddReward(Reward::GetReward(RewardType::Gold, std::int64_t{12400}));
    CostData::info().AddReward(Reward::GetReward(RewardType::Dia, std::int64_t{1280}));
}

void Show(driver::Gallery& gallery, std::string_view script, const std::string& name) {
    gallery.Run(script);
    gallery.Wait(0.8f);
    gallery.Save(name);
}

}  // namespace

GALLERY(startup) {
    // The logo is short: it is pictured while it holds, and left before it ends by itself.
    gallery.Run("scene 02.TeamLogo; wait 0.35");
    gallery.Save("startup_logo");
    // A new player's title gives way to the story at once.
    Show(gallery, "scene 01.Title", "startup_story");
    // Once the story has been seen, the title waits for a tap.
    gallery.Run("tap next; tap next; tap next; tap next; wait 1");
    Show(gallery, "scene 01.Title; wait 2", "startup_title");
}

GALLERY(lobby) {
    gallery.SignIn();
    Show(gallery, "scene 00.Lobby; wait 2", "lobby_new");
    // A newcomer's Gear page: items and towers, with the other pages still locked.
    gallery.Run("tap btnInventory");
    Show(gallery, "", "lobby_new_gear");
    PopUpManager::HideAll();
    // A newcomer's dungeons, which open at account levels still to come.
    gallery.Run("tap btnGame; wait 0.5");
    Show(gallery, "tap battle; wait 0.5; tap tabSpecial", "lobby_battle_locked");
    PopUpManager::HideAll();

    Progress();
    Show(gallery, "scene 00.Lobby; wait 2", "lobby");
    Show(gallery, "tap battle", "lobby_battle_stages");
    for (const char* tab : {"Special", "Rank", "Multi"}) {
        Show(gallery, fmt::format("tap tab{}", tab), fmt::format("lobby_battle_{}", tab));
    }
    PopUpManager::HideAll();
    Show(gallery, "tap menu", "lobby_menu");
    Show(gallery, "tap options", "lobby_options");
    PopUpManager::HideAll();
    Show(gallery, "tap account", "lobby_account");
    Show(gallery, "tap country; wait-for Popup_Country/Basque", "lobby_countries");
    PopUpManager::HideAll();
    Show(gallery, "tap oBtnAttendance", "lobby_daily");
    PopUpManager::HideAll();
    Show(gallery, "tap oDailyDungeon", "lobby_daily_dungeon");
    PopUpManager::HideAll();
    // The side buttons that fold out a choice of further buttons.
    Show(gallery, "tap oBtnEvent", "lobby_event_choices");
    gallery.Run("tap outside");

    // On the way into a battle of the ninth stage.
    gallery.Run("tap battle; wait 0.5; tap tabNormal; wait 0.3; tap oBtnStart");
    gallery.Save("lobby_loading");
}
