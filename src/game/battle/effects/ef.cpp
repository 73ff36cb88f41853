/*
 * Keeps track of the effects shown on a unit, grouped in slots by type. Showing takes an effect
 * from the pool and hooks a callback to its end, which removes it from its slot, so effects that
 * end by themselves need no further care. Hiding lets them end normally, while HideAll forces the
 * end. The monster variant also switches the slot nodes on and off around this.
 */
#include "game/battle/effects/ef.h"

#include <algorithm>
#include "engine/scene/element.h"
#include "game/battle/effects/effect_manager.h"

namespace game {
namespace {

// Newest first. Ending one may end others, or show one of them anew, so each is checked against the live
// list.
void EndAll(std::vector<Handle<EffectBase>>& shown, void (EffectBase::*end)()) {
    // A snapshot, since the callback from ShowEf erases from `shown` while this loop runs.
    const std::vector<Handle<EffectBase>> newestFirst(shown.rbegin(), shown.rend());
    for (EffectBase* effect : newestFirst) {
        if (effect && std::ranges::count(shown, effect, &Handle<EffectBase>::Get) > 0) {
            // Hide may only start a closing clip. Out in the world, the effect can finish it even
            // when its slot is switched off right after.
            effect->Detach();
            (effect->*end)();
        }
    }
}

}  // namespace

REGISTER_COMPONENT(Ef);
REGISTER_COMPONENT(EfMon);

const Ef::Slot* Ef::FindSlot(Ef_Type type) const {
    const auto slot = std::ranges::find(slots_, type, &Slot::type);
    return slot == slots_.end() ? nullptr : &*slot;
}

// The node is looked up on the first use only, and a missing one is remembered as null.
Ef::Slot& Ef::SlotOf(Ef_Type type) {
    const auto slot = std::ranges::find(slots_, type, &Slot::type);
    return slot != slots_.end() ? *slot
                                : slots_.emplace_back(Slot{type, node()->TryFind(EnumName(type)), {}});
}

Node* Ef::GetTr(Ef_Type type) {
    return SlotOf(type).tr;
}

EffectBase* Ef::ShowEf(Ef_Type type) {
    Node* tr = GetTr(type);
    EffectBase* effect = EffectManager::ShowEf(type, tr ? tr : node());
    Slot& slot = SlotOf(type);
    slot.shown.emplace_back(effect);
    // The captured reference stays valid because a deque does not move its elements when it grows
    // at the end, and slots are never removed.
    return effect->AddCallBack(this, [&slot, effect] {
        effect->Detach();
        std::erase(slot.shown, effect);
    });
}

void Ef::HideEf(Ef_Type type) {
    if (IsEf(type)) {
        EndAll(SlotOf(type).shown, &EffectBase::Hide);
    }
}

void Ef::HideAll() {
    // Goes by index because ending an effect may add a slot, which would invalidate iterators.
    // Size is read anew each time, so such a slot is visited too.
    for (size_t i = 0; i < slots_.size(); ++i) {
        EndAll(slots_[i].shown, &EffectBase::Kill);
        slots_[i].shown.clear();
    }
}

EffectBase* Ef::GetEf(Ef_Type type) const {
    const Slot* slot = FindSlot(type);
    return slot && !slot->shown.empty() ? slot->shown.front().Get() : nullptr;
}

void EfMon::Load(const Element& element) {
    for (const std::string& name : element.Words("listMustOff")) {
        listMustOff.emplace_back(node()->Find(name));
    }
}

EffectBase* EfMon::ShowEf(Ef_Type type) {
    // The slot is off while unused, and an effect under an inactive node would not be seen.
    if (Node* slot = GetTr(type)) {
        slot->SetActive(true);
    }
    return Ef::ShowEf(type);
}

void EfMon::HideEf(Ef_Type type) {
    Ef::HideEf(type);
    if (Node* slot = GetTr(type)) {
        slot->SetActive(false);
    }
}

void EfMon::HideAll() {
    // The effects leave for the world first, so switching off the listed nodes does not cut them
    // short.
    Ef::HideAll();
    SwitchOffListed();
}

void EfMon::SwitchOffListed() {
    for (const Handle<Node>& listed : listMustOff) {
        listed->SetActive(false);
    }
}

}  // namespace game
