#include "game/battle_ui/auto_play.h"
#include "game/battle_ui/popups/popup_in_game_option.h"
#include "game/foundation/popups/popup_manager.h"

namespace game {

// The pause button.
class Bt_Option : public Component {
public:
    void Load(const Element& element) override { Expose("OnClick_Option", &Bt_Option::OnClick_Option); }

private:
    void OnClick_Option() { PopUpManager::Show<Popup_InGameOption>(); }
};

// In a battle that was started with auto-play, takes the controls back or hands them over again.
class Ui_AutoPlay : public Component {
public:
    void Load(const Element& element) override {
        oImage = node()->Find("oImage");
        oCheck = node()->Find("oCheck");
        Expose("OnClick_Auto", &Ui_AutoPlay::OnClick_Auto);
    }

    void OnCreate() override {
        oImage->SetActive(IsAutoPlay());
        oCheck->SetActive(IsAutoPlay());
    }

private:
    void OnClick_Auto() {
        oCheck->SetActive(!oCheck->IsActiveSelf());
        LocalSaving::GetOption().SetAuto(GameManager::MapType(), oCheck->IsActiveSelf());
    }

    Handle<Node> oImage;
    Handle<Node> oCheck;
};

REGISTER_COMPONENT(Bt_Option);
REGISTER_COMPONENT(Ui_AutoPlay);

}  // namespace game
