#pragma once

#include <functional>

#include "game/catalogue/shop_types.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Animator;
}

namespace game {

// The box opening itself: a full-screen animation whose last frame says what comes next. Neither the back key
// nor a tap cuts it short, so the rewards or the retry always follow it.
class Popup_Ef_BoxOpen : public UIPopUp {
public:
    static std::string_view ClipOf(ShopID box);

    Popup_Ef_BoxOpen* ShowEf(ShopID shopID, std::function<void()> finished);
    void ShowUI() override;
    void CloseByBackKey() override {}
    // The animation calls it at its end.
    void AnimationCallBack();

    void Load(const Element& element) override;

private:
    Handle<Animator> animator;
    std::function<void()> finished;
};

}  // namespace game
