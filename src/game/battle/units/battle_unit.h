#pragma once

#include <memory>
#include <vector>

#include "engine/scene/node.h"
#include "game/battle/effects/ef.h"
#include "game/battle/units/battle_data.h"
#include "game/battle/units/cc.h"
#include "game/battle/units/damage.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace game {

class Monster;

// What a unit is set up with. Towers read the level, monsters the three numbers after it.
struct UnitParams {
    UnitType type = UnitType::None;
    int lv = 0;
    float hp = 0;
    float atk = 0;
    float speed = 0;  // A factor on the chart's speed.
};

enum class BattleEtc { Burn_Contagion };

// Base of everything that fights: towers, heroes, pets, summoned units and monsters. It is both ends of a hit
// (GetAttInfo builds one, GetDamage takes one), and its getters are where crowd control turns into numbers.
// Its node carries the Ef that shows its effects, and gets a plain one when the template has none.
class BattleUnit : public Component {
public:
    using Monsters = std::vector<Monster*>;

    void OnCreate() override;

    // Starts a new life, fresh from the template or the pool.
    virtual void SetUnit(const UnitParams& parameters);
    virtual void SetState(UnitState state) {}
    virtual void AddKillCnt() { ++_killCnt; }
    int GetKillCnt() const { return _killCnt; }
    // Death or removal.
    virtual void MyDestroyed();

    virtual void AttackMonster(const Monsters& monsters) {}
    // One hit, with its critical roll and the bonuses of this type's buff cards. `idx` picks one of several
    // attacks.
    virtual SetDamageInfo GetAttInfo(DamageType damageType = DamageType::None, int idx = 0);
    virtual int GetEtc(BattleEtc etc) const { return 0; }
    virtual GetDamageInfo GetDmgInfo(const SetDamageInfo& info);
    virtual GetDamageInfo GetDamage(SetDamageInfo info);

    // Computes the unit's numbers. The base only makes sure that there is a record for them.
    virtual void SetStat();
    virtual std::unique_ptr<BattleData> InitBattleData() const;
    virtual void UpdateBuff() { SetStat(); }

    virtual void InitCC() {
        _dictCC.clear();
        lowTypes_ = 0;
    }
    virtual void AddCC(const CC& cc);
    // True when the record of that type is gone afterwards.
    virtual bool RemoveCC(const CC& cc);
    // Call it every frame: it runs durations down, and deals poison and burns, ten times a second.
    void UpdateCC();
    bool IsCC(CrowdControl type) const { return FindCC(type) != nullptr; }
    bool IsCC(const std::vector<CrowdControl>& controls) const;
    // Whether there is a record of any type from `first` to `last`.
    bool HasCC(CrowdControl first, CrowdControl last) const;
    // Throws when there is none.
    const CC& GetCC(CrowdControl type) const;
    int GetCCCnt() const { return static_cast<int>(_dictCC.size()); }
    // The values of the records from type `first` to `last`, added up; 0 without any.
    float SumCC(CrowdControl first, CrowdControl last) const;
    float SumCC(CrowdControl type) const { return SumCC(type, type); }

    virtual BattleData& GetBattleData() const;
    virtual float GetHp() const { return GetBattleData().hp; }
    virtual float GetFullHp() const { return GetBattleData().fullHp; }
    virtual float GetAtt(int idx = 0) const;
    virtual float GetBasicAtt(int idx = 0) const { return GetBattleData().att; }
    virtual float GetMoveSpeed() const { return GetBattleData().moveSpeed; }
    virtual float GetBasicAspd(int idx = 0) const { return GetBattleData().aspd; }
    // Seconds between attacks.
    virtual float GetAspd(int idx = 0) const;
    virtual float GetCri() const { return GetBattleData().cri; }
    virtual float GetCriDmg() const;
    virtual float GetRange(int idx = 0) const { return GetBattleData().range; }
    float GetHpRatio() const { return GetHp() / GetFullHp(); }
    // Out of hit points, or off the field.
    bool IsDead() const { return GetBattleData().Is_Dead() || !IsActive(); }

    // Clamps to the full HP. Exactly nothing left is stored as -1.
    virtual void SetHp(float hp);
    virtual void SetFullHp(float fullHp) { GetBattleData().fullHp = fullHp; }
    virtual void SetAtt(float att) { GetBattleData().att = att; }
    virtual void SetMoveSpeed(float moveSpeed) { GetBattleData().moveSpeed = moveSpeed; }
    virtual void SetAspd(float aspd) { GetBattleData().aspd = aspd; }
    virtual void SetRange(float range) { GetBattleData().range = range; }
    virtual void SetCoolTime(float coolTime) { GetBattleData().coolTime = coolTime; }
    virtual void ReduceCoolTime(float percent) { GetBattleData().coolTime *= 1 - percent / 100; }
    virtual void SetCri(float cri) { GetBattleData().cri = cri; }
    virtual void SetCriDmg(float criDmg) { GetBattleData().criDmg = criDmg; }
    virtual void ResetCoolTime(int idx = 0) { GetBattleData().coolTime = GetAspd(0); }

    // What shots aim at.
    virtual Node* GetTargetTransform() const { return node(); }
    virtual void SetPos(Vec2 position) { node()->SetPosition(position); }
    Vec2 GetPos() const { return node()->position(); }
    void SetActivate(bool active) { node()->SetActive(active); }
    bool IsActive() const { return node()->IsActiveSelf(); }

    template <class T = EffectBase>
    T* ShowEf(Ef_Type type) {
        return ef->ShowEf(type)->As<T>();
    }
    void HideEf(Ef_Type type) { ef->HideEf(type); }
    bool IsEf(Ef_Type type) const { return ef->IsEf(type); }
    // Shows the effect unless it is there already, or hides it.
    void SetEf(Ef_Type type, bool shown);

    UnitType unitType = UnitType::None;
    UnitState unitState = UnitState::Idle;
    Handle<Ef> ef;
    // Grows at every death and return. Whatever acts on a unit later keeps a UnitRef, which compares it.
    int life = 0;

protected:
    const CC* FindCC(CrowdControl type) const;

    int _killCnt = 0;
    std::unique_ptr<BattleData> battleData;

private:
    void TakeDamageOverTime(const CC& cc);

    // At most one of each type, oldest first.
    std::vector<std::shared_ptr<CC>> _dictCC;
    // Kept, because a caller may have passed the stored record itself to RemoveCC and still be looking at it.
    std::shared_ptr<CC> lastRemoved_;
    // The records of the last step, and those of them that ran out in it.
    std::vector<std::shared_ptr<CC>> stepping_;
    std::vector<const CC*> keysToRemove;
    float aggregatedTime = 0;
    // A bit for each type below 32 that has a record, so that the steps' questions about a stun or a push
    // need not read the records.
    uint32_t lowTypes_ = 0;
};

// A unit in its present life. It reads as null once that unit has died or was sent back, even when the pool
// has given the object out again, so a delayed hit never lands on a stranger:
//
//     shot->SetTarget(monster, start, 0.5f, [this, target = UnitRef(monster)] {
//         if (target) { target->GetDamage(GetAttInfo()); }
//     });
template <class T>
class UnitRef {
public:
    UnitRef() = default;
    explicit UnitRef(T* unit) : unit_(unit), life_(unit ? unit->life : 0) {}

    T* Get() const {
        T* unit = unit_.Get();
        return unit && unit->life == life_ ? unit : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return unit_.operator->(); }

private:
    Handle<T> unit_;
    int life_ = 0;
};

// The unit that a collider belongs to; null for anything else.
template <class T = BattleUnit>
T* UnitOf(const Component* collider) {
    return collider->node()->FindInParents<T>();
}

// The same, for a collider with that tag ("Hero", "Tower") only.
template <class T = BattleUnit>
T* UnitOf(const Component* collider, std::string_view tag) {
    return collider->node()->HasTag(tag) ? UnitOf<T>(collider) : nullptr;
}

}  // namespace game
