#pragma once

#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/system_language.h"

namespace game {

class UiSimple;

// A choice of flags, for the player's country or for the language. Picking one does not close it.
// The present choice wears a check mark. A language picker names each flag in its own language, since a
// flag alone does not say which language it stands for.
class Popup_Country : public UIPopUp {
public:
    enum class Names { Hidden, Shown };

    // `title` is a language key.
    static void Show(std::string_view title, std::span<const SystemLanguage> languages,
                     SystemLanguage current, Names names, const Tracked* owner,
                     const std::function<void(SystemLanguage)>& onClicked);

    void SetUi(std::span<const SystemLanguage> languages, SystemLanguage current, Names names,
               const Tracked* owner, const std::function<void(SystemLanguage)>& onClicked);

    void Load(const Element& element) override;

private:
    std::vector<Handle<UiSimple>> listElements;
};

}  // namespace game
