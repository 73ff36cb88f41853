#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/units/battle_unit.h"
#include "game/foundation/trigger_2d.h"

namespace game {

class Tower;

// An area of a tower that lends records to the units inside it. It remembers what it gave to each, and takes
// back exactly that, whatever its tower has become since. The attribute `finds` is the tag that it looks for;
// with `self` its own tower counts too.
class Aura : public Trigger2D {
public:
    // What one unit has from the aura.
    class Loan {
    public:
        void Give(const CC& cc);
        // These give nothing for a value of 0, which is what a buff that was not picked is worth.
        void GiveBonus(CrowdControl type, float value);
        void GiveHaste(CrowdControl type, float value);
        void GiveSlow(CrowdControl type, float value);
        void GiveBleed(float value);
        const BattleUnit& unit() const { return *unit_; }

    private:
        friend class Aura;

        Handle<Collider> collider_;
        Handle<BattleUnit> unit_;
        std::vector<std::shared_ptr<CC>> records_;
    };
    using Giver = std::function<void(Loan&)>;

    void Load(const Element& element) override;
    void OnContactEnter(Collider* other) override;
    void OnContactExit(Collider* other) override;

    // Is asked for each unit that enters.
    void SetGiver(Giver giver) { giver_ = std::move(giver); }

private:
    Giver giver_;
    std::string tag_;
    bool includesSelf_ = false;
    std::vector<Loan> loans_;
};

// An area that finds the other towers of its tower's type.
class TowerLink : public Trigger2D {
public:
    using Towers = std::vector<Tower*>;

    void OnContactEnter(Collider* other) override;
    void OnContactExit(Collider* other) override;

    // Those inside it, in the order of their coming.
    Towers GetChains() const;
    int nearCnt() const { return static_cast<int>(l_chains.size()); }
    // Every other tower that is joined to this one, directly or through others. With `skipLocked` a locked
    // tower breaks the chain.
    Towers GetGroup(bool skipLocked = false) const;
    int GetChainCount(bool skipLocked = false) const { return static_cast<int>(GetGroup(skipLocked).size()); }

    // Runs after a neighbour has come or gone.
    std::function<void(bool came)> onChanged;

private:
    Tower* owner() const;

    std::vector<Handle<Tower>> l_chains;
};

}  // namespace game
