#pragma once

#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/system_language.h"

namespace game {

class UiSimple;

// A choice of flags, for the player's country or for the language. Picking one does not close it.
class Popup_Country : public UIPopUp {
public:
    // `title` is a language key.
    static void Show(std::string_view title, std::span<const SystemLanguage> languages, const Tracked* owner,
                     const std::function<void(SystemLanguage)>& onClicked);

    void SetUi(std::span<const SystemLanguage> languages, const Tracked* owner,
               const std::function<void(SystemLanguage)>& onClicked);

    void Load(const Element& element) override;

private:
    std::vector<Handle<UiSimple>> listElements;
};

}  // namespace game
