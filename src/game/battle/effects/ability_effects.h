#pragma once

#include <deque>
#include <functional>
#include "game/battle/effects/ef.h"
#include "game/battle/stats/buff_manager.h"

namespace engine {
class Animator;
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace game {

// The banner over the hero that shows, one after the other, the buffs granted without a choice.
class Ef_BonusSkill : public EffectBase {
public:
    void Load(const Element& element) override;
    void Tick() override;
    void OnHidden() override { isPlaying = false; }

    void AddBonus(const Buff_Select& buff);

private:
    // Shows the next buff, or hides the banner. Its clip's end calls this as "EndAnimation".
    void StartAnimation();

    Handle<Animator> animator;
    Handle<SpriteRenderer> icon;
    Handle<WorldText> tExplain;
    std::deque<Buff_Select> listBonus;
    bool isPlaying = false;
};

// An egg that hatches by itself, and with the right ability twice as fast while the hero stands on it.
class Ef_Hero22Ability : public EffectBase {
public:
    void Load(const Element& element) override;
    void OnContactEnter(Collider* other) override;
    void OnContactExit(Collider* other) override;
    void Tick() override;
    void Show(Ef_Type type, Node* parent) override;
    void OnHidden() override { onEnd_ = {}; }

    // `end` runs when it hatches, unless `owner` is gone.
    void SetDuration(float seconds, bool success, const Tracked* owner, std::function<void()> end);

private:
    Handle<Animator> animator;
    Handle<SpriteRenderer> gauge;
    Handle<Collider> _find_hero;
    std::function<void()> onEnd_;
    float max = 0;
    float duration = 0;  // The progress so far.
    bool isHero = false;
};

// The mark of a curse on a tower's attack speed. The hero lifts it by standing next to the tower for a while.
class Ef_R6_Ability : public EffectBase {
public:
    void Load(const Element& element) override;
    void OnContactEnter(Collider* other) override;
    void OnContactExit(Collider* other) override;
    // Only starts the clip "Off", whose end kills it.
    void Hide() override;

private:
    Handle<Animator> animator;
    Handle<Ef> ef;
};

// A tile that strengthens the tower built on it.
class Ef_TileUp : public EffectBase {
public:
    void Load(const Element& element) override;
    void OnContactEnter(Collider* other) override;
    void OnContactExit(Collider* other) override;
    void Show(Ef_Type type, Node* parent) override;
    void OnHidden() override { oEf->SetActive(false); }

private:
    Handle<Node> oEf;  // Lights up under a tower.
};

}  // namespace game
