#pragma once

#include "engine/scene/component.h"
#include "game/catalogue/battle_types.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class Map;
struct StructShopCard;
enum class UnitType;

// One row of a wave table.
struct MapWave {
    // A Normal row summons its list every second, the others once.
    enum class Kind { Normal = 1, Boss, FinalBoss };

    struct Mon {
        UnitType t{};
        int count = 0;
        int hp = 0;
        int atk = 0;
    };

    // Over the entries, whatever their counts.
    float GetAverageHp() const;
    float GetAverageAtk() const;

    int parserID = 0;
    int wave = 0;  // the number that the player sees
    Kind kind = Kind::Normal;
    int time = 0;  // the second of the match at which it begins
    int duration = 0;
    int summonCnt = 0;  // ticks spent in it so far
    std::vector<Mon> l_mon;
    float moveSpeed = 0;
};

// The match clock. It creates the battle's map, and every second of the match summons the current wave row's
// monsters and announces the time. Every monster of a battle gets its final strength here.
class MapManager : public Component {
public:
    using Wave = MapWave;

    // This many monsters on the field lose the battle.
    static inline int MON_MAX = std::numeric_limits<int>::max();

    static MapManager* instance();
    static Map* GetMap();
    // Whole seconds of the match so far.
    static int GetTimer();
    static void AddTimer(int seconds);

    static const Wave& GetWave();
    // The first row that lasts until then; the last row for ever after.
    static const Wave& GetWave(int timePassed);
    // The nearest Normal row at or before the current one.
    static const Wave& GetNormalWave();
    // The last Boss row; the first row when there is none.
    static const Wave& GetFinalBossWave();
    static bool IsFinalWave();

    // A table's numbers, scaled by the map, the stats and the curses in the hand.
    static float GetMonHp(float hp, bool isBoss);
    static float GetMonAtk(float atk);
    static float GetMonSpeed(float moveSpeed, bool isBoss);
    static float GetMonHpUpByNerf(const std::vector<std::shared_ptr<StructShopCard>>& cards);

    // Summons a row's whole list once. With `as`, every monster is of that type instead.
    static void SummonWave(const Wave& row, std::optional<UnitType> as = std::nullopt);

    float mapHp() const { return mapHp_; }
    float mapAtk() const { return mapAtk_; }

    void OnCreate() override;
    void OnBegin() override;
    void Tick() override;

private:
    void LoadWaves();
    Wave& RowAt(int timePassed);
    void TickSecond();

    Handle<Map> map;
    std::vector<Wave> _dictWave;  // in table order
    int _parserID = 0;            // the current row
    int timer = 0;
    float second = 0;  // until the next tick
    int finalWave = 0;
    int previousWave = -1;  // the last wave announced
    float mapHp_ = 1;
    float mapAtk_ = 1;
};

}  // namespace game
