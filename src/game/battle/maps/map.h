#pragma once

#include "engine/scene/component.h"
#include "game/catalogue/battle_types.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/int_pair.h"
#include "game/player/reward.h"

#include <cstdint>
#include <vector>

namespace engine {
class Random;
}

namespace game {

class ChartRow;
class Obstruction;
class ObstructionLayout;
enum class CrowdControl;

// The base of every game mode. A map decides how strong its monsters are, where they come from and walk to,
// what stands in their way and what a finished battle pays. Its template holds the field.
class Map : public Component {
public:
    // The lattice points on which obstructions may be scattered, ends included.
    struct Area {
        int left = -8;
        int right = 8;
        int up = 8;
        int down = -8;
    };

    void Load(const Element& element) override;
    void OnCreate() override;

    // Binds the map to its row of Chart_MapManager, right after its creation.
    virtual void SetMap(int mapID, int stage);
    MapType mapType() const { return _mapType; }

    // The factors on the wave table's numbers for the whole battle.
    virtual float GetHp() const;
    virtual float GetAtk() const;
    // The factors that grow during the battle.
    virtual float GetMonHpUp() const { return HpUp; }
    virtual float GetMonAttUp() const { return AttUp; }
    virtual float GetMonSpeedUp() const { return SpeedUp; }

    // What each wave reached pays.
    virtual int ResultGold() const;
    virtual float ResultDia() const;
    virtual float ResultExp() const;
    const std::vector<Reward>& GetMapRewards() const { return l_mapRewards; }
    // The battle's leaderboard record.
    virtual int64_t GetRecord(EndResult endResult) const { return 0; }
    // The mode's extra number in the result.
    virtual int GetEtc() const { return 0; }

    // The grid cells that must stay connected to the outside, when there are several.
    virtual std::vector<IntPair> GetTargets() const;
    virtual Vec2 GetRandSummonPos();
    // Where a monster that came in at `origin` walks to.
    virtual Vec2 GetMonsterNexusPos(Vec2 origin) const;
    // One extra monster, with a share of the current normal wave's average HP.
    virtual void SummonMonster(UnitType t, float hpRatio, bool isBoss);

    // The rolls of a new wave.
    void DoCurse(int wave);
    void TreasureBox(int wave);
    // Deals one of the map's curse cards.
    void RandomCurse();
    // These two turn a plain obstruction into a box.
    void DoTreasure();
    void DoGoldBox();
    std::vector<Obstruction*> GetAllObstructions() const;

    // Up to `count` even lattice points off the middle column, each of which leaves the route open.
    static std::vector<IntPair> Get_RandPosition(int count, Area area, int seed,
                                                 const std::vector<IntPair>& except = {});
    // The developer menu's action in this mode.
    virtual void Cheat() {}

    // What bosses, and what all monsters, are immune to.
    CrowdControl BossImmune{};
    CrowdControl MapImmune{};

protected:
    virtual void StartGame();
    virtual MapObjType MapObstructionType() const { return MapObjType::Obstruction; }

    const ChartRow& MapRow() const;
    // The stage's row of Chart_MapBalance.
    const ChartRow& BalanceRow() const;
    // An extra monster every so many seconds; none for 0.
    void SummonEvery(float seconds, UnitType t, float hpRatio);

    static int GetRandSeed();
    static Vec2 PointOf(IntPair position);
    // The 25 points round a nexus in the middle of the field.
    static std::vector<IntPair> CentrePoints();
    // Lays the grid of that template.
    void CreateTiles(std::string_view tileSet);
    // Places the fixed obstructions of that template.
    void CreateLayout(std::string_view layout);
    std::vector<IntPair> Create_Obstruction(int count, Area bounds, int seed,
                                            const std::vector<IntPair>& except = {});
    void Create_Obstruction(const std::vector<IntPair>& positions);
    void CreateObstruction(int x, int y, MapObjType kind);
    // Takes up to `count` random obstructions off the field, without payout; returns where they stood.
    std::vector<Vec2> RemoveRandomObstructions(int count);

    // A point on one side of the four summon corners, or on any.
    Vec2 RandomPointOnSide(Dir side, Random& random) const;
    Vec2 RandomPointOnAnySide(Random& random) const;

    MapType _mapType = MapType::None;
    int _mapID = 0;
    int _stage = 0;
    Handle<Node> trTiles;
    Handle<Node> trObstruction;
    // The corners of the summon area: top left, top right, and where there are four, bottom right and left.
    std::vector<Vec2> l_spawns;
    // For the modes that let their template say how many obstructions to scatter, and where.
    int ObstructionCnt = 12;
    Area area;
    std::vector<Reward> l_mapRewards;
    float HpUp = 1;
    float AttUp = 1;
    float SpeedUp = 1;

private:
    float StageFactor(std::string_view what) const;
    void PlaceLayout(const ObstructionLayout& layout);
    Obstruction* RandomPlainObstruction() const;
};

}  // namespace game
