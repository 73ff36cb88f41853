#pragma once

#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/system_language.h"

namespace game {

class UiSimple;

// A choice of flags, for the player's country or for the language. Picking one does not close it.
// The present choice wears a check mark. Every flag is named, since a flag alone does not say which language
// or country it stands for, and some countries share one.
class Popup_Country : public UIPopUp {
public:
    // Languages are named in their own language, so that every reader finds theirs; countries in the
    // player's language.
    enum class Names { Languages, Countries };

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
