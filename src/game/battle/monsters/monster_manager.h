#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "game/battle/monsters/monster.h"
#include "game/foundation/pool_generic.h"

namespace game {

class ChartRow;
enum class OptionType : int;

// A row of the monster chart. The drops are chances in percent.
struct MonsterData {
    explicit MonsterData(const ChartRow& row);

    game::UnitType UnitType;
    std::string Prefab;
    float Speed;
    bool IsBoss;
    float CoinDrop;
    float ExpDrop;
    float ItemDrop;
    float PetDrop;
    float RelicsDrop;
    float FindHero;  // The radius within which it notices a hero.
    float Aspd;      // Seconds between attacks.
    int Exp;
    MonKind Kind;
    // The skill that a dungeon's card tells of (`BossAbility`, 0 for none), and the number in its text.
    int AbilityID;
    float AbilityValue;
};

// The battle's monsters: summons them, finds them for whoever attacks, and turns each death into experience,
// drops and perhaps the victory.
class MonsterManager : public PoolGeneric<Monster, UnitType> {
public:
    using Data = MonsterData;
    using Monsters = std::vector<Monster*>;

    static MonsterManager* instance();

    void OnCreate() override;
    std::string GetName(UnitType type) const override;
    void RemoveInActive() override;

    // The live list, oldest first: copy it before doing what may summon a monster.
    static const Monsters& GetMonsters();
    // The monster that a collider tagged "Monster" belongs to.
    static Monster* GetMonster(const Collider* collider);
    // Those that a circle touches.
    static Monsters GetRangeMonster(Vec2 point, float radius);
    // Up to `count` of the list, nearest first.
    static Monsters GetNearestMonster(const Monsters& list, Vec2 point, int count = 1,
                                      const Monster* except = nullptr);
    // Null when there is none.
    static Monster* GetTheMostBottomMonster();
    static const Data& GetData(UnitType type);

    static Monster* SummonMonster(UnitType type, float hp, float atk, float speed, Vec2 point);
    // A monster outside the pool and the battle, for Monster::SetLobby.
    static Monster* Instantiate(UnitType type, Node* parent);

    int monKillCnt = 0;
    int bossKillCnt = 0;

private:
    void InstantiateMon(Monster& monster);
    void DestroyMon(Monster& monster);
    bool IsWon() const;
    void OptionChanged(OptionType option);

    Monsters listActiveMon;
    std::unordered_map<const Collider*, Handle<Monster>> _dictCollider;
    std::unordered_map<UnitType, Data> _dictData;
};

// Questions about the monster chart itself, asked before any monster is on the field.
class MonsterHelper {
public:
    // The bosses that modes draw from, in chart order.
    static std::vector<UnitType> GetAllBoss();
};

}  // namespace game
