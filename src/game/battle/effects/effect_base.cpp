#include "game/battle/effects/effect_base.h"

#include <utility>
#include "engine/scene/element.h"
#include "game/battle/effects/effect_manager.h"

namespace game {

REGISTER_COMPONENT(EffectBase);
REGISTER_COMPONENT(EffectBaseScale1);

void EffectBase::Load(const Element& element) {
    isLocalScale = element.Bool("isLocalScale");
    Expose("Hide", &EffectBase::Hide);
    Expose("Kill", &EffectBase::Kill);
}

void EffectBase::Show(Ef_Type type, Node* parent) {
    efType_ = type;
    node()->SetParent(parent);
    node()->SetLocalPosition({});
    if (isLocalScale) {
        node()->SetLocalScale(1);
    }
    node()->SetActive(true);
}

void EffectBase::End() {
    const int ending = ++life;
    RunFinished();
    // A callback that ended it once more has put it back already, and it may be in new use by now.
    if (life == ending) {
        node()->SetActive(false);
        EffectManager::Return(this);
    }
}

EffectBase* EffectBase::AddCallBack(const Tracked* owner, std::function<void()> callback) {
    onFinished.push_back({owner->lifetime(), std::move(callback)});
    return this;
}

void EffectBase::RunFinished() {
    for (const Callback& callback : std::exchange(onFinished, {})) {
        if (callback.owner.IsAlive()) {
            callback.call();
        }
    }
}

void EffectBase::Detach() {
    // Its own scale is kept, or that of every unit it was ever shown on would stick to it.
    const Vec2 position = GetPos();
    node()->SetParent(EfTr::GetTr(EfTrType::World));
    SetPos(position);
}

void EffectBaseScale1::Show(Ef_Type type, Node* parent) {
    EffectBase::Show(type, parent);
    node()->SetLocalScale(1);
}

}  // namespace game
