#pragma once

#include <functional>
#include <string_view>
#include "game/battle/effects/effect_base.h"

namespace engine {
class Animator;
class Image;
class SpriteRenderer;
}  // namespace engine

namespace game {

// An effect with a moment of impact, at which its clip calls "Bombard".
class Ef_CallBack : public EffectBase {
public:
    void Load(const Element& element) override;
    void Show(Ef_Type type, Node* parent) override;

    void SetSpecialCallBack(const Tracked* owner, std::function<void(EffectBase*)> action);

private:
    void Bombard();

    std::function<void(EffectBase*)> onBombard;
};

// An effect that reports what enters and leaves the Trigger2D areas below it.
class Ef_Trigger2D : public EffectBase {
public:
    using ContactAction = std::function<void(Collider*)>;

    void SetTrigger(const Tracked* owner, const ContactAction& onEnter, const ContactAction& onExit = {});
};

// Lights that circle the hero and report what they touch.
class Ef_Wisp : public Ef_Trigger2D {
public:
    void Tick() override;

    float duration = 0;  // At 0 it stays until it is hidden.
};

// An effect with several clips to choose from.
class Ef_Animator : public EffectBase {
public:
    void PlayAnimation(std::string_view name);
};

// An effect that shows a picture of the caller's choice.
class Ef_Sprite : public EffectBase {
public:
    void Load(const Element& element) override;

    void SetSprite(std::string_view sprite);

private:
    Handle<SpriteRenderer> spr;
};

// An icon of the lobby that flies to where its item went. It is not pooled: instantiate the template
// "Ef_Fly".
class Ef_Fly : public Component {
public:
    void Load(const Element& element) override;

    void SetSprite(std::string_view sprite);
    // Between two world positions. It destroys itself on arrival.
    void SetTarget(Vec2 source, Vec2 target);

private:
    Handle<Image> icon;
};

}  // namespace game
