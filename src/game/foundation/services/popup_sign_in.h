#pragma once

#include <memory>

#include "game/foundation/popups/ui_popup.h"
#include "services/identity_provider.h"

namespace engine {
class Button;
class InputField;
class Label;
}  // namespace engine

namespace game {

// The game's own sign-in: asks for a name and a passphrase, or registers new ones. Closing it cancels.
class Popup_SignIn : public UIPopUp {
public:
    static void Show();

    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;

private:
    using Intent = services::LocalIdentityProvider::Intent;

    void Submit(Intent intent);
    // While a request is under way the buttons rest.
    void SetRequest(std::unique_ptr<Tracked> request);

    Handle<InputField> name_;
    Handle<InputField> passphrase_;
    Handle<Label> tProblem_;
    Handle<Button> btSignIn_;
    Handle<Button> btRegister_;
    std::unique_ptr<Tracked> request_;
};

}  // namespace game
