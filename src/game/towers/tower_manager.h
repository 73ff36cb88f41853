#pragma once

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "game/foundation/pool_generic.h"
#include "game/towers/tower.h"

namespace game {

class CardAction;
class ChartRow;
struct Buff;

// The battle's towers: their pool, those on the field by type, and the types that cards are drawn from. It
// turns a card that is taken up into a tower or a card action, and holds the formulas of a tower's numbers.
class TowerManager : public PoolGeneric<Tower, UnitType> {
public:
    using Towers = std::vector<Tower*>;
    using Buffs = std::vector<const Buff*>;

    // A row of the tower chart.
    struct Data {
        explicit Data(const ChartRow& row);

        UnitType GetSkin(int skinID, UnitType defaultType) const;

        std::vector<int> Atk;
        std::vector<float> AttackSpeed;  // Seconds between attacks.
        std::vector<float> Range;
        float Value_1;
        float Value_2;
        float Value_3;
        float Value_4;
        float Value_5;
        int MaxCount;  // With this many on the field, no more cards of the type are offered.
        int MaxLv;
        UnitType MonID;  // What a summoning tower sends.
        int Buff_Att;    // Not 0: attack cards are offered for it.
        int Buff_Aspd;   // Not 0: attack speed cards are offered for it.
        int TileCnt;
        std::map<int, UnitType> Skins;
    };

    static TowerManager* instance();

    void OnCreate() override;
    void OnBegin() override;

    // Throws for a type without a row.
    static const Data& GetData(UnitType type);
    // The template of a tower whose owner wears that skin.
    static UnitType GetSkinType(int skinID, UnitType type) { return GetData(type).GetSkin(skinID, type); }

    // A tower that is being dragged counts in all of these.
    // The live list, oldest first; null when the type never had a tower.
    static const Towers* GetTowers(UnitType type);
    static int GetTowerCnt();
    static int GetTowerCnt(UnitType type);
    static Towers GetExistTowers();
    static std::vector<UnitType> GetExistTowerTypes();
    // Null when no tower of the type stands exactly there.
    static Tower* FindTower(UnitType type, Vec2 position);

    static int GetTowerMax();
    // The first trainings teach building alone: no tower is merged or raised by a card there.
    static bool IsMergingHeldBack();
    static void SetTowerMax(int max);
    static int GetBuiltCnt();

    // The types that tower cards are drawn from: the deck, or in auto-chess what stands on the field.
    static std::vector<UnitType> GetEquips();
    static void SetEquips(std::vector<UnitType> towers);
    static void AddEquip(UnitType type);

    // Places a tower without a card, and without asking whether it fits.
    static Tower* BuildTower(UnitType type, Vec2 position, int lv);
    static void RemoveTower(Tower* tower) { tower->MyDestroyed(); }
    static void ShowTowerUpgrade(bool show, UnitType type);

    // A tower's numbers before crowd control. `buffs` are the cards picked for its type.
    static float GetStat_Att(const Buffs& buffs, UnitType type, int lv);
    static float GetStat_Aspd(const Buffs& buffs, UnitType type);
    static float GetStat_Range(UnitType type);
    static float GetStat_Cri(UnitType type);
    static float GetStat_CriDmg(UnitType type);

private:
    static TowerManager& Registry();

    Tower* TakeTower(UnitType type, int lv);
    Towers* ListOf(UnitType type);
    void SetBuiltCnt(int count);
    void GiveStartingCards();

    void OnClickCard(const Tower::Card& card);
    void StartCardAction(const Tower::Card& card);
    void CancelDrags();
    void InstantiateTower(Tower& tower);
    void DestroyTower(Tower& tower);
    void LvUpTower(Tower& tower);
    void UpdateAllStats();

    // In the order in which the types first appeared. The towers are children of this node, and last as long.
    std::deque<std::pair<UnitType, Towers>> _dictTowers;
    std::vector<UnitType> listEquips;
    std::vector<Handle<CardAction>> listActions;
    std::map<UnitType, Data> _dictData;
    int _builtCnt = 0;
    int TOWER_MAX = 9999;
};

}  // namespace game
