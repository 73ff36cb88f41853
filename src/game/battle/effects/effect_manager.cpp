/*
 * Hands out pooled effects and takes them back, and finds the scene's roots for effects without a
 * unit. Roots and manager register themselves in file-wide handles when created, so the static
 * functions work only after that.
 */
#include "game/battle/effects/effect_manager.h"

#include <array>
#include "engine/scene/element.h"
#include "game/battle/effects/ability_effects.h"

namespace game {
namespace {

Handle<EffectManager> current;
// By EfTrType. The roots of the newest scene win.
std::array<Handle<Node>, 4> uiEfTr;

}  // namespace

REGISTER_COMPONENT(EfTr);
REGISTER_COMPONENT(EffectManager);

void EfTr::Load(const Element& element) {
    efTrType = element.Enum("type", efTrType);
}

void EfTr::OnCreate() {
    uiEfTr.at(static_cast<size_t>(efTrType)) = node();
}

Node* EfTr::GetTr(EfTrType type) {
    Node* root = uiEfTr.at(static_cast<size_t>(type));
    // The handle is null if no such root was created, or if its scene has been destroyed since.
    if (!root) {
        Fail("This scene has no effect root {}", EnumName(type));
    }
    return root;
}

EffectManager* EffectManager::instance() {
    return &*current;
}

void EffectManager::OnCreate() {
    current = this;
}

EffectBase* EffectManager::Show(Ef_Type type, Node* parent) {
    EffectBase* effect = Get(type);
    effect->Show(type, parent);
    // Remembered here so that later buffs can join the queue of a banner already on show.
    if (type == Ef_Type::Ef_BonusSkill) {
        efBonus = effect;
    }
    return effect;
}

void EffectManager::Return(EffectBase* effect, Ef_Type type) {
    // It must not wait under a unit, which may be destroyed meanwhile.
    effect->Detach();
    PoolGeneric::Return(effect, type);
}

// The effect carries the type from its last Show, which is the key of the pool it goes back to.
void EffectManager::Return(EffectBase* effect) {
    current->Return(effect, effect->efType());
}

Ef_BonusSkill* EffectManager::GetEfBonus() {
    return current->efBonus ? current->efBonus->As<Ef_BonusSkill>() : nullptr;
}

}  // namespace game
