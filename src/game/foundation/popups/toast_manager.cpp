/*
 * Shows one short message at a time in a bubble that grows, holds, fades and then switches its own
 * node off. The static SetText reaches the single manager through instance(), and SetT renews the
 * scene listener, switches the bubble on and hands it the text. The element then starts its tween
 * sequence, which a newer message or OnHidden cuts short.
 */
#include "game/foundation/popups/toast_manager.h"

#include "engine/animation/tween.h"
#include "engine/scene/templates.h"
#include "engine/ui/label.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"

namespace game {

// The bubble itself.
class ToastElement : public Component {
public:
    void Load(const Element& element) override {
        text = node()->Find<Label>("text");
        canvasGroup = node()->Get<OpacityGroup>();
    }

    void OnHidden() override { seq.Kill(); }

    void SetText(const std::string& message, float speed) {
        text->SetText(message);
        node()->SetLocalScale(0);
        canvasGroup->SetOpacity(1);
        // A sequence still running would go on fading the new message and switch the node off in
        // the middle of it.
        seq.Kill();
        seq = AnimateSequence(speed);
    }

    const std::string& message() const { return text->text(); }

private:
    // The speed divides each duration, so it must be above zero: at 2 the steps take 0.1, 0.75 and
    // 0.5 seconds, 1.35 in all.
    Tween AnimateSequence(float speed) {
        constexpr float kGrowSeconds = 0.2f;
        constexpr float kHoldSeconds = 1.5f;
        constexpr float kFadeSeconds = 1;
        return Tween::Sequence(this)
            .Append(Tween::Scale(node(), 1, kGrowSeconds / speed).SetEase(Ease::Linear))
            .AppendInterval(kHoldSeconds / speed)
            .Append(Tween::Value(this, 1, 0, kFadeSeconds / speed,
                                 [this](float alpha) { canvasGroup->SetOpacity(alpha); })
                        .SetEase(Ease::Linear))
            .Unscaled()
            .OnComplete([this] { node()->SetActive(false); });
    }

    Handle<Label> text;
    Handle<OpacityGroup> canvasGroup;
    Tween seq;
};

REGISTER_COMPONENT(ToastElement);
REGISTER_COMPONENT(ToastManager);

ToastManager& ToastManager::instance() {
    static Handle<ToastManager> _instance;
    // Built on the first use, and again should the handle ever be empty.
    if (!_instance) {
        _instance = Instantiate<ToastManager>("ToastManager");
        _instance->node()->KeepAcrossScenes();
    }
    return *_instance;
}

void ToastManager::Load(const Element& element) {
    element_ = node()->Find<ToastElement>("bubble");
}

void ToastManager::OnCreate() {
    element_->node()->SetActive(false);
}

void ToastManager::SetText(const std::string& text, float speed) {
    instance().SetT(text, speed);
}

std::string ToastManager::CurrentText() {
    const ToastElement& bubble = *instance().element_;
    // The label keeps its last text after the bubble goes, so the node's own active flag decides
    // whether there is a message.
    return bubble.node()->IsActiveSelf() ? bubble.message() : std::string();
}

void ToastManager::SetT(const std::string& text, float speed) {
    // Every change of scene empties the bus, so each toast signs up anew.
    EventManager::Remove_Event<UEventType::SceneChanged>(this);
    EventManager::Add_Event<UEventType::SceneChanged>(this, &ToastManager::SceneChanged);
    element_->node()->SetActive(true);
    element_->SetText(text, speed);
}

void ToastManager::SceneChanged() {
    element_->node()->SetActive(false);
}

void ShowNotYetAvailable(std::string_view screen) {
    Log::Info("{} is not part of this version", screen);
    ToastManager::SetText(Lan::Get("Str_Fixing"));
}

}  // namespace game
