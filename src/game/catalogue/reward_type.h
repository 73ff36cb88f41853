#pragma once

#include "game/foundation/prelude.h"

namespace game {

// Everything that can be gained or spent; also the row ids of Chart_Reward. A "Rand" kind is drawn when it
// is granted, a "Select" kind is chosen by the player, and Sotang is a sweep of a cleared stage.
ENGINE_ENUM(RewardType, Exp = 0, Gold = 1, Dia = 2, Ticket = 3, Sotang = 4, Cube_Select = 9, Cube_Random = 10,
            RandItem = 11, RandHero = 12, RandTower = 13, RandPet = 14, RandHouse = 15, RandRelics = 16,
            RandPieceRelics = 17, Item = 20, RandItemSort = 21, SelectItem = 22, RandItemLv20 = 23,
            SelectItemLv20 = 24, ItemLv20 = 25, RandItemDungeon = 26, Tower = 30, SelectTower = 32, Hero = 40,
            SelectHero = 42, Skin = 45, RandomSkin = 46, Cube_Select_Piece = 51, Cube_Random_Piece = 52,
            Pet = 60, SelectPet = 62, Pet_Cube_Select = 65, Pet_Cube_Random = 66, Pet_Cube_Select_Piece = 67,
            Pet_Cube_Random_Piece = 68, House = 70, SelectHouse = 72, House_Cube_Select = 75,
            House_Cube_Random = 76, House_Cube_Select_Piece = 77, House_Cube_Random_Piece = 78, Relics = 80,
            SelectRelics = 82, Relics_Cube_Select = 85, Relics_Cube_Random = 86,
            Relics_Cube_Select_Piece = 87, Relics_Cube_Random_Piece = 88, GuildShopCoin = 97, GuildPoint = 98,
            Money = 99, AD = 100, Box_Item = 110, ItemKeyA = 111, Box_Tower = 120, TowerKeyA = 121,
            Box_Pet = 130, PetKeyA = 131, InviteFriend = 150, PreRegister = 151, SeasonPassScore = 204,
            BingoTicket = 206, BingoFlower = 207, RouletteTicket = 208, BoardDice = 209, BoardStar = 210,
            NewHeroGrowth = 301, GoldNugget = 302, ItemLvUp = 303, ItemAbilityHeritage = 304, Event200 = 305,
            NoAds = 9000, AddSpeed = 9010, Exp2x = 9020, Joke = 9999);

}  // namespace game
