#pragma once

#include "game/foundation/int_pair.h"
#include "game/player/local_data.h"
#include "game/player/relics_data.h"

namespace game {

// The rest of what an account keeps on the device: timed offers, picks for choose-one rewards, the heretic
// stages' obstacle layouts, the battle speed and losing streaks. Every change saves at once.
class Etc : public LocalData<Etc> {
public:
    static constexpr std::string_view NAME = "Etc";

    struct LocalShop {
        // A package on offer for some hours.
        struct Pack_Hour {
            Pack_Hour() = default;
            Pack_Hour(ShopID package, DateTime serverTime, int hours);

            TimeSpan GetLeftTime(DateTime serverTime) const;
            void Describe(Fields& f);

            ShopID shopID{};
            std::string f_o;  // when it opened
            int hour = 0;
        };

        std::vector<Pack_Hour> l_p2;  // newest first

        bool IsPackExist(ShopID shopID) const;
        const Pack_Hour* GetP2(ShopID shopID) const;
        const std::vector<Pack_Hour>& GetPackages() const { return l_p2; }
        // Closes the offers that have run out or that the account has outgrown; returns how many.
        int CheckEnd(DateTime serverTime, int accountLv);
        void AddP2(ShopID shopID, DateTime serverTime, int hour);
        void BuyP2(ShopID shopID);
        void Describe(Fields& f);
    };

    struct RewardSelection {
        std::vector<ItemType> l_items;
        std::vector<UnitType> l_heroes;
        std::vector<UnitType> l_towers;
        std::vector<RelicsData::Relics> l_relics;

        std::vector<ItemType> GetItems() const { return l_items; }
        std::vector<UnitType> GetHeroes() const { return l_heroes; }
        std::vector<UnitType> GetTowers() const { return l_towers; }
        std::vector<RelicsData::Relics> GetRelics() const { return l_relics; }
        void Describe(Fields& f);
    };

    struct Heretic_Map {
        MapType t{};
        int stage = 0;
        std::vector<IntPair> pair;  // cells with an obstacle
        void Describe(Fields& f);
    };

    struct Map {
        MapType t{};
        int s = 0;  // stage
        int l = 0;  // losses in a row
        void Describe(Fields& f);
    };

    void Save() override { Write(); }
    static void Delete();
    void Describe(Fields& f);

    // Opens an offer, unless it is open already, and remembers the package as offered.
    void AddP2(ShopID shopID, DateTime serverTime, int hour);
    void BuyP2(ShopID shopID);
    // The offers still open.
    std::vector<LocalShop::Pack_Hour> GetPackHours(DateTime serverTime, int level);
    bool IsAlreadyShown(ShopID shopID) const;
    // Saves and raises the event of the same name.
    void LocalShopChanged();

    void SetItem(std::vector<ItemType> l_items);
    void SetHeroes(std::vector<UnitType> l_heroes);
    void SetTowers(std::vector<UnitType> l_towers);
    void SetRelics(std::vector<RelicsData::Relics> l_relics);

    // Empty when the stage has no layout yet.
    std::vector<IntPair> GetPair(MapType t, int stage) const;
    void SetPair(MapType t, int stage, std::vector<IntPair> pair);

    void SaveSpeed(BattleSpeed chosen);
    void SetLv(int level);

    void Play(MapType t, int stage, bool win);
    int GetLoseCnt(MapType t, int stage) const;

    LocalShop localShop;
    std::vector<ShopID> l_limitPack;  // packages ever offered
    RewardSelection rewardSelection;
    std::vector<Heretic_Map> l_heretic;
    BattleSpeed speed = BattleSpeed::x1;
    int accountLv = 0;
    std::vector<Map> l_m;
};

}  // namespace game
