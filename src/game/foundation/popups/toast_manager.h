#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

class ToastElement;

// The one bubble for short messages. It blocks nothing, goes by itself, and a new message replaces the old.
class ToastManager : public Component {
public:
    static ToastManager& instance();

    // At speed 1 the message stays for 2.7 seconds, paused or not.
    static void SetText(const std::string& text, float speed = 1);
    // What the bubble says; empty while it is hidden.
    static std::string CurrentText();

    void Load(const Element& element) override;
    void OnCreate() override;

private:
    void SetT(const std::string& text, float speed);
    void SceneChanged();

    Handle<ToastElement> element_;
};

// The answer of a button whose screen this version does not have.
void ShowNotYetAvailable(std::string_view screen);

}  // namespace game
