/*
 * Tracks which units stand inside a tower's areas and acts on their coming and going. An Aura lets
 * its giver hand records to a unit that enters, keeps them in a Loan, and takes the same records
 * back on exit. A TowerLink keeps a list of neighbours of its tower's type, and GetGroup follows
 * those lists from tower to tower to find everything connected.
 */
#include "game/towers/tower_areas.h"

#include "engine/scene/element.h"
#include "game/towers/tower.h"

namespace game {

REGISTER_COMPONENT(Aura);
REGISTER_COMPONENT(TowerLink);

void Aura::Loan::Give(const CC& cc) {
    // The clone is what OnContactExit later hands to RemoveCC; cc itself may be a temporary, as in
    // the helpers below.
    records_.push_back(cc.Clone());
    unit_->AddCC(cc);
}

void Aura::Loan::GiveBonus(CrowdControl type, float value) {
    if (value != 0) {
        Give(CC_Bonus(type, value));
    }
}

void Aura::Loan::GiveHaste(CrowdControl type, float value) {
    if (value != 0) {
        Give(CC_ASPD(type, 0, value, true));
    }
}

void Aura::Loan::GiveSlow(CrowdControl type, float value) {
    if (value != 0) {
        Give(CC_Slow(type, 0, value));
    }
}

void Aura::Loan::GiveBleed(float value) {
    if (value != 0) {
        Give(CC_Bleed_By_Collider(CrowdControl::BleedByCollider, 0, value));
    }
}

void Aura::Load(const Element& element) {
    tag_ = element.String("finds", "");
    includesSelf_ = element.Bool("self");
}

// A unit that enters before SetGiver was called gets no loan, and its exit then finds nothing to
// undo.
void Aura::OnContactEnter(Collider* other) {
    BattleUnit* unit = tag_.empty() ? UnitOf(other) : UnitOf(other, tag_);
    if (!unit || !giver_ || (!includesSelf_ && unit == UnitOf(this))) {
        return;
    }
    Loan loan;
    loan.collider_ = other;
    loan.unit_ = unit;
    giver_(loan);
    loans_.push_back(std::move(loan));
}

void Aura::OnContactExit(Collider* other) {
    const auto found =
        std::ranges::find_if(loans_, [other](const Loan& loan) { return loan.collider_ == other; });
    if (found == loans_.end()) {
        return;
    }
    // The loan leaves the list before any record is removed, because RemoveCC can set off further
    // contacts that change loans_ and would invalidate the iterator.
    const Loan loan = std::move(*found);
    loans_.erase(found);
    for (const std::shared_ptr<CC>& record : loan.records_) {
        // Tested for every record, since the unit may disappear before or during the removal.
        if (loan.unit_) {
            loan.unit_->RemoveCC(*record);
        }
    }
}

Tower* TowerLink::owner() const {
    return UnitOf<Tower>(this);
}

void TowerLink::OnContactEnter(Collider* other) {
    Tower* tower = UnitOf<Tower>(other, "Tower");
    if (tower && tower != owner() && tower->unitType == owner()->unitType) {
        l_chains.emplace_back(tower);
        if (onChanged) {
            onChanged(true);
        }
    }
}

void TowerLink::OnContactExit(Collider* other) {
    const Tower* left = UnitOf<Tower>(other);
    if (std::erase_if(l_chains, [left](const Tower* tower) { return tower == left; }) > 0 && onChanged) {
        onChanged(false);
    }
}

TowerLink::Towers TowerLink::GetChains() const {
    return {l_chains.begin(), l_chains.end()};
}

// The vector serves as both queue and visited list, and the index stays valid while it grows. For
// a row A-B-C, starting at A yields B and C; with skipLocked and B locked it yields neither, as C
// is reached only through B. The starting tower's own lock is not checked.
TowerLink::Towers TowerLink::GetGroup(bool skipLocked) const {
    Towers group{owner()};
    for (size_t i = 0; i < group.size(); ++i) {
        for (Tower* next : group[i]->node()->Find<TowerLink>("link")->l_chains) {
            const bool skipped = skipLocked && next->IsCC(CrowdControl::Lock);
            if (!skipped && std::ranges::find(group, next) == group.end()) {
                group.push_back(next);
            }
        }
    }
    group.erase(group.begin());
    return group;
}

}  // namespace game
