#pragma once

#include <optional>
#include <vector>

#include "game/battle/stats/buff_manager.h"
#include "game/heroes/hero.h"

namespace game {

enum class ItemType : int;

// Owns the battle's hero, and keeps its experience, level and revival.
class HeroManager : public Component {
public:
    // A row of the hero chart.
    struct Data {
        std::vector<float> Values;  // Value_1 to Value_7.
        float Hp = 0;
        float Speed = 0;
    };

    static HeroManager* instance();

    static Hero* GetHero();
    static const Data& GetData(UnitType heroType);
    static int GetLv();
    // Grants one of the offered buffs at random, without the choice. Without an offer it draws `count`.
    static void GetRandBuff(int count, std::optional<std::vector<Buff_Select>> offer = std::nullopt);
    static ItemType GetEquipWeapon();
};

}  // namespace game
