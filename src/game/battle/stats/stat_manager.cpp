/*
 * Stores modifiers by type, with one entry per source, and sums them on request. AddStat and
 * SetStat reach a row through EntriesOf, which creates it, while the getters use Find, which does
 * not, so asking never makes IsStat true. StatManager keeps one such table for the battle, filled
 * on creation and emptied on removal.
 */
#include "game/battle/stats/stat_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "game/battle/control/game_manager.h"

namespace game {
namespace {

Handle<StatManager> current;

float ValueAt(const Stat& stat, int idx) {
    const auto position = static_cast<size_t>(idx);
    return position < stat.values.size() ? stat.values[position] : 0;
}

}  // namespace

void Stat::Add(const std::vector<float>& added) {
    for (size_t i = 0; i < std::min(values.size(), added.size()); ++i) {
        values[i] += added[i];
    }
}

void StatTable::AddStat(StatType type, Stat stat) {
    // A zero main value would create a row and so switch off the callers' `defaultValue`. The
    // whole entry is dropped, even if its later values are not zero.
    if (type <= StatType::None || std::abs(ValueAt(stat, 0)) < std::numeric_limits<float>::min()) {
        return;
    }
    std::vector<Stat>& entries = EntriesOf(type);
    const auto same = std::ranges::find(entries, stat.id, &Stat::id);
    if (same == entries.end()) {
        entries.push_back(std::move(stat));
    } else {
        same->Add(stat.values);
    }
}

void StatTable::SetStat(StatType type, Stat stat) {
    if (type <= StatType::None) {
        return;
    }
    std::vector<Stat>& entries = EntriesOf(type);
    const auto same = std::ranges::find(entries, stat.id, &Stat::id);
    if (same == entries.end()) {
        entries.push_back(std::move(stat));
    } else {
        *same = std::move(stat);
    }
}

float StatTable::GetStat(StatType type, int idx, float defaultValue) const {
    const std::vector<Stat>* entries = Find(type);
    if (!entries) {
        return defaultValue;
    }
    float sum = 0;
    for (const Stat& stat : *entries) {
        sum += ValueAt(stat, idx);
    }
    return sum;
}

// A missing type gives `defaultValue`, but a type that lacks this source gives 0.
float StatTable::GetStatWithID(StatType type, int id, int idx, float defaultValue) const {
    const std::vector<Stat>* entries = Find(type);
    if (!entries) {
        return defaultValue;
    }
    const auto entry = std::ranges::find(*entries, id, &Stat::id);
    return entry == entries->end() ? 0 : ValueAt(*entry, idx);
}

const std::vector<Stat>* StatTable::Find(StatType type) const {
    const auto row = rowOfType_.find(type);
    return row == rowOfType_.end() ? nullptr : &rows_[row->second].second;
}

std::vector<Stat>& StatTable::EntriesOf(StatType type) {
    // The size is read before the push, so it is the new row's index. Indices survive when `rows_`
    // grows, but pointers from Find may not.
    const auto [row, isNew] = rowOfType_.try_emplace(type, rows_.size());
    if (isNew) {
        rows_.push_back({type, {}});
    }
    return rows_[row->second].second;
}

REGISTER_COMPONENT(StatManager);

StatManager* StatManager::Get() {
    return current;
}

StatTable& StatManager::registry() {
    static StatTable table;
    return table;
}

void StatManager::OnCreate() {
    current = this;
    // This replaces the whole table, so anything added earlier is lost.
    registry() = GetStat(GameManager::_outGameData());
}

void StatManager::OnRemove() {
    registry() = {};
}

}  // namespace game
