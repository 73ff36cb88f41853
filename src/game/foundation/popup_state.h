#pragma once

#include "game/foundation/prelude.h"

namespace game {

// Every popup, named like its template.
ENGINE_ENUM(PopUpState, None = 0, Popup_GameResult = 1, Popup_BuffSelect = 2, Popup_BuffDetail = 3,
            Popup_CardSelect = 4, Popup_BonusSelect = 5, Popup_Tuto = 6, Popup_InGameOption = 7,
            Popup_Comic = 8, Popup_CardInfo = 9, Popup_AutoChessShop = 10, Popup_Cheat_InGame = 11,
            Popup_MultiGameWaitUser = 12, Popup_Network = 13, Popup_TowerInfo = 14, Popup_TowerSelect = 15,
            Popup_ItemInfo = 16, Popup_Dungeon = 17, Popup_Cheat_OutGame = 18, Popup_Common = 19,
            Popup_AcquiredItem = 20, Popup_Lamp = 21, Popup_ItemStorage = 22, Popup_UnitSelect = 23,
            Popup_HeroSelect = 24, Popup_HeroInfo = 25, Popup_HeroDetailInfo = 26, Popup_NewHero = 27,
            Popup_AbilityInfo = 28, Popup_AbilityHelper = 29, Popup_LobbyOption = 30, Popup_RewardInfo = 31,
            Popup_BoxItemPer = 32, Popup_BoxTowerPer = 33, Popup_BoxPetPer = 34, Popup_BoxPetList = 35,
            Popup_Ef_BoxOpen = 36, Popup_AdBlock = 37, Popup_Post = 38, Popup_Ranking = 39,
            Popup_RankProfile = 40, Popup_RankingReward = 41, Popup_RankingRewardLobby = 42,
            Popup_OptionCategory = 43, Popup_Quest = 44, Popup_ContentsOpen = 45, Popup_Account = 46,
            Popup_Notice = 47, Popup_DailyCheck = 48, Popup_RankingDailyDungeon = 49, Popup_DungeonDaily = 50,
            Popup_InviteFriend = 51, Popup_FriendCode = 52, Popup_Info = 53, Popup_ItemPreview = 54,
            Popup_AbilitySelect = 55, Popup_AbilityChange = 56, Popup_RelicsAbilitySelect = 57,
            Popup_RelicsAbilityChange = 58, Popup_PetAbilitySelect = 59, Popup_PetAbilityChange = 60,
            Popup_SelectReward = 61, Popup_ItemList = 62, Popup_ItemFilter = 63, Popup_BattlePass = 64,
            Popup_HeroPass = 65, Popup_FirstBuy = 66, Popup_HotDeal = 67, Popup_NewPackage = 68,
            Popup_BuyInApp = 69, Popup_PetInfo = 70, Popup_Mix_Pet = 71, Popup_HouseInfo = 72,
            Popup_Mix_House = 73, Popup_HousingList = 74, Popup_StorageChuck = 75, Popup_MultiDungeon = 76,
            Popup_AutoMatching = 77, Popup_CreateRoom = 78, Popup_SkinSet = 79, Popup_SkinBuyView = 80,
            Popup_Chatting = 81, Popup_GoblinShop = 82, Popup_Cost = 83, Popup_UpdateNew = 84,
            Popup_Macro = 85, Popup_NewHeroGrowth = 86, Popup_SeasonAbility = 87,
            Popup_SeasonAbilityInfo = 88, Popup_Country = 89, Popup_PassNewbie = 90, Popup_RelicsInfo = 91,
            Popup_RuneExplan = 92, Popup_RelicsSetInfo = 93, Popup_GuildLobby = 94, Popup_GuildCreate = 95,
            Popup_GuildJoin = 96, Popup_GuildMain = 97, Popup_GuildMemberInfo = 98, Popup_GuildShop = 99,
            Popup_GuildQuest = 100, Popup_GuildRanking = 101, Popup_GuildManage = 102,
            Popup_GuildRename = 103, Popup_GuildDungeon = 104, Popup_GuildDungeonRanking = 105,
            Popup_GuildPost = 106, Popup_GuildGuestbook = 107, Popup_GuildDungeonSelect = 108,
            Popup_SeasonPass = 1000, Popup_SeasonPassQuest = 1001, Popup_SPassBuyScore = 1002,
            Popup_RewardBuy = 2000, Popup_EventShop = 2001, Popup_Bingo = 2002, Popup_Roulette = 2003,
            Popup_Board = 2004, Popup_DiceResult = 2005, Popup_SeasonShop = 2006, Popup_200Event = 2007,
            Popup_SignIn = 3000, Popup_HouseAd = 3001, Popup_Purchase = 3002);

}  // namespace game
