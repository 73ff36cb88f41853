#include "game/battle/stats/stat_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "engine/core/strings.h"
#include "game/battle/control/game_manager.h"
#include "game/foundation/lan.h"

namespace game {
namespace {

Handle<StatManager> current;

float ValueAt(const Stat& stat, int idx) {
    const auto position = static_cast<size_t>(idx);
    return position < stat.values.size() ? stat.values[position] : 0;
}

// One more than the highest placeholder of a text.
size_t ArgumentCount(std::string_view text) {
    int count = 0;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const size_t end = text.find_first_of(":}", open);
        count = std::max(count, ParseInt(text.substr(open + 1, end - open - 1)).value_or(-1) + 1);
    }
    return static_cast<size_t>(count);
}

std::string Explain(StatType statType, std::vector<FormatArgument> arguments) {
    const std::string text = Lan::Get(Format("Stat_Explain_{0}", statType));
    arguments.resize(ArgumentCount(text), "");
    return FormatList(text, arguments.data(), arguments.size());
}

}  // namespace

void Stat::Add(const std::vector<float>& added) {
    for (size_t i = 0; i < std::min(values.size(), added.size()); ++i) {
        values[i] += added[i];
    }
}

void StatTable::AddStat(StatType type, Stat stat) {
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
    registry() = GetStat(GameManager::_outGameData());
}

void StatManager::OnRemove() {
    registry() = {};
}

std::string StatHelper::GetStatExplain(StatType statType, float value) {
    return Explain(statType, {value});
}

std::string StatHelper::GetStatExplain(StatType statType, std::string_view value) {
    return Explain(statType, {value});
}

std::string StatHelper::GetStatExplain(StatType statType, const std::vector<float>& values) {
    return Explain(statType, std::vector<FormatArgument>(values.begin(), values.end()));
}

}  // namespace game
