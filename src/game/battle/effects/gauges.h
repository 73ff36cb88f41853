#pragma once

#include <functional>
#include <vector>
#include "engine/scene/timers.h"
#include "game/battle/effects/effect_base.h"

namespace engine {
class ShapeRenderer;
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace game {

// One bar of an Ef_Loading.
class LoadingElement : public Component {
public:
    void Load(const Element& element) override;
    void Tick() override;

    // Shows it, empty.
    void Start(int gaugeId, float seconds, std::function<void(int)> whenFull);

    int id = 0;

private:
    Handle<ShapeRenderer> gauge;
    float time = 0;
    float fullTime = 0;
    std::function<void(int)> onFinished;
};

// A stack of bars that fill up, told apart by id. It hides with its last bar.
class Ef_Loading : public EffectBase {
public:
    void Load(const Element& element) override;
    void OnHidden() override;

    void AddGauge(int id, float time);
    void RemoveGauge(int id);

private:
    // The first is the template's, and the pattern for the others.
    std::vector<Handle<LoadingElement>> listElements;
    Vec2 spacing_;
};

// A ring that fills up once.
class Ef_Loading_OnlyOne : public EffectBase {
public:
    void Load(const Element& element) override;
    void Tick() override;

    // `onFull` runs when the ring is full, unless `owner` is gone.
    void StartGauge(float seconds, const Tracked* owner, std::function<void()> onFull);
    float GetRatio() const { return fullTime > 0 ? time / fullTime : 0; }
    void SetRatio(float ratio) { time = fullTime * ratio; }

private:
    Handle<SpriteRenderer> gauge;
    float time = 0;
    float fullTime = 0;
    std::function<void()> onFull_;
};

// A bar over a unit that runs down.
class Ef_Gauge : public EffectBaseScale1 {
public:
    void Load(const Element& element) override;
    void Tick() override;
    void Show(Ef_Type type, Node* parent) override;

    void SetSkill(float coolTime);
    // Runs when the time is up, but not when the bar is hidden before that.
    void SetCallBack(const Tracked* owner, std::function<void()> action);
    void ReduceTime(float seconds) { leftTime -= seconds; }
    void ForceUpdate();

private:
    Handle<Node> trBar;
    float init = 1;  // The x scale of a full bar.
    float leftTime = 0;
    float fullTime = 0;
    std::function<void()> onEmpty_;
};

// A countdown over a unit, as on a locked tower.
class Ef_Timer : public EffectBase {
public:
    void Load(const Element& element) override;
    void OnHidden() override { tick_.Cancel(); }

    // Without a duration it shows no time, and stays.
    void SetTimer(float duration);

private:
    void CountSecond();

    Handle<WorldText> timer;
    float left_ = 0;
    Timer tick_;
};

}  // namespace game
