/*
 * Small effects that mostly pass a caller's wishes on to nodes and components of their template.
 * Ef_CallBack and Ef_Trigger2D connect callbacks to a clip or to trigger areas, and Ef_Wisp adds
 * rotation and a lifetime to the latter. Ef_Fly stands apart: it is a plain Component that is
 * moved by a tween and destroyed at the end instead of hidden.
 */
#include "game/battle/effects/simple_effects.h"

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/foundation/trigger_2d.h"

namespace game {
namespace {

constexpr float kWispDegreesPerSecond = 180;
constexpr float kFlySeconds = 0.5f;
constexpr float kFlyEndScale = 0.5f;

// The pointing hand is all in its template.
using Ef_TouchHand_InGame = EffectBase;

}  // namespace

REGISTER_COMPONENT(Ef_CallBack);
REGISTER_COMPONENT(Ef_Trigger2D);
REGISTER_COMPONENT(Ef_Wisp);
REGISTER_COMPONENT(Ef_Animator);
REGISTER_COMPONENT(Ef_Sprite);
REGISTER_COMPONENT(Ef_TouchHand_InGame);
REGISTER_COMPONENT(Ef_Fly);

void Ef_CallBack::Load(const Element& element) {
    EffectBase::Load(element);
    Expose("Bombard", &Ef_CallBack::Bombard);
}

void Ef_CallBack::Show(Ef_Type type, Node* parent) {
    EffectBase::Show(type, parent);
    // Drops what an earlier showing left behind, so SetSpecialCallBack has to come after Show.
    onBombard = {};
}

void Ef_CallBack::SetSpecialCallBack(const Tracked* owner, std::function<void(EffectBase*)> action) {
    onBombard = Owned(owner, std::move(action));
}

void Ef_CallBack::Bombard() {
    // Emptied before the call: further "Bombard" calls of the clip do nothing, and the action may
    // store a new callback for the next one.
    if (const auto once = std::exchange(onBombard, {})) {
        once(this);
    }
}

void Ef_Trigger2D::SetTrigger(const Tracked* owner, const ContactAction& onEnter,
                              const ContactAction& onExit) {
    // Reaches the triggers that exist now; one added later needs another call.
    for (Trigger2D* trigger : node()->AllInChildren<Trigger2D>()) {
        trigger->SetCallBack(owner, onEnter, onExit);
    }
}

void Ef_Wisp::Tick() {
    // A full turn takes 2 seconds. The fmod keeps the angle below 360, so it does not grow and
    // lose precision however long the effect stays.
    node()->SetLocalRotation(
        std::fmod(node()->localRotation() + kWispDegreesPerSecond * Time::Delta(), 360.0f));
    // Only a positive duration counts down. Once it has run out this test fails, so a later
    // showing stays until hidden unless duration is set again.
    if (duration > 0) {
        duration -= Time::Delta();
        if (duration <= 0) {
            Hide();
        }
    }
}

void Ef_Animator::PlayAnimation(std::string_view name) {
    node()->Get<Animator>()->Play(name);
}

void Ef_Sprite::Load(const Element& element) {
    EffectBase::Load(element);
    spr = node()->Find<SpriteRenderer>("spr");
}

void Ef_Sprite::SetSprite(std::string_view sprite) {
    spr->SetSprite(sprite);
}

void Ef_Fly::Load(const Element& element) {
    icon = node()->Get<Image>();
}

void Ef_Fly::SetSprite(std::string_view sprite) {
    icon->SetSprite(sprite);
}

void Ef_Fly::SetTarget(Vec2 source, Vec2 target) {
    node()->SetPosition(source);
    // The scale goes from 1 to 0.5 along with the move, replacing the scale of the template. The
    // node is gone after completion, so callers must not keep a pointer to it.
    Tween::Value(this, 0, 1, kFlySeconds, [this, source, target](float t) {
        node()->SetPosition(Lerp(source, target, t));
        node()->SetLocalScale(Lerp(1.0f, kFlyEndScale, t));
    }).OnComplete([this] { node()->Destroy(); });
}

}  // namespace game
