#pragma once

#include <algorithm>
#include <vector>

// Lookups in the short lists that records keep in place of maps. `key` is a pointer to the member compared.

namespace game {

template <class List, class T>
bool Contains(const List& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The first entry with that key, or null.
template <class List, class Member, class Key>
auto FindEntry(List& list, Member key, const Key& value) -> decltype(list.data()) {
    for (auto& entry : list) {
        if (entry.*key == value) {
            return &entry;
        }
    }
    return nullptr;
}

template <class Entry, class Key>
Entry& FindOrAddEntry(std::vector<Entry>& list, Key Entry::*key, const Key& value) {
    if (Entry* found = FindEntry(list, key, value)) {
        return *found;
    }
    list.emplace_back().*key = value;
    return list.back();
}

// The count `c` of the entry with that key; 0 without one.
template <class Entry, class Key>
auto CountOf(const std::vector<Entry>& list, Key Entry::*key, const Key& value) {
    const Entry* found = FindEntry(list, key, value);
    return found ? found->c : 0;
}

// The key of every entry, in order.
template <class Entry, class Key>
std::vector<Key> KeysOf(const std::vector<Entry>& list, Key Entry::*key) {
    std::vector<Key> keys;
    keys.reserve(list.size());
    for (const Entry& entry : list) {
        keys.push_back(entry.*key);
    }
    return keys;
}

}  // namespace game
