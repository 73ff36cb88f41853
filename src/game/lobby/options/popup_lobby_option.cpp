/*
 * Binds the sliders, toggles and buttons of the settings popup to the saved options. A change is
 * written to LocalSaving first and then announced through EventManager, with volumes going to
 * Sound_Manager as well. UpdateUi runs the other way and copies the saved options into the
 * widgets. Both ways to choose a language end in ConfirmLanguage, which changes nothing until the
 * player agrees.
 */
#include "game/lobby/options/popup_lobby_option.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/option_type.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/lobby/options/popup_country.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"
#include "services/services.h"

namespace game {

namespace {

void AnnounceVolume(OptionType option, float volume) {
    EventManager::Invoke_Event<UEventType::OptionChanged>(option, volume);
    Sound_Manager::OptionChanged(option, volume);
}

// Takes a pointer to a member of Settings, so one function serves each link and the address is
// read at the time of the tap.
void OpenLink(std::string services::Settings::*address) {
    const services::Services& outside = services::Services::Get();
    outside.links.Open(outside.settings.*address);
}

}  // namespace

REGISTER_COMPONENT(Popup_LobbyOption);

void Popup_LobbyOption::Load(const Element& element) {
    UIPopUp::Load(element);
    _bgm = node()->Find<Slider>("bgm");
    _sfx = node()->Find<Slider>("sfx");
    _chat = node()->Find<Toggle>("chat");
    _vibe = node()->Find<Toggle>("vibe");
    // Set once per load; a confirmed language change leaves for the title scene, so the flag is
    // not refreshed here.
    node()->Find<Image>("language/icon")->SetSprite(UserOption::GetCountryResource(Global::GetLanguage()));
    Expose("OnBgmChanged", &Popup_LobbyOption::OnBgmChanged);
    Expose("OnSfxChanged", &Popup_LobbyOption::OnSfxChanged);
    Expose("OnClick_Chat", &Popup_LobbyOption::OnClick_Chat);
    Expose("OnClick_Vibe", &Popup_LobbyOption::OnClick_Vibe);
    Expose("OnClick_Language", &Popup_LobbyOption::OnClick_Language);
    Expose("OnClick_Lan", &Popup_LobbyOption::OnClick_Lan);
    Expose("OnClick_Privacy", [] { OpenLink(&services::Settings::privacyUrl); });
    Expose("OnClick_Terms", [] { OpenLink(&services::Settings::termsUrl); });
}

void Popup_LobbyOption::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

void Popup_LobbyOption::UpdateUi() {
    // A link that this build does not set has no button.
    const services::Settings& settings = services::Services::Get().settings;
    node()->Find("privacy")->SetActive(!settings.privacyUrl.empty());
    node()->Find("terms")->SetActive(!settings.termsUrl.empty());
    const UserOption& option = LocalSaving::GetOption();
    // The setters without notification keep a mere redraw from coming back through the change
    // handlers, which would save and announce values that nobody changed.
    _bgm->SetValueWithoutNotify(option.bgm);
    _sfx->SetValueWithoutNotify(option.sfx);
    _chat->SetOnWithoutNotify(option.chat);
    _vibe->SetOnWithoutNotify(option.vibe);
}

void Popup_LobbyOption::OnBgmChanged() {
    LocalSaving::GetOption().SetBgm(_bgm->value());
    // The volume is read back from the options, so listeners hear what SetBgm stored, even if that
    // differs from the slider.
    AnnounceVolume(OptionType::BGM, LocalSaving::GetOption().bgm);
}

void Popup_LobbyOption::OnSfxChanged() {
    LocalSaving::GetOption().SetSfx(_sfx->value());
    AnnounceVolume(OptionType::Sfx, LocalSaving::GetOption().sfx);
}

void Popup_LobbyOption::OnClick_Chat() {
    // ChangeChat runs while the arguments are evaluated, so the option has already changed when
    // the first listener hears of it.
    EventManager::Invoke_Event<UEventType::OptionChanged>(OptionType::Chat,
                                                          LocalSaving::GetOption().ChangeChat());
    // Redraws the toggle from the saved option, so that it cannot drift from what was stored.
    UpdateUi();
}

void Popup_LobbyOption::OnClick_Vibe() {
    LocalSaving::GetOption().ChangeVibe();
    EventManager::Invoke_Event<UEventType::OptionChanged>(OptionType::Vibe, LocalSaving::GetOption().vibe);
    UpdateUi();
}

void Popup_LobbyOption::OnClick_Language() {
    Popup_Country::Show("Str_Language", UserOption::Translated_Language(), Global::GetLanguage(),
                        Popup_Country::Names::Languages, this,
                        [this](SystemLanguage language) { ConfirmLanguage(language); });
}

void Popup_LobbyOption::OnClick_Lan(const std::string& name) {
    // Text that matches no language gives an empty optional, and no question is asked.
    if (const std::optional<SystemLanguage> language = FindEnum<SystemLanguage>(name)) {
        ConfirmLanguage(*language);
    }
}

// Asked in the new language, for the player who cannot read the present one.
void Popup_LobbyOption::ConfirmLanguage(SystemLanguage language) {
    Popup_Common::Show(Lan::Get("Str_LanguageConfirm", language))->SetCallBack(this, [language] {
        // The order matters: the choice is saved and made current before the title scene is
        // entered, so that scene already reads its texts in the new language.
        LocalSaving::GetOption().SetLan(language);
        Global::SetLanguage(language);
        SceneManager::Change_Scene_Sync(SceneManager::kTitle);
    });
}

}  // namespace game
