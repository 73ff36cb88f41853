#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "game/catalogue/stat_type.h"
#include "game/foundation/prelude.h"

namespace game {

struct OutGameData;

// What one source contributes to a modifier. The first value is the main one.
struct Stat {
    Stat(int id, std::vector<float> values) : id(id), values(std::move(values)) {}
    Stat(int id, float value) : id(id), values{value} {}

    // Adds position by position, as far as both lists reach.
    void Add(const std::vector<float>& added);

    int id;  // The source: StatManager::ID_Static, or a tower, item, pet or ability.
    std::vector<float> values;
};

// Modifiers by type, in the order of their first entry.
class StatTable {
public:
    using Row = std::pair<StatType, std::vector<Stat>>;

    // Adds to the entry of the same source. An entry whose first value is zero is dropped.
    void AddStat(StatType type, Stat stat);
    // Replaces the entry of the same source.
    void SetStat(StatType type, Stat stat);

    bool IsStat(StatType type) const { return Find(type) != nullptr; }
    // The sum over all sources, or `defaultValue` when the type has none. An entry without that position
    // counts as 0.
    float GetStat(StatType type, int idx = 0, float defaultValue = 0) const;
    float GetStatWithID(StatType type, int id, int idx = 0, float defaultValue = 0) const;
    const std::vector<Stat>* Find(StatType type) const;

    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::vector<Stat>& EntriesOf(StatType type);

    std::vector<Row> rows_;
    std::unordered_map<StatType, size_t> rowOfType_;
};

// The battle's one registry of modifiers. It starts with what the player brought from the lobby, and buff
// cards, curses and abilities add to it. Outside a battle it is empty.
class StatManager : public Component {
public:
    // The source of everything account-wide or battle-wide.
    static constexpr int ID_Static = 5000;

    static StatManager* Get();

    void OnCreate() override;
    void OnRemove() override;

    static void AddStat(StatType type, Stat stat) { registry().AddStat(type, std::move(stat)); }
    static void SetStat(StatType type, Stat stat) { registry().SetStat(type, std::move(stat)); }

    static bool IsStat(StatType type) { return registry().IsStat(type); }
    static float GetStat(StatType type, int idx = 0, float defaultValue = 0) {
        return registry().GetStat(type, idx, defaultValue);
    }
    static float GetStatWithID(StatType type, int id, int idx = 0, float defaultValue = 0) {
        return registry().GetStatWithID(type, id, idx, defaultValue);
    }
    static const StatTable& GetAllStats() { return registry(); }

    // What a loadout is worth, without installing it.
    static StatTable GetStat(const OutGameData& outGameData);

private:
    static StatTable& registry();
};

}  // namespace game
