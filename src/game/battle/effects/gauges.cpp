/*
 * Gauges and countdowns that hide themselves when their time is up. Ef_Loading hands each id to a
 * LoadingElement, which counts for itself and reports back through RemoveGauge. Ef_Loading_OnlyOne
 * and Ef_Gauge count in their own Tick and end through Finish, which runs the stored callback
 * before hiding. Ef_Timer counts whole seconds with a repeating Timer instead.
 */
#include "game/battle/effects/gauges.h"

#include <algorithm>
#include "engine/render/shapes.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/element.h"
#include "game/display/ui_texts.h"

namespace game {
namespace {

bool IsOn(const Handle<LoadingElement>& element) {
    return element->node()->IsActiveSelf();
}

// Runs an action once and then hides the effect, unless the action has ended this showing itself.
void Finish(EffectBase& effect, std::function<void()>& action) {
    // Read before the action runs, since the action may end this showing or begin another. If life
    // has changed by then, Hide would hit the wrong showing. An action that merely sets a new time
    // or callback leaves life alone, and the effect is still hidden.
    const int showing = effect.life;
    // The slot is emptied before the call, so the action cannot run twice, and a callback that it
    // stores itself is not wiped afterwards.
    if (const std::function<void()> once = std::exchange(action, {})) {
        once();
    }
    if (effect.life == showing) {
        effect.Hide();
    }
}

}  // namespace

REGISTER_COMPONENT(LoadingElement);
REGISTER_COMPONENT(Ef_Loading);
REGISTER_COMPONENT(Ef_Loading_OnlyOne);
REGISTER_COMPONENT(Ef_Gauge);
REGISTER_COMPONENT(Ef_Timer);

void LoadingElement::Load(const Element& element) {
    gauge = node()->Find<ShapeRenderer>("gauge");
}

void LoadingElement::Start(int gaugeId, float seconds, std::function<void(int)> whenFull) {
    id = gaugeId;
    time = 0;
    fullTime = seconds;
    onFinished = std::move(whenFull);
    gauge->SetFill(0);
    node()->SetActive(true);
}

void LoadingElement::Tick() {
    time += Time::Delta();
    // With a fullTime of 0 the first tick goes straight to onFinished, so there is no division by
    // zero.
    if (time < fullTime) {
        gauge->SetFill(time / fullTime);
    } else {
        onFinished(id);
    }
}

void Ef_Loading::Load(const Element& element) {
    EffectBase::Load(element);
    spacing_ = element.Vector("spacing");
    listElements.emplace_back(node()->Find<LoadingElement>("element"));
}

// Switched-off bars count as free in AddGauge, so the next showing can use them all again.
void Ef_Loading::OnHidden() {
    for (const Handle<LoadingElement>& element : listElements) {
        element->node()->SetActive(false);
    }
}

void Ef_Loading::AddGauge(int id, float time) {
    auto usable =
        std::ranges::find_if(listElements, [id](const auto& each) { return each->id == id || !IsOn(each); });
    if (usable == listElements.end()) {
        const Node* last = listElements.back()->node();
        // Copies the first bar but places it one spacing_ beyond the last, so the third bar stands
        // two spacings from the first. The copied id and times do not matter, because Start sets
        // them anew.
        Node* copy = listElements.front()->node()->Clone(last->parent());
        copy->SetLocalPosition(last->localPosition() + spacing_);
        // Growing the vector can move its storage, so the iterator is taken from emplace.
        usable = listElements.emplace(listElements.end(), copy->Get<LoadingElement>());
    }
    (*usable)->Start(id, time, [this](int full) { RemoveGauge(full); });
}

void Ef_Loading::RemoveGauge(int id) {
    const auto shown =
        std::ranges::find_if(listElements, [id](const auto& each) { return each->id == id && IsOn(each); });
    if (shown != listElements.end()) {
        (*shown)->node()->SetActive(false);
    }
    // Checked even when no bar had this id. The remaining bars keep their places.
    if (std::ranges::none_of(listElements, IsOn)) {
        Hide();
    }
}

void Ef_Loading_OnlyOne::Load(const Element& element) {
    EffectBase::Load(element);
    gauge = node()->Find<SpriteRenderer>("gauge");
}

void Ef_Loading_OnlyOne::StartGauge(float seconds, const Tracked* owner, std::function<void()> onFull) {
    time = 0;
    fullTime = seconds;
    // An empty onFull is stored unwrapped, so that Finish still sees it as empty and skips the
    // call.
    onFull_ = onFull ? Owned(owner, std::move(onFull)) : onFull;
    gauge->SetFill(0);
}

void Ef_Loading_OnlyOne::Tick() {
    time += Time::Delta();
    gauge->SetFill(GetRatio());
    if (time >= fullTime) {
        Finish(*this, onFull_);
    }
}

void Ef_Gauge::Load(const Element& element) {
    EffectBase::Load(element);
    trBar = node()->Find("trBar");
    // ForceUpdate overwrites the scale, so the full width has to be remembered here.
    init = trBar->localScale().x;
}

void Ef_Gauge::Show(Ef_Type type, Node* parent) {
    EffectBaseScale1::Show(type, parent);
    // A callback belongs to one showing, so SetCallBack has to come after Show.
    onEmpty_ = {};
}

void Ef_Gauge::SetSkill(float coolTime) {
    leftTime = coolTime;
    fullTime = coolTime;
    ForceUpdate();
}

void Ef_Gauge::SetCallBack(const Tracked* owner, std::function<void()> action) {
    onEmpty_ = Owned(owner, std::move(action));
}

void Ef_Gauge::Tick() {
    leftTime -= Time::Delta();
    if (leftTime <= 0) {
        Finish(*this, onEmpty_);
    } else {
        ForceUpdate();
    }
}

void Ef_Gauge::ForceUpdate() {
    // With 2 of 8 seconds left the ratio is 0.25, and the bar gets a quarter of init. A fullTime
    // of 0 gives an empty bar.
    const float ratio = fullTime > 0 ? Clamp01(leftTime / fullTime) : 0;
    trBar->SetLocalScale({ratio * init, trBar->localScale().y});
}

void Ef_Timer::Load(const Element& element) {
    EffectBase::Load(element);
    timer = node()->Find<WorldText>("timer");
}

void Ef_Timer::SetTimer(float duration) {
    tick_.Cancel();
    if (duration <= 0) {
        timer->SetText("");
        return;
    }
    left_ = duration;
    // Set before the first CountSecond, because that call may already hide the effect, and
    // OnHidden must then find this timer to cancel it.
    tick_ = Timer::Every(this, 1, [this] { CountSecond(); });
    CountSecond();
}

void Ef_Timer::CountSecond() {
    left_ -= 1;
    if (left_ <= 0) {
        Hide();
    } else {
        timer->SetText(UiTexts::GetLeftDate2(TimeSpan::FromSeconds(left_)));
    }
}

}  // namespace game
