// Components that a template adds to a label to have it written without the screen's help.

#include "engine/platform/input.h"
#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "engine/ui/label.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"

namespace game {

// The text whose key is the node's name, in the language of the moment it is created.
class UiLan : public Component {
    void OnCreate() override { node()->Get<Label>()->SetText(Lan::Get(node()->name())); }
};
REGISTER_COMPONENT(UiLan);

// The same, with the attribute `number` in place of {0}.
class UiLanNumber : public Component {
    void Load(const Element& element) override { number = element.Int("number"); }
    void OnCreate() override { node()->Get<Label>()->SetText(Lan::Format(node()->name(), number)); }

    int number = 0;
};
REGISTER_COMPONENT(UiLanNumber);

// The round trip to the co-op partner.
class UiPing : public Component {
    void OnCreate() override { EventManager::Add_Event<UEventType::Ping>(this, &UiPing::Show); }
    void Show(double milliseconds) { node()->Get<Label>()->SetText(Format("{0:F0}ms", milliseconds)); }
};
REGISTER_COMPONENT(UiPing);

// Frames per second, and the way into the developer menu. It exists only in a QA build.
class UiFPS : public Component {
    void Load(const Element& element) override { Expose("OnClick", &UiFPS::OpenDeveloperMenu); }

    void OnCreate() override {
        if (!Constant::IsQA) {
            node()->SetActive(false);
            node()->Destroy();
        }
    }

    void Tick() override {
        ++iteration;
        second -= Time::UnscaledDelta();
        if (second <= 0) {
            node()->FindInChildren<Label>()->SetText(Format("FPS : {0}", std::exchange(iteration, 0)));
            second = 1;
        }
        if (Input::KeyPressed(Key::Space)) {
            OpenDeveloperMenu();
        }
    }

    void OpenDeveloperMenu() {
        if (SceneManager::sceneType() == SceneType::Lobby) {
            PopUpManager::Show(PopUpState::Popup_Cheat_OutGame);
        } else if (SceneManager::sceneType() == SceneType::InGame) {
            PopUpManager::Show(PopUpState::Popup_Cheat_InGame);
        }
    }

    float second = 1;
    int iteration = 0;
};
REGISTER_COMPONENT(UiFPS);

}  // namespace game
