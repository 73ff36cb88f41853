#pragma once

#include "engine/scene/component.h"
#include "game/catalogue/battle_types.h"

#include <utility>
#include <vector>

namespace game {

enum class UnitType;

// The battle's bookkeeping: named countdowns, damage and kills by attacker, and the two bonuses that depend
// on the cards in the hand.
class BattleManager : public Component {
public:
    // By attacker, in the order in which they first scored.
    template <class T>
    using Tally = std::vector<std::pair<UnitType, T>>;

    static BattleManager* instance();

    // Both start the countdown unless it runs; then one extends it and the other restarts it.
    static void AddTimer(InTimer id, float seconds);
    static void SetTimer(InTimer id, float seconds);
    static bool IsTimerExist(InTimer id);
    // How often the running countdown has been extended or restarted.
    static int GetTimerCount(InTimer id);

    static void AddDmg(UnitType attacker, float damage);
    static void AddKill(UnitType attacker);
    static const Tally<float>& GetDPS();
    static const Tally<int>& GetKill();
    static int GetKillCnt(UnitType attacker);

    // Works out again what the Tower_17 cards in the hand add to the towers' attack.
    static void Tower17BuffOrCountChanged();

    void OnCreate() override;
    void Tick() override;

private:
    struct Timer {
        InTimer id{};
        float time = 0;  // seconds left
        int count = 0;
    };

    static Timer* FindTimer(InTimer id);
    void ShopCardModified();

    std::vector<Timer> _dictTimer;
    Tally<float> _dictDmg;
    Tally<int> _dictKill;
};

}  // namespace game
