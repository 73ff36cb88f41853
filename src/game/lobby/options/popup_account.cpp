/*
 * Shows the player's account and carries out changes to it. Load finds the widgets once and
 * publishes the handlers by name, and ShowUI fills in the current state through UpdateUi. Requests
 * to the backend go out under the network overlay, which their callbacks take down before anything
 * else. A changed nickname or country ends in another UpdateUi, while linking, logging out and
 * withdrawing end in LeaveAccount, which returns to the title.
 */
#include "engine/platform/device.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/foundation/constant.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/services/login_manager.h"
#include "game/lobby/options/popup_country.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"
#include "services/services.h"

namespace game {

namespace {

// Every account level makes towers this much stronger; the popup tells of it above kBonusShownAbove.
constexpr float kTowerBonusPerLv = 0.01f;
// The comparison is strict: level 20 still hides the bonus, and 21 is the first to show it.
constexpr int kBonusShownAbove = 20;

// No player may pass for a game master.
constexpr std::string_view kReservedInNicknames = "GM";

// Both the price display and the check of the balance ask this, so what the popup shows and what
// it demands agree.
bool IsNickChangeFree() {
    return CostData::info().GetEtc(EtcType::NickChange) <= 0;
}

// The title signs in again, perhaps as somebody else.
void LeaveAccount() {
    // The local data is dropped before the scene changes, so that the title does not start from
    // the old account's.
    LocalSaving::SetNull();
    SceneManager::Change_Scene_Sync(SceneManager::kTitle);
}

// The common end of linking and withdrawing: on failure the local data is kept and the player
// stays where they are.
void LeaveAccountIf(bool success) {
    if (success) {
        LeaveAccount();
    } else {
        ShopPopups::NetworkError();
    }
}

}  // namespace

// Who the player is: nickname, flag and user id, and the ways to link, leave and withdraw the account.
class Popup_Account : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;

private:
    void UpdateUi();
    void OnClick_CopyUID();
    void OnClick_ChangeNick();
    void ChangeNick(const std::string& nickname);
    void PayForNick();
    void OnClick_ChangeCountry();
    void ChangeCountry(SystemLanguage country);
    void Link(LoginType type) { LoginManager::AccountSocialChange(type, this, LeaveAccountIf); }
    void OnClick_Logout();
    void OnClick_DeleteAccount();
    void Withdraw();
    void OnClick_Tip();
    void OpenEmailClient();

    // Load fills these handles, and UpdateUi and the handlers use them without a test, so Load has
    // to come first.
    Handle<InputField> _nick;
    Handle<Node> oNeedDia;
    Handle<Node> oGoogleLogin;
    Handle<Node> oAppleLogin;
    Handle<Node> oLogout;
    Handle<Label> tUID;
    Handle<Image> flag;
    Handle<Node> oLv;
    Handle<Label> tLv;
    Handle<Label> tTowerAttUp;
};
REGISTER_COMPONENT(Popup_Account);

void Popup_Account::Load(const Element& element) {
    UIPopUp::Load(element);
    _nick = node()->Find<InputField>("nick");
    oNeedDia = node()->Find("oNeedDia");
    // The price is a constant, so it is written once; UpdateUi only shows or hides it.
    oNeedDia->Find<Label>("amount")->SetText(FormatValue(API::NICK_CHANGE_DIA));
    oGoogleLogin = node()->Find("oGoogleLogin");
    oAppleLogin = node()->Find("oAppleLogin");
    oLogout = node()->Find("oLogout");
    tUID = node()->Find<Label>("tUID");
    flag = node()->Find<Image>("flag");
    oLv = node()->Find("oLv");
    tLv = node()->Find<Label>("tLv");
    tTowerAttUp = node()->Find<Label>("tTowerAttUp");
    // The published names need not be those of methods: the three for linking all lead to Link,
    // each with its own login type.
    Expose("OnClick_CopyUID", &Popup_Account::OnClick_CopyUID);
    Expose("OnClick_ChangeNick", &Popup_Account::OnClick_ChangeNick);
    Expose("OnClick_ChangeCountry", &Popup_Account::OnClick_ChangeCountry);
    Expose("AccountSocialChange", [this] { Link(LoginType::Google); });
    Expose("AccountSocialChangeIOS", [this] { Link(LoginType::Apple); });
    Expose("AccountSocialChangePeerloom", [this] { Link(LoginType::Peerloom); });
    Expose("OnClick_Logout", &Popup_Account::OnClick_Logout);
    Expose("OnClick_DeleteAccount", &Popup_Account::OnClick_DeleteAccount);
    Expose("OnClick_Tip", &Popup_Account::OnClick_Tip);
    Expose("OpenEmailClient", &Popup_Account::OpenEmailClient);
}

void Popup_Account::ShowUI() {
    UIPopUp::ShowUI();
    // Refreshed at every showing, since the level, login or country may have changed since the
    // last one.
    UpdateUi();
}

void Popup_Account::UpdateUi() {
    oNeedDia->SetActive(!IsNickChangeFree());
    // Without a support desk's address there is nobody to write to.
    node()->Find("support")->SetActive(!services::Services::Get().settings.supportAddress.empty());

    const LoginType login = LoginManager::StoredLoginType();
    // A guest sees the buttons for linking, Apple's only on Apple devices, and no logout. A Google
    // or Apple login sees only the logout, and any other login none of the three.
    oGoogleLogin->SetActive(login == LoginType::Guest);
    oAppleLogin->SetActive(login == LoginType::Guest && Constant::IsApple);
    oLogout->SetActive(login == LoginType::Google || login == LoginType::Apple);

    tUID->SetText(Lan::Format("Str_UID", ServerManager::UserUniqueID()));
    flag->SetSprite(UserOption::GetCountryResource(ServerManager::Get().lan));

    const int lv = HeroData::info().GetAccountLv();
    oLv->SetActive(lv > kBonusShownAbove);
    tLv->SetText(FormatValue(lv));
    // The text takes two factors, the one for a single level and the one for all levels so far: at
    // level 25 they are 1.01 and 1.25.
    tTowerAttUp->SetText(Lan::Format("Str_TowerAttUpByAccountLv", 1 + kTowerBonusPerLv,
                                     1 + static_cast<float>(lv) * kTowerBonusPerLv));
}

void Popup_Account::OnClick_CopyUID() {
    Clipboard::Set(ServerManager::UserUniqueID());
    ToastManager::SetText(Lan::Get("Str_CopyExplain"));
}

void Popup_Account::OnClick_ChangeNick() {
    const std::string& nickname = _nick->text();
    // The reserved letters are refused anywhere in the name, so "xGMx" is turned down as well.
    // Nothing is sent and no message appears.
    if (nickname.empty() || nickname.find(kReservedInNicknames) != std::string::npos) {
        return;
    }
    // A free change skips the balance. Otherwise a player who is short of Dia learns it before
    // being asked to confirm; nothing is spent yet.
    if (!IsNickChangeFree() && !CostData::info().IsCost(RewardType::Dia, API::NICK_CHANGE_DIA)) {
        ShopPopups::NoCost();
        return;
    }
    // The capture copies the name out of the input field, so the name sent is the one entered when
    // the dialog opened.
    Popup_Common::Show(Lan::Get("Str_NickWarning2"))->SetCallBack(this, [this, nickname] {
        ChangeNick(nickname);
    });
}

// Nothing is charged until the backend has accepted the name.
void Popup_Account::ChangeNick(const std::string& nickname) {
    PopUpManager::Network(true);
    ServerManager::instance().AccountNicknamePut(nickname, this,
                                                 [this, nickname](const ServerCallBack& answer) {
                                                     PopUpManager::Network(false);
                                                     if (!answer.success) {
                                                         ToastManager::SetText(Lan::Get("Str_NickWarning"));
                                                         return;
                                                     }
                                                     // The local name changes as soon as the backend has
                                                     // accepted it, without waiting for the payment's
                                                     // answer.
                                                     ServerManager::SetNick(nickname);
                                                     ToastManager::SetText(Lan::Get("Str_NickChanged"));
                                                     // The second request puts the overlay up again for
                                                     // itself. A refused name returns above and never
                                                     // gets here.
                                                     PayForNick();
                                                 });
}

void Popup_Account::PayForNick() {
    const auto answered = [this](const ApiCallBack& result) {
        PopUpManager::Network(false);
        if (result.success) {
            // This asks IsNickChangeFree again, so the price appears or goes according to the
            // player's present count.
            UpdateUi();
        } else {
            ShopPopups::NetworkError();
        }
    };
    PopUpManager::Network(true);
    API::ChangeNick({this, answered});
}

void Popup_Account::OnClick_ChangeCountry() {
    std::vector<SystemLanguage> countries = EnumValues<SystemLanguage>();
    // The list holds every value of the enum, and Unknown is not a country that can be chosen.
    std::erase(countries, SystemLanguage::Unknown);
    Popup_Country::Show("Str_Country", countries, ServerManager::Get().lan, Popup_Country::Names::Countries,
                        this, [this](SystemLanguage country) { ChangeCountry(country); });
}

void Popup_Account::ChangeCountry(SystemLanguage country) {
    const auto answered = [this](const ApiCallBack& result) {
        PopUpManager::Network(false);
        if (result.success) {
            // The list of countries closes only on success; after an error it stays open for
            // another try.
            PopUpManager::ClosePopUp(PopUpState::Popup_Country);
            UpdateUi();
        } else {
            ShopPopups::NetworkError();
        }
    };
    PopUpManager::Network(true);
    API::ChangeCountry(country, {this, answered});
}

void Popup_Account::OnClick_Logout() {
    // Signing out comes first, because the title signs in again as soon as it is reached.
    LoginManager::GoogleLogout();
    LeaveAccount();
}

void Popup_Account::OnClick_DeleteAccount() {
    // Two confirmations guard the withdrawal: the second dialog opens only from the first one's
    // callback, and Withdraw runs only from the second's.
    Popup_Common::Show(Lan::Get("Str_DeleteWarning2"))->SetCallBack(this, [this] {
        Popup_Common::Show(Lan::Get("Str_DeleteWarning"))->SetCallBack(this, [this] { Withdraw(); });
    });
}

void Popup_Account::Withdraw() {
    // Without the overlay, a slow answer could end a battle that the player has started meanwhile.
    PopUpManager::Network(true);
    ServerManager::instance().WithDrawal(this, [](bool success) {
        // The overlay comes down on either outcome, before the title loads or the error popup
        // shows.
        PopUpManager::Network(false);
        LeaveAccountIf(success);
    });
}

void Popup_Account::OnClick_Tip() {
    // This must match the number of numbered tip texts, so a new tip needs both its text and a
    // higher count.
    constexpr int kTips = 7;
    Popup_Info::ShowNumbered("Str_AccountTip_Title", "Str_AccountTip_{0}", kTips);
}

void Popup_Account::OpenEmailClient() {
    // The address is not tested here, since UpdateUi hides the support node while it is empty.
    const services::Services& outside = services::Services::Get();
    // The form for a lost account, in the player's language.
    outside.links.OpenMail(outside.settings.supportAddress, Lan::Get("Str_SupportMailSubject"),
                           Lan::Get("Str_SupportMailBody"));
}

}  // namespace game
