#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/prelude.h"

namespace game {

class Fields;
enum class ItemType : int;
enum class UnitType : int;

// The kinds of the one co-op message.
ENGINE_ENUM(RPCType, Pick, GameResult, LvUpTower, RemoveTower, OnApplicationPause, Ef_TileUp);

// The rounds of the pick phase; Max once all five are made.
ENGINE_ENUM(PickPhase, Hero, Tower_1, Tower_2, Item_1, Item_2, Max);

// A player's card: who they are and what they may pick from. Its JSON is what the partner mirrors.
struct NetplayPlayerInfo {
    struct Hero {
        UnitType t{};
        int l = 0;  // level
        int s = 0;  // the skin worn
        void Describe(Fields& f);
    };
    struct Tower {
        UnitType t{};
        int l = 0;
        PickPhase p{};  // the tower round it is offered in
        void Describe(Fields& f);
    };

    int id = 0;
    std::string n;  // nickname
    int l = 0;      // country or language, shown as a flag
    int a = 0;      // account level
    std::vector<Hero> h;
    std::vector<ItemType> i;   // main weapons
    std::vector<ItemType> i2;  // sub weapons
    std::vector<Tower> t;      // three for each tower round

    // The pick-th candidate of that tower round, in list order.
    const Tower& GetTower(PickPhase phase, int pick) const;
    void Describe(Fields& f);

    // The reason why a partner's card cannot be used; nothing when it can.
    std::optional<std::string> Fault(int owner) const;
};

struct RpcPick {
    PickPhase phase{};
    int id = 0;
    int idx = 0;
    void Describe(Fields& f);
};

struct PickInfo {
    static constexpr std::size_t kPicks = 5;
    static constexpr int kChoices = 3;

    int id = 0;
    std::vector<RpcPick> l;

    bool IsEnd() const { return l.size() == kPicks; }
    // By position: the picks come in the order of the rounds.
    int GetPick(int phase) const { return l.at(static_cast<std::size_t>(phase)).idx; }
    void Describe(Fields& f);
    // Out of order, out of range, more than five, or about another player.
    std::optional<std::string> Fault(int owner) const;
};

struct InGameTowers {
    struct TowerData {
        UnitType t{};
        float x = 0;
        float y = 0;
        int l = 0;
        int id = 0;  // always 0
        void Describe(Fields& f);
    };
    std::vector<TowerData> t;

    void Describe(Fields& f);
    // A type that is no tower, a level past the last, or a place off any field.
    std::optional<std::string> Fault() const;
};

struct RpcLvUp {
    UnitType t{};
    float x = 0;
    float y = 0;
    int lv = 0;
    void Describe(Fields& f);
};

struct RpcRemove {
    float x = 0;
    float y = 0;
    void Describe(Fields& f);
};

struct RpcOnApplicationPause {
    bool p = false;
    void Describe(Fields& f);
};

struct RpcTileUp {
    int i = 0;
    void Describe(Fields& f);
};

namespace netplay {

// The co-op message carries at most 512 bytes: an 8-byte header, the kind, the text's length, the text
// padded to four bytes, and the sender.
constexpr std::size_t kMessageBytes = 512;
std::size_t MessageSize(std::string_view json);

// Whether two coordinates are one place: a relative tolerance, with a floor near zero.
bool SamePlace(float a, float b);
// No field reaches this far from its centre.
constexpr float kFieldReach = 64;
// Whether a figure there may be drawn on the partner's field, who refuses any other place.
bool IsOnField(Vec2 place);

}  // namespace netplay

}  // namespace game
