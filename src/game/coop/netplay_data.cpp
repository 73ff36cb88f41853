/*
 * Names the fields of the co-op data for Fields and judges what comes from the partner. Each
 * Describe pairs a member with its short key, and each Fault returns the first reason to refuse
 * the data, or nothing. Cards and pick lists must also carry the number of the owner passed in.
 * The helpers at the end work out a message's padded size and compare coordinates.
 */
#include "game/coop/netplay_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/tower_helper.h"
#include "game/catalogue/unit_helper.h"
#include "game/player/fields.h"

namespace game {
namespace {

bool IsPlace(float x, float y) {
    // NaN and infinity are refused. The bound is exclusive: with a reach of 64, 63.9 is a place,
    // while 64 and -64 are not.
    return std::isfinite(x) && std::isfinite(y) && std::abs(x) < netplay::kFieldReach &&
           std::abs(y) < netplay::kFieldReach;
}

bool IsWeapon(ItemType type, ItemSort sort) {
    // Availability is asked first, so the sort is looked up only for an available type.
    return ItemHelper::IsAvailable(type) && ItemHelper::GetItemSort(type) == sort;
}

}  // namespace

bool netplay::IsOnField(Vec2 place) {
    return IsPlace(place.x, place.y);
}

void NetplayPlayerInfo::Hero::Describe(Fields& f) {
    f("t", t);
    f("l", l);
    f("s", s);
}

void NetplayPlayerInfo::Tower::Describe(Fields& f) {
    f("t", t);
    f("l", l);
    f("p", p);
}

const NetplayPlayerInfo::Tower& NetplayPlayerInfo::GetTower(PickPhase phase, int pick) const {
    for (const Tower& tower : t) {
        // The count goes down only on a tower of the asked round: pick 1 passes over the first
        // match and returns the second. A negative pick, or one too large, ends in the exception.
        if (tower.p == phase && pick-- == 0) {
            return tower;
        }
    }
    throw std::out_of_range("the card has no such tower candidate");
}

void NetplayPlayerInfo::Describe(Fields& f) {
    f("id", id);
    f("n", n);
    f("l", l);
    f("a", a);
    f("h", h);
    f("i", i);
    f("i2", i2);
    f("t", t);
}

std::optional<std::string> NetplayPlayerInfo::Fault(int owner) const {
    constexpr std::size_t kChoices = PickInfo::kChoices;
    if (id != owner) {
        return "the card is another player's";
    }
    if (h.size() != kChoices || i.size() != kChoices || i2.size() != kChoices || t.size() != 2 * kChoices) {
        return "the card has the wrong number of candidates";
    }
    for (const Hero& hero : h) {
        if (!UnitHelper::IsHero(hero.t) || hero.l < 0 || hero.l > HeroHelper::HERO_MAX_LV) {
            return "a hero candidate is no hero";
        }
    }
    if (!std::ranges::all_of(i, [](ItemType type) { return IsWeapon(type, ItemSort::MainWeapon); }) ||
        !std::ranges::all_of(i2, [](ItemType type) { return IsWeapon(type, ItemSort::SubWeapon); })) {
        return "a weapon candidate is no weapon of its round";
    }
    for (const PickPhase round : {PickPhase::Tower_1, PickPhase::Tower_2}) {
        // With six towers in all, three in each of these rounds leave none for another phase.
        if (std::ranges::count(t, round, &Tower::p) != static_cast<long>(kChoices)) {
            return "the tower rounds do not have three candidates each";
        }
    }
    for (const Tower& tower : t) {
        if (!UnitHelper::IsTower(tower.t) || tower.l < 0 || tower.l > TowerHelper::TOWER_MAX_LV) {
            return "a tower candidate is no tower";
        }
    }
    // Counts bytes, not characters.
    if (n.size() > 64) {
        return "the nickname is too long";
    }
    return std::nullopt;
}

void RpcPick::Describe(Fields& f) {
    f("phase", phase);
    f("id", id);
    f("idx", idx);
}

void PickInfo::Describe(Fields& f) {
    f("id", id);
    f("l", l);
}

std::optional<std::string> PickInfo::Fault(int owner) const {
    if (id != owner) {
        return "the picks are another player's";
    }
    if (l.size() > kPicks) {
        return "more than five picks";
    }
    for (std::size_t at = 0; at < l.size(); ++at) {
        // Entry 0 must be Hero, entry 1 Tower_1 and so on, which lets GetPick find a round by
        // position. A list that is still incomplete passes.
        if (l[at].phase != static_cast<PickPhase>(at)) {
            return "the picks are out of order";
        }
        if (l[at].idx < 0 || l[at].idx >= kChoices) {
            return "a pick is not among the three";
        }
    }
    return std::nullopt;
}

void InGameTowers::TowerData::Describe(Fields& f) {
    f("t", t);
    f("x", x);
    f("y", y);
    f("l", l);
    f("id", id);
}

void InGameTowers::Describe(Fields& f) {
    f("t", t);
}

// One bad tower refuses the whole list; an empty list passes.
std::optional<std::string> InGameTowers::Fault() const {
    for (const TowerData& tower : t) {
        if (!UnitHelper::IsTower(tower.t)) {
            return "a tower of no tower type";
        }
        if (tower.l < 0 || tower.l >= TowerHelper::TOWER_MAX_LV) {
            return "a tower's level is out of range";
        }
        if (!IsPlace(tower.x, tower.y)) {
            return "a tower stands off the field";
        }
    }
    return std::nullopt;
}

void RpcLvUp::Describe(Fields& f) {
    f("t", t);
    f("x", x);
    f("y", y);
    f("lv", lv);
}

void RpcRemove::Describe(Fields& f) {
    f("x", x);
    f("y", y);
}

void RpcOnApplicationPause::Describe(Fields& f) {
    f("p", p);
}

void RpcTileUp::Describe(Fields& f) {
    f("i", i);
}

namespace netplay {

std::size_t MessageSize(std::string_view json) {
    constexpr std::size_t kHeader = 8;
    constexpr std::size_t kWord = 4;
    const std::size_t size = kHeader + kWord + kWord + json.size() + kWord;
    // Rounds up to a multiple of four: 10 bytes of text make 30, so 32. A text of 492 bytes gives
    // exactly 512, and one of 493 gives 516, over the limit.
    return (size + kWord - 1) / kWord * kWord;
}

bool SamePlace(float a, float b) {
    const float tolerance =
        std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::min());
    return std::abs(a - b) < tolerance;
}

}  // namespace netplay

}  // namespace game
