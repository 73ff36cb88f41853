/*
 * Lays out one flag per offered language and passes the tapped one to the caller's callback. Show
 * opens the popup through PopUpManager, sets the title and leaves the rest to SetUi, which fills
 * the cells in the order of the list it is given.
 */
#include "game/lobby/options/popup_country.h"

#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/player/user_option.h"

namespace game {

REGISTER_COMPONENT(Popup_Country);

void Popup_Country::Show(std::string_view title, std::span<const SystemLanguage> languages,
                         SystemLanguage current, Names names, const Tracked* owner,
                         const std::function<void(SystemLanguage)>& onClicked) {
    auto* picker = PopUpManager::Show<Popup_Country>();
    picker->node()->Find<Label>("title")->SetKey(title);
    picker->SetUi(languages, current, names, owner, onClicked);
}

void Popup_Country::Load(const Element& element) {
    UIPopUp::Load(element);
    listElements = {node()->Find<UiSimple>("choice")};
}

void Popup_Country::SetUi(std::span<const SystemLanguage> languages, SystemLanguage current, Names names,
                          const Tracked* owner, const std::function<void(SystemLanguage)>& onClicked) {
    // Cells stay from one call to the next, so a shorter list would otherwise leave old flags
    // behind its own.
    HideCells(listElements);
    for (size_t i = 0; i < languages.size(); ++i) {
        const SystemLanguage language = languages[i];
        UiSimple* flag = ShowCell(listElements, i);
        flag->node()->SetName(EnumName(language));
        flag->SetSprite(UserOption::GetCountryResource(language));
        // For Korean, Names::Countries looks up the key Str_Country_Korean.
        flag->SetUi(names == Names::Languages ? Lan::Get("Str_LanguageName", language)
                                              : Lan::Get(fmt::format("Str_Country_{}", EnumName(language))));
        flag->ShowEtc(language == current);
        // Both values are captured by copy, as the tap comes after this loop and the caller's
        // reference have gone.
        flag->AddCallBack(owner, [onClicked, language] { onClicked(language); });
    }
}

}  // namespace game
