#pragma once

#include "game/battle/maps/survival_map.h"

namespace game {

class Monster;

// Auto-chess: towers are bought with coins earned each wave, and experience raises the shop's level, which
// allows more towers and offers better ones. This is the economy; the shop itself is part of the interface.
class Map_AutoChess : public SurvivalMap {
public:
    struct ShopLv {
        int level = 0;
        int missing = 0;  // experience until the next level
        int need = 0;     // experience that this level takes in all
        bool operator==(const ShopLv&) const = default;
    };

    static constexpr int MAX_LV = 10;

    static int GetCoin() { return coin; }
    static void AddCoin(int amount);
    // The caller checks that there are enough.
    static void UseCoin(int amount);
    static int GetExp() { return _exp; }
    static void AddExp(int amount);
    static ShopLv GetShopLv(int exp);
    static int GetTowerMax();
    // What a tower of that auto-chess grade sells for.
    static int SellPrice(int grade);

    // What the coins in hand would earn at the next wave.
    static int GetInterest();
    // Interest, the wave's coins and 2 experience. The map and the shop each pay it on a new wave.
    static void PayWaveIncome(int wave);
    static void WaveCoin(int wave);

    // Offers by the odds of the shop's level; a tower may come more than once.
    static std::vector<UnitType> GetRandomTowers(int count);
    static int CalculateTowerGrade(int level);

    void OnCreate() override;
    void OnBegin() override;
    void SetMap(int mapID, int stage) override;
    int GetEtc() const override;

private:
    static void SetExp(int exp);
    void OnMinute(int minutes) override;
    void InGameTimer(int seconds) override;
    void DestroyMon(Monster& monster);

    static inline int coin = 0;
    static inline int _exp = 0;
};

}  // namespace game
