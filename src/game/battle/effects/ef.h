#pragma once

#include <deque>
#include <vector>

#include "game/battle/effects/effect_base.h"

namespace game {

// The effects shown on one unit. Each is shown under its slot, the descendant that is named like its type, or
// under this node when there is no such slot.
class Ef : public Component {
public:
    // Null when the type has no slot.
    virtual Node* GetTr(Ef_Type type);
    virtual EffectBase* ShowEf(Ef_Type type);
    virtual void HideEf(Ef_Type type);
    virtual void HideAll();

    bool IsEf(Ef_Type type) const { return GetEf(type) != nullptr; }
    // The oldest of that type; null when none is shown.
    EffectBase* GetEf(Ef_Type type) const;

private:
    struct Slot {
        Ef_Type type;
        Handle<Node> tr;
        std::vector<Handle<EffectBase>> shown;  // Oldest first.
    };

    Slot& SlotOf(Ef_Type type);
    const Slot* FindSlot(Ef_Type type) const;

    // In the order of their first use. Ending one effect may show another, so slots must not move.
    std::deque<Slot> slots_;
};

// A monster's effects. Its slots, and the nodes listed in `listMustOff`, are switched off while unused.
class EfMon : public Ef {
public:
    void Load(const Element& element) override;
    void OnCreate() override { SwitchOffListed(); }

    EffectBase* ShowEf(Ef_Type type) override;
    void HideEf(Ef_Type type) override;
    void HideAll() override;

private:
    void SwitchOffListed();

    std::vector<Handle<Node>> listMustOff;
};

}  // namespace game
