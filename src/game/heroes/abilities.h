#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/physics/collider.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/trigger_2d.h"

// What the abilities of heroes, items and pets are put together from.
namespace game {

// Passes as often as the stat's value says, in percent.
bool RollStat(StatType type, int idx = 0);
// The stat's value without its fraction.
int WholeStat(StatType type, int idx = 0, float defaultValue = 0);
// Whether `count` is a multiple of the period's whole part. A period below 1 never comes round.
bool IsEveryNth(int count, float period);
// Adds one `step` to the source's share of a stat unless that would pass `cap`, and shows the share as an
// icon.
void StackPercent(StatType type, UnitType source, float step, float cap, InTimer icon);

// A card of any equipped tower; none when nothing is equipped.
void AddRandomTowerCard(int lv = 0);
// Opens the buff choice for `picks` more picks, the first of them from `offer`.
void OpenBuffChoice(int picks = 1, std::optional<std::vector<Buff_Select>> offer = std::nullopt);
// One more buff: the player's choice, or a random one where choices are skipped.
void GrantBuff();
// Whether the battle cannot stop for a choice.
bool SkipsBuffChoice();

// Null when there is no monster on the field.
Monster* NearestMonster(Vec2 point);
// Up to `count` of the monsters within `range` of a point, nearest first.
std::vector<Monster*> NearestMonsters(Vec2 point, float range, int count);
void StunAll(const std::vector<Monster*>& monsters, float seconds);
// Pushes the monster away from a point.
void KnockBack(Monster& monster, Vec2 from, float seconds);

// A bolt at the monster nearest to `from`, which jumps on from each one that it strikes with a chance in
// percent. No hop is longer than 5 units.
void ShootChainLightning(Vec2 from, float jumpChance, const std::function<SetDamageInfo()>& hit);

// Keeps `record()` on every unit with one of the tags for as long as it is inside the area.
template <class MakeRecord>
void GrantInside(Trigger2D& area, const Tracked* owner, std::vector<std::string_view> tags,
                 MakeRecord record) {
    const auto unitOf = [tags = std::move(tags)](const Collider* other) -> BattleUnit* {
        const auto isTagged = [other](std::string_view tag) { return other->HasTag(tag); };
        return std::ranges::any_of(tags, isTagged) ? UnitOf(other) : nullptr;
    };
    area.SetCallBack(
        owner,
        [unitOf, record](Collider* other) {
            if (BattleUnit* unit = unitOf(other)) {
                unit->AddCC(record());
            }
        },
        [unitOf, record](Collider* other) {
            if (BattleUnit* unit = unitOf(other)) {
                unit->RemoveCC(record());
            }
        });
}

// The monsters inside an area that hurts each of them as it enters, and then once a second.
class MonsterTimers {
public:
    void Enter(Monster* monster);
    void Leave(const Monster* monster);
    // Call it every frame: returns those whose hit is due, in the order of their entering.
    std::vector<Monster*> Advance();

private:
    struct Timer {
        Handle<Monster> monster;
        float time = 0;  // Until its next hit.
    };

    std::vector<Timer> _dictMon;
};

}  // namespace game
