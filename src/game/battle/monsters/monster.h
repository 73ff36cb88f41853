#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/units/battle_unit.h"

namespace engine {
class Animator;
class Body;
class CircleCollider;
class Figure;
class NavAgent;
}  // namespace engine

namespace game {

class Ef_Damaged;
class HpBar;
class Trigger2D;
struct MonsterData;

// The enemy. It walks to the nexus, turns on a hero that comes near, and filters every hit through its
// immunities. A killing hit does not remove it at once: it dies when the hit's flash is over.
class Monster : public BattleUnit {
public:
    // Damage numbers that one monster shows at a time.
    static constexpr int MAX_DMG = 2;

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnRemove() override;
    void FixedTick() override;
    void Tick() override;
    void LateTick() override;
    void LoadAheadOfFixedTick() const override;

    // Call it before SetUnit.
    void SetInitPosition(Vec2 point);
    void SetUnit(const UnitParams& parameters) override;
    void SetStat() override;
    void SetState(UnitState state) override;
    void MyDestroyed() override {}
    // Starts the walk to the nexus anew from where it stands. Shots on their way lose it.
    void GoBack();
    // Leaves only the picture, under the monster's parent, and returns that.
    Node* SetLobby();

    GetDamageInfo GetDamage(SetDamageInfo info) override;
    // The hit after this monster's weaknesses and immunities. Applies the crowd control that it brings.
    virtual SetDamageInfo DamageChanged(SetDamageInfo hit);
    void SetHp(float hp) override;

    void InitCC() override;
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override;
    // Lasts until the monster dies.
    void AddImmune(CrowdControl type) { l_immunes.push_back(type); }
    // Its own and the map's. The next call overwrites the list.
    const std::vector<CrowdControl>& GetImmunes();

    float GetAtt(int idx = 0) const override { return GetBattleData().att; }
    float GetMoveSpeed() const override { return GetBattleData().moveSpeed * _slowRatio; }
    Node* GetTargetTransform() const override { return trTarget; }
    Vec2 GetTargetPos() const { return trTarget->position(); }
    MonType GetMonType() const { return monType; }
    // Left is the picture as it is drawn, which looks towards larger x.
    Dir GetDir() const { return dir; }
    // Its row of the monster chart.
    const MonsterData& data() const { return *data_; }
    // The factor on the chart's speed that it was summoned with.
    float speedFactor() const { return summonedWith_.speed; }
    void ShowHpBar(bool shown);
    // What it is hit by, and what it walks with.
    Collider* hitCollider() const;
    Collider* bodyCollider() const;

private:
    // What the frame steps read of a monster every time, together after what BattleUnit has of the kind, so
    // that the frame loop's asking ahead for the component brings it along.
    Handle<Body> rg;
    Handle<NavAgent> _navAgent;       // Flyers have none.
    std::optional<float> flashTime_;  // Seconds into the hit flash, while one runs.
    float _slowRatio = 1;
    float attCoolTime = 0;
    float lookCoolTime = 0;

public:
    MonType monType = MonType::Ground;

protected:
    // A monster strikes from this many times its body's radius.
    static constexpr float kReach = 3;

    virtual void Attack();
    virtual void AttackUnit();
    virtual bool IsEnoughCloseToAttack(float mul) const;
    virtual void UpdateAttack();
    // What it does between two attacks.
    virtual void Wait() {}
    virtual void EndAnimation(const std::string& name);
    virtual void UpdateDir();
    virtual void OnHeroEnter(Collider* other);
    // Where it is heading.
    virtual Vec2 vDir() const;
    virtual void PlayAnimation(std::string_view name);

    // Makes a hero that entered the aggro circle the target; false for anything else, or one known already.
    bool NoticeHero(Collider* other);
    // Attacks or waits when the target is within reach; false when it has to come closer.
    bool FightTarget();
    void Move(Vec2 direction);
    Vec2 NexusPos() const;
    bool IsStunned() const { return IsCC(CrowdControl::Stun); }
    bool SeesHero() const { return !listRangeUnits.empty(); }

    Handle<BattleUnit> target;
    Handle<Trigger2D> _trigger2DWithHero;
    Handle<Figure> spr;

private:
    void OnHeroExit(Collider* other);
    void RestartAtSummonPoint();
    void RePathToNexus();
    void SetDir(Dir newDir);
    void LookUnit(const BattleUnit& unit);

    void ApplyOnHit(const SetDamageInfo::CC& entry, BattleUnit* attacker);
    // Multiplies the damage by each of its factors in turn, so that every player's battle rounds alike.
    void ApplyDamageFactors(SetDamageInfo& hit);
    void AddPercentDamage(SetDamageInfo& hit);
    void TryExecution(SetDamageInfo& hit);
    bool IsImmune(CrowdControl type);
    bool IsPercentImmune();
    // Whether it has the immunity, in which case it says so.
    bool Resists(CrowdControl immunity, std::string_view notice);
    bool Refuses(CrowdControl type);
    bool IsSlowed() const;
    void ShowStatus(CrowdControl type);
    void ShowText(std::string_view key);
    void FloatText(std::string_view key) const;
    void ShowDamage(const SetDamageInfo& hit);

    void EndDamaged();
    void SpreadBurn();
    void ReleaseHero10Debuff();

    Handle<HpBar> _hpBar;
    Handle<CircleCollider> _circleCollider2D;
    Handle<CircleCollider> _monCollideCollider2D;
    Handle<Animator> animator;
    Handle<Node> trImage;
    Handle<Node> trTarget;
    Vec2 vInitScale;

    const MonsterData* data_ = nullptr;
    UnitParams summonedWith_;
    Vec2 vOrigin;  // Where it was summoned, which decides the nexus that it walks to.
    std::vector<Handle<BattleUnit>> listRangeUnits;
    Dir dir = Dir::Down;

    std::vector<CrowdControl> templateImmunes_;
    std::vector<CrowdControl> l_immunes;
    std::vector<CrowdControl> reusableImmunes;
    int showTxtCnt = 0;

    std::vector<Handle<Ef_Damaged>> l_efDamageds;
    int _dmgIdx = 0;
};

}  // namespace game
