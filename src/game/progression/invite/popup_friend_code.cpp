#include "engine/animation/tween.h"
#include "engine/core/random.h"
#include "engine/scene/element.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/catalogue/reward_type.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/player/server/server_manager.h"
#include "game/progression/invite/pending_invite.h"

namespace game {

// Where a player types the code of the friend who invited them. The friend is mailed an invitation, and the
// player is paid once the mail has gone.
class Popup_FriendCode : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        inputField = node()->Find<InputField>("inputField");
        tWarning = node()->Find<Label>("tWarning");
        Expose("OnClick_Confirm", &Popup_FriendCode::OnClick_Confirm);
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        tWarning->SetOpacity(0);
    }

    void OnClick_Confirm() {
        const std::string code = inputField->text();
        if (code.empty()) {
            ToastManager::SetText(Lan::Get("Str_InputNickName"));
            return;
        }
        if (code == ServerManager::UserUniqueID()) {
            ToastManager::SetText(Lan::Get("Warning_InviteMyself"));
            return;
        }
        PopUpManager::Network(true);
        ServerManager::instance().InboxSendInvitation(code, this, [this](const services::Status& status) {
            PopUpManager::Network(false);
            if (!status.ok()) {
                tWarning->SetOpacity(1);
                Tween::Fade(tWarning, 0, 1);
                return;
            }
            ToastManager::SetText(Lan::Get("Str_Completed"));
            // The friend has the mail: from here on the
            // player's reward must not be lost.
            PendingInvite::Set();
            PendingInvite::Claim(this, [this](bool paid) {
                if (paid) {
                    HideUI();
                }
            });
        });
    }

private:
    Handle<InputField> inputField;
    Handle<Label> tWarning;
};
REGISTER_COMPONENT(Popup_FriendCode);

}  // namespace game
