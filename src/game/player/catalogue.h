#pragma once

#include "game/catalogue/chart_rows.h"
#include "game/catalogue/player_types.h"
#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/foundation/main_ui_helper.h"

#include <optional>
#include <string>

// What the catalogues have in common.

namespace game {

// The stats that none of the abilities has yet.
template <class Stats, class Ability>
std::vector<StatType> UnusedStats(const Stats& candidates, const std::vector<Ability>& abilities) {
    std::vector<StatType> unused(candidates.begin(), candidates.end());
    std::erase_if(unused, [&](StatType stat) { return FindEntry(abilities, &Ability::t, stat) != nullptr; });
    return unused;
}

template <class Entry>
std::optional<Entry> CopyOf(const Entry* entry) {
    return entry ? std::optional<Entry>(*entry) : std::nullopt;
}

// Copies of the entries in the filled slots; an id that is no longer owned leaves a gap.
template <class Entry>
std::vector<std::optional<Entry>> EntriesInSlots(const std::vector<Entry>& owned,
                                                 const std::vector<std::int64_t>& slots) {
    std::vector<std::optional<Entry>> entries;
    for (const std::int64_t id : slots) {
        if (id >= 0) {
            entries.push_back(CopyOf(FindEntry(owned, &Entry::id, id)));
        }
    }
    return entries;
}

// Up to `count` different owned entries at random, made up from `loans` whose type is not among them.
template <class Entry>
std::vector<Entry> PickOrLend(const std::vector<Entry>& owned, int count, const std::vector<Entry>& loans) {
    std::vector<Entry> picked;
    for (const int idx : MainUiHelper::PickRand(static_cast<int>(owned.size()), count)) {
        picked.push_back(owned[idx]);
    }
    for (const Entry& loan : loans) {
        if (std::ssize(picked) < count && !FindEntry(picked, &Entry::t, loan.t)) {
            picked.push_back(loan);
        }
    }
    return picked;
}

// The unlocked entries of a grade in full sets of one type. Types and entries keep their order in the list.
template <class Entry, class Grade>
std::vector<std::vector<Entry>> MergeSets(std::vector<Entry> entries, Grade grade,
                                          const std::vector<std::int64_t>& locked, int setSize) {
    std::erase_if(entries,
                  [&](const Entry& entry) { return entry.g != grade || Contains(locked, entry.id); });
    std::vector<std::vector<Entry>> sets;
    while (!entries.empty()) {
        const auto type = entries.front().t;
        std::vector<Entry> set;
        for (const Entry& entry : entries) {
            if (entry.t == type) {
                set.push_back(entry);
            }
            if (std::ssize(set) == setSize) {
                sets.push_back(std::exchange(set, {}));
            }
        }
        std::erase_if(entries, [type](const Entry& entry) { return entry.t == type; });
    }
    return sets;
}

}  // namespace game
