#pragma once

#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/system_language.h"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine

namespace game {

// The device's settings. Each change is saved and takes effect at once; a new language restarts from the
// title, so that every text is made again.
class Popup_LobbyOption : public UIPopUp {
public:
    // For a button of one language, which it names by name or number. Any other text is ignored.
    void OnClick_Lan(const std::string& name);

    void Load(const Element& element) override;
    void ShowUI() override;

private:
    void UpdateUi();
    void OnBgmChanged();
    void OnSfxChanged();
    void OnClick_Chat();
    void OnClick_Vibe();
    void OnClick_Language();
    void ConfirmLanguage(SystemLanguage language);

    Handle<Slider> _bgm;
    Handle<Slider> _sfx;
    Handle<Toggle> _chat;
    Handle<Toggle> _vibe;
};

}  // namespace game
