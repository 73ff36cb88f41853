#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/catalogue/buff_type.h"
#include "game/catalogue/stat_type.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace game {

// A buff card on offer.
struct Buff_Select {
    BuffType buffType = BuffType::None;
    int etc = 0;   // The weapon of a Hero_20_Weapon_Add card,
    int etc2 = 0;  // and its grade.
};

// Picks of buff cards that the player is owed, which the battle's interface deals (OfferBuffs).
struct BuffChoice {
    int picks = 1;
    std::optional<std::vector<Buff_Select>> offer;  // of the first pick; random without one
    // These dress the first pick.
    bool skippable = false;
    std::optional<std::string> title;
    std::optional<std::string> extra;
};

// A buff card that was picked.
struct Buff {
    // The value for all picks together, or with `ignoreCnt` for one.
    float GetValue(int idx = 0, bool ignoreCnt = false) const;

    BuffType buffType = BuffType::None;
    UnitType towerType = UnitType::None;
    StatType statType = StatType::None;
    std::shared_ptr<const std::vector<float>> values;  // Shared with the catalogue.
    int count = 1;
    int etc = 0;
    int etc2 = 0;
};

// The level-up rewards of one battle: draws the offers, and remembers what was picked and how often.
class BuffManager : public Component {
public:
    // One row of the catalogue, which heroes and maps may adjust for the battle.
    class Data {
    public:
        Data(int max, std::vector<float> values, StatType statType);

        const std::vector<float>& values() const { return *values_; }
        void SetMax(int newMax) { max = newMax; }
        // Cards picked before keep the old values.
        void SetValues(std::vector<float> values);
        void AddValues(const std::vector<float>& added);

        int max;  // How often it may be picked.
        StatType statType;

    private:
        friend class BuffManager;
        std::shared_ptr<std::vector<float>> values_;
    };

    static BuffManager* instance();

    void OnCreate() override;
    void OnBegin() override;
    void OnRemove() override;

    // Rebuilds the catalogue from the chart.
    static void Init();
    // Also answers outside a battle.
    static Data& GetData(BuffType buffType);

    // Up to `count` different cards that suit the towers in play.
    static std::vector<Buff_Select> GetRandBuff(int count);
    // How many buffs hide behind the fourth card.
    static int GetFourthBuffCnt();

    // The picks, in the order of the first pick of each.
    static const std::deque<Buff>& GetBuff();
    // Null when it was not picked.
    static const Buff* GetBuff(BuffType buffType);
    static bool IsBuff(BuffType buffType) { return GetBuff(buffType) != nullptr; }
    static int GetBuffCnt(BuffType buffType);
    static float GetBuffValue(BuffType buffType, int idx = 0, float defaultValue = 0, bool ignoreCnt = false);
    // The sum over the picked cards of that tower and stat.
    static float GetTowerStatValue(UnitType towerType, StatType statType, int idx = 0, float defaultValue = 0,
                                   bool ignoreCnt = false);
    static std::vector<const Buff*> GetTowerBuffs(UnitType towerType);
    // Its tower is equipped and has the level that the card needs.
    static bool IsTowerBuffAbleToPicked(BuffType buffType);
    // It puts a tower card into the hand.
    static bool IsNewTowerBuff(BuffType buffType);
    // The number of picks so far.
    static int GetSequence();

    // Unlocks cards marked "NeedCondition".
    static void AddCondition(const std::vector<BuffType>& buffs);
    static bool IsCondition(BuffType buffType);
    // Keeps cards out of every offer.
    static void AddException(const std::vector<BuffType>& buffs);
    static bool IsExcepted(BuffType buffType);
    static void SetMaxCnt(BuffType buffType, int max) { GetData(buffType).SetMax(max); }
    static void SetValues(BuffType buffType, std::vector<float> values);

    // The pick before this one, while BuffChanged is being raised.
    BuffType previousSelected() const { return _previousSelected; }

    int reroll = 0;  // Rerolls used in this battle.

private:
    void OnClickBuff(const Buff_Select& card, int buffsOnCard);

    std::deque<Buff> _dictBuffs;
    std::vector<BuffType> _buffConditions;
    std::vector<BuffType> _buffExcepted;
    BuffType _previousSelected = BuffType::None;
    int _sequence = 0;
};

// What a buff card shows.
class BuffHelper {
public:
    // None for a card without a tower; Tower_Max for one of a slot that nothing is equipped in.
    static UnitType GetTowerType(BuffType buffType);
    static bool IsWeapon(const Buff_Select& card);
};

}  // namespace game
