/*
 * Plays the opening clip for a shop box, then hides itself and runs the caller's follow-up action.
 * ShowEf stores the action and starts the clip; the animation reaches AnimationCallBack through
 * the name exposed in Load, and that call hands control back.
 */
#include "game/collection/shop/popup_ef_box_open.h"

#include "engine/animation/animator.h"
#include "game/foundation/sound_manager.h"

namespace game {

REGISTER_COMPONENT(Popup_Ef_BoxOpen);

std::string_view Popup_Ef_BoxOpen::ClipOf(ShopID box) {
    switch (box) {
    case ShopID::Box_Tower:
        return "Ef_BoxOpen_Scroll";
    case ShopID::Box_Pet:
    case ShopID::Box_House:
        return "Ef_BoxOpen_Pet";
    default:
        return "Ef_BoxOpen_Box";
    }
}

void Popup_Ef_BoxOpen::Load(const Element& element) {
    UIPopUp::Load(element);
    SetCloseByBackKey(false);
    animator = node()->Find<Animator>("animator");
    Expose("AnimationCallBack", &Popup_Ef_BoxOpen::AnimationCallBack);
}

// A second call before the clip has ended replaces the stored action, so the first one never runs.
Popup_Ef_BoxOpen* Popup_Ef_BoxOpen::ShowEf(ShopID shopID, std::function<void()> action) {
    finished = std::move(action);
    animator->Play(ClipOf(shopID));
    return this;
}

void Popup_Ef_BoxOpen::ShowUI() {
    UIPopUp::ShowUI();
    Sound_Manager::Play_Sound("Popup_Ef_BoxOpen");
}

void Popup_Ef_BoxOpen::AnimationCallBack() {
    HideUI();
    // Runs once: a second event of the same pass finds nothing to run.
    if (const std::function<void()> action = std::exchange(finished, {})) {
        action();
    }
}

}  // namespace game
