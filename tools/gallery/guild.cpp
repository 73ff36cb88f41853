/*
 * Takes a player without a guild through the guild screens and saves a picture at each stop. It is
 * one long session: currency is granted, a guild is founded through the form, and the later
 * screens belong to that guild, so the early steps cannot be moved or dropped. Between stops,
 * either single popups are closed to return to the one beneath, or all are hidden before another
 * is opened by name.
 */
#include "driver/gallery.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/reward.h"
#include "game/transactions/api.h"

namespace {

using namespace game;

void Show(driver::Gallery& gallery, std::string_view script, const std::string& name) {
    gallery.Run(script);
    gallery.Wait(1);
    gallery.Save(name);
}

}  // namespace

GALLERY(guild) {
    gallery.SignIn();
    API::GetOnlyRewards({Reward::GetReward(RewardType::Dia, std::int64_t{12000}),
                         Reward::GetReward(RewardType::GuildPoint, std::int64_t{340})},
                        {});
    gallery.Run("wait 1; scene 00.Lobby; wait 1");
    Show(gallery, "popup Popup_GuildJoin", "guild_join");
    Show(gallery, "tap Popup_GuildJoin/create", "guild_create");
    // Enter ends the typing before the button is tapped. The two seconds are for the guild to be
    // made and its main window to open.
    gallery.Run(
        "tap Popup_GuildCreate/inputField; type Oak Wardens; key Enter; tap Popup_GuildCreate/create; wait "
        "2");
    // Nothing to run: the window is already on its way, so this only waits and saves.
    Show(gallery, "", "guild_main");
    Show(gallery, "tap Popup_GuildMain/lobby; wait 1", "guild_lobby");
    Show(gallery, "tap Popup_GuildLobby/member", "guild_member");
    // Not HideAll, because the next tap needs the guild lobby popup still open.
    PopUpManager::ClosePopUp(PopUpState::Popup_GuildMemberInfo);
    Show(gallery, "tap Popup_GuildLobby/manage", "guild_manage");
    Show(gallery, "tap Popup_GuildManage/rename", "guild_rename");
    // Rename was opened from the manage popup, so both are closed, the upper one first.
    PopUpManager::ClosePopUp(PopUpState::Popup_GuildRename);
    PopUpManager::ClosePopUp(PopUpState::Popup_GuildManage);
    gallery.Run("tap Popup_GuildLobby/guestBook; wait 0.5; tap Popup_GuildGuestbook/write; wait 0.5");
    Show(gallery, "tap Popup_GuildPost/inputField; type Hello, wardens! Who joins me in the dungeon tonight?",
         "guild_post");
    // The longer wait lets the new message reach the guest book before it is saved.
    Show(gallery, "tap Popup_GuildPost/post; wait 2", "guild_guestbook");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_GuildQuest", "guild_quest");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_GuildShop", "guild_shop");
    PopUpManager::HideAll();
    gallery.Run(
        "popup Popup_GuildLobby; wait 1; tap Popup_GuildLobby/ranking; wait 1; tap "
        "Popup_GuildRanking/record");
    Show(gallery, "wait 1", "guild_ranking");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_GuildDungeon; wait 1", "guild_dungeon_1");
    Show(gallery, "tap Popup_GuildDungeon/tab2; wait 1", "guild_dungeon_2");
    Show(gallery, "tap Popup_GuildDungeon/dungeon2/rank; wait 1", "guild_dungeon_ranking");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_GuildDungeonSelect; wait 0.5", "guild_draft_hero");
    Show(gallery,
         "tap Popup_GuildDungeonSelect/heroOptions/DraftOption; wait 0.5; tap "
         "Popup_GuildDungeonSelect/itemOptions/DraftOption; wait 0.5",
         "guild_draft_item");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_GuildLobby; wait 1; tap Popup_GuildLobby/donate; wait 0.5", "guild_donate");
}
