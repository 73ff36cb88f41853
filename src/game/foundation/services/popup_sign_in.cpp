/*
 * Collects a name and a passphrase and hands them to the local identity provider, to sign in or to
 * register. Both buttons and the passphrase field's own submit lead to one Submit, which checks
 * the input and starts a request; its answer either closes the popup or shows a reason. The object
 * in request_ stands for the one request under way: while it exists, further submits are ignored
 * and the buttons are off. Hiding the popup drops it and cancels the provider.
 */
#include "game/foundation/services/popup_sign_in.h"

#include "backend/arguments.h"
#include "engine/core/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "services/services.h"

namespace game {
namespace {

namespace errors = backend::errors;

// An error without a case of its own also reads as a network error, so a new backend code needs a
// line here to be explained to the player.
const char* ExplanationKey(const services::Status& status) {
    if (status.Is(errors::kBadCredential)) {
        return "Str_SignInWrong";
    }
    if (status.Is(errors::kTaken)) {
        return "Str_SignInTaken";
    }
    if (status.Is(errors::kTooManyAttempts)) {
        return "Str_SignInLocked";
    }
    if (status.Is(errors::kTooManySignUps)) {
        return "Str_TooManySignUps";
    }
    return "Network_Error";
}

}  // namespace

REGISTER_COMPONENT(Popup_SignIn);

void Popup_SignIn::Show() {
    PopUpManager::Show<Popup_SignIn>();
}

void Popup_SignIn::Load(const Element& element) {
    UIPopUp::Load(element);
    name_ = node()->Find<InputField>("name");
    passphrase_ = node()->Find<InputField>("passphrase");
    tProblem_ = node()->Find<Label>("tProblem");
    btSignIn_ = node()->Find<Button>("signIn");
    btRegister_ = node()->Find<Button>("register");

    name_->SetCharacterLimit(backend::kMaxNameLength);
    passphrase_->submitted.Add(this, [this](const std::string&) { Submit(Intent::SignIn); });
    btSignIn_->SetEvent(this, [this] { Submit(Intent::SignIn); });
    btRegister_->SetEvent(this, [this] { Submit(Intent::Register); });
}

void Popup_SignIn::ShowUI() {
    tProblem_->SetText("");
    UIPopUp::ShowUI();
}

void Popup_SignIn::HideUI() {
    // Turns the buttons on again, so that the next showing does not start with them disabled.
    SetRequest(nullptr);
    // Only the passphrase is cleared; the name stays for the next attempt.
    passphrase_->SetText("");
    // After a sign-in that succeeded nobody is waiting any more.
    services::Services::Get().localIdentity.Cancel();
    UIPopUp::HideUI();
}

void Popup_SignIn::Submit(Intent intent) {
    // The buttons are off by now, but the passphrase field can still submit, so the check is
    // needed here too.
    if (request_) {
        return;
    }
    // Only the name is trimmed: a name of blanks counts as missing, while blanks in the passphrase
    // count towards its length and are sent.
    const std::string name(Trim(name_->text()));
    if (name.empty() || backend::CountCharacters(passphrase_->text()) < backend::kMinPassphraseLength) {
        tProblem_->SetText(Lan::Format("Str_SignInIncomplete", backend::kMinPassphraseLength));
        return;
    }
    tProblem_->SetText("");
    // Must come before the provider's Submit, which gets this object as the owner of the callback.
    SetRequest(std::make_unique<Tracked>());
    services::Services::Get().localIdentity.Submit(request_.get(), intent, name, passphrase_->text(),
                                                   [this](const services::Status& status) {
                                                       if (status.ok()) {
                                                           HideUI();
                                                       } else {
                                                           // Lets the player try again; both fields keep their
                                                           // text.
                                                           SetRequest(nullptr);
                                                           tProblem_->SetKey(ExplanationKey(status));
                                                       }
                                                   });
}

void Popup_SignIn::SetRequest(std::unique_ptr<Tracked> request) {
    request_ = std::move(request);
    btSignIn_->SetInteractable(!request_);
    btRegister_->SetInteractable(!request_);
}

}  // namespace game
