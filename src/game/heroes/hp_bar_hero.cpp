/*
 * Runs the gauge as a tween that hides it on completion, and reads whether it is running from the
 * node's own active flag.
 */
#include "game/heroes/hp_bar_hero.h"

#include "engine/scene/node.h"

namespace game {

REGISTER_COMPONENT(HpBarHero);

void HpBarHero::Load(const Element& element) {
    HpBar::Load(element);
    oSkill = node()->Find("oSkill");
    trSkill = oSkill->Find("trSkill");
}

void HpBarHero::OnCreate() {
    oSkill->SetActive(false);
}

void HpBarHero::SetSkill(float coolTime, std::function<void()> end) {
    const auto drain = [this](float spent) {
        // Halfway through, `spent` is 0.5 and the x scale is half of `init`.
        trSkill->SetLocalScale({(1 - spent) * init, trSkill->localScale().y});
    };
    oSkill->SetActive(true);
    drain(0);
    _tween.Kill();
    _tween = Tween::Value(this, 0, 1, coolTime, drain).SetEase(Ease::Linear);
    _tween.OnComplete([this, end = std::move(end)] {
        // Hidden first, so IsSkill is already true inside `end`.
        oSkill->SetActive(false);
        if (end) {
            end();
        }
    });
}

bool HpBarHero::IsSkill() const {
    return !oSkill->IsActiveSelf();
}

}  // namespace game
