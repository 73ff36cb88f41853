#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "game/battle/units/crowd_control.h"
#include "game/foundation/prelude.h"

namespace game {

class BattleUnit;

// A status effect or temporary modifier. A unit keeps one record of each type and merges further applications
// into it, each kind by its own rule. Sources pass a temporary, which the unit copies when it has none yet:
//
//     tower->AddCC(CC_Att(CrowdControl::Flag_AttUp, 20));     // It entered the aura.
//     tower->RemoveCC(CC_Att(CrowdControl::Flag_AttUp, 20));  // It left.
class CC {
public:
    explicit CC(CrowdControl type, float duration = 0, float value = 0, BattleUnit* attacker = nullptr);
    CC(const CC&) = default;
    CC& operator=(const CC&) = default;
    virtual ~CC() = default;

    static constexpr bool IsSlow(CrowdControl type) {
        return type >= CrowdControl::Slow_Start && type <= CrowdControl::Slow_End;
    }
    // Every slow type, with the two markers.
    static const std::vector<CrowdControl>& GetSlow();

    virtual std::shared_ptr<CC> Clone() const { return std::make_shared<CC>(*this); }
    // Merges another application into this one.
    virtual void AddCC(const CC& cc);
    // Withdraws one application; true when nothing is left of the record.
    virtual bool RemoveCC(const CC& cc);
    // True when its time is up.
    virtual bool Flow(float deltaTime);
    virtual float GetValue() const { return value; }
    // True once for each second in which the record deals its damage.
    virtual bool CheckSecond() { return false; }
    virtual float GetDmg() const { return 0; }

    CrowdControl type;
    float duration;  // At 0 or below it stays until its source removes it.
    float value;
    Handle<BattleUnit> attacker;  // Who is credited with its damage.
    int count = 1;                // Applications merged into it.

protected:
    void KeepLongerDuration(const CC& cc);
    // Takes the other's value off this one's; true when none is left.
    bool Withdraw(const CC& cc);
};

// Gives a kind of record its Clone.
template <class Self, class Base = CC>
class CC_Kind : public Base {
public:
    using Base::Base;
    std::shared_ptr<CC> Clone() const override {
        return std::make_shared<Self>(static_cast<const Self&>(*this));
    }
};

// The unit neither moves nor attacks. Even a stun of no length is stored, and ends at the next step.
class CC_Stun : public CC_Kind<CC_Stun> {
public:
    explicit CC_Stun(float duration);
    void AddCC(const CC& cc) override;
};

// A tower does not attack.
class CC_Lock : public CC_Kind<CC_Lock> {
public:
    // Until it is removed.
    CC_Lock();
    explicit CC_Lock(float duration);
    void AddCC(const CC& cc) override;
    bool Flow(float deltaTime) override;
};

// A monster is pushed instead of walking. A second push during the first changes nothing.
class CC_KnockBack : public CC_Kind<CC_KnockBack> {
public:
    CC_KnockBack(CrowdControl type, Vec2 vKnock, float duration);

    Vec2 vKnock;  // Units per second.
};

// Slows of one type do not add up: the first value stays, and the first removal ends it.
class CC_Slow : public CC_Kind<CC_Slow> {
public:
    CC_Slow(CrowdControl type, float duration, float value);
    void AddCC(const CC& cc) override;
};

// A slow whose applications add up.
class CC_Slow_Added : public CC_Kind<CC_Slow_Added, CC_Slow> {
public:
    using CC_Kind::CC_Kind;
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override { return Withdraw(cc); }
};

// A monster takes `value` percent more damage.
class CC_Bleed : public CC_Kind<CC_Bleed> {
public:
    CC_Bleed(CrowdControl type, float duration, float value);
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override { return Withdraw(cc); }
};

// Bleeding caused by areas, of which up to `max` add up.
class CC_Bleed_By_Collider : public CC_Kind<CC_Bleed_By_Collider> {
public:
    CC_Bleed_By_Collider(CrowdControl type, float duration, float value, int max = 9999);
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override;

    int max;
    int overlap = 0;
};

// What poison and burning share: a hit at every whole second of the time that is left.
class CC_PerSecond : public CC {
public:
    bool CheckSecond() override;
    float GetDmg() const override { return value; }
    // Keeps the longer duration, without moving the next hit.
    void AddCC(const CC& cc) override;

    float tick;  // The time left at which the next hit falls.

protected:
    CC_PerSecond(CrowdControl type, float duration, float value, BattleUnit* attacker, float firstTick);
};

// Takes `value` percent of the full HP each second.
class CC_Poison : public CC_Kind<CC_Poison, CC_PerSecond> {
public:
    CC_Poison(float duration, float value, BattleUnit* attacker);
    void AddCC(const CC& cc) override;
};

// Deals `value` each second. With `duplicate`, up to four applications add up.
class CC_Burn : public CC_Kind<CC_Burn, CC_PerSecond> {
public:
    CC_Burn(float duration, float value, bool duplicate, BattleUnit* attacker);
    void AddCC(const CC& cc) override;

    bool duplicate;
    int duplicateCnt = 0;
};

// Attack speed in percent. Applications add up only with `duplicate`.
class CC_ASPD : public CC_Kind<CC_ASPD> {
public:
    CC_ASPD(CrowdControl type, float duration, float value, bool duplicate = false);
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override;

    bool duplicate;
};

// A bonus without a duration whose applications add up. The record's type says to what.
class CC_Bonus : public CC_Kind<CC_Bonus> {
public:
    CC_Bonus(CrowdControl type, float value);
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override { return Withdraw(cc); }
};

using CC_Att = CC_Bonus;
using CC_Cri = CC_Bonus;
using CC_CriDmg = CC_Bonus;
using CC_Range = CC_Bonus;

}  // namespace game
