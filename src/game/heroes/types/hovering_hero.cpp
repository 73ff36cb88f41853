/*
 * Switches the hero's body collider off when a tower or obstruction enters the "find_tower"
 * trigger, and on again when one leaves.
 */
#include "game/heroes/types/hovering_hero.h"

#include "engine/physics/collider.h"
#include "game/foundation/trigger_2d.h"

namespace game {

void HoveringHero::SetHero(const HeroSetup& setup) {
    Hero::SetHero(setup);
    _collider2D->SetTrigger(true);
    // Builds both handlers: false for entering, true for leaving.
    const auto switchBody = [this](bool on) {
        return [this, on](const Collider* other) {
            if (other->HasTag("Tower") || other->HasTag("Obstruction")) {
                _collider2D->SetEnabled(on);
            }
        };
    };
    node()->Find<Trigger2D>("find_tower")->SetCallBack(this, switchBody(false), switchBody(true));
}

}  // namespace game
