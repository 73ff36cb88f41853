#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/scene/node.h"
#include "game/battle/effects/ef_type.h"
#include "game/foundation/prelude.h"

namespace game {

// Base of every pooled visual effect. Its clips may call "Hide" and "Kill".
class EffectBase : public Component {
public:
    void Load(const Element& element) override;

    virtual void Show(Ef_Type type, Node* parent);
    // Its normal end.
    virtual void Hide() { End(); }
    // The end forced by the unit that shows it.
    virtual void Kill() { End(); }

    // Runs once, when this showing ends, unless `owner` is gone by then.
    EffectBase* AddCallBack(const Tracked* owner, std::function<void()> callback);
    // Leaves its parent for the world, where it stands.
    void Detach();

    void SetPos(Vec2 position) { node()->SetPosition(position); }
    Vec2 GetPos() const { return node()->position(); }
    bool IsActive() const { return node()->IsActiveSelf(); }
    Ef_Type efType() const { return efType_; }
    // Throws when its template has another class.
    template <class T>
    T* As() {
        if constexpr (std::is_same_v<T, EffectBase>) {
            return this;
        } else {
            return node()->Get<T>();
        }
    }

    // Grows whenever it ends, which tells a holder that the object may be in other use.
    int life = 0;

protected:
    void RunFinished();

private:
    struct Callback {
        Lifetime owner;
        std::function<void()> call;
    };

    void End();

    Ef_Type efType_{};
    bool isLocalScale = false;  // It is shown at scale 1, whatever its last user made of it.
    std::vector<Callback> onFinished;
};

// An effect that is always shown at scale 1.
class EffectBaseScale1 : public EffectBase {
public:
    void Show(Ef_Type type, Node* parent) override;
};

}  // namespace game
