#include "game/lobby/linked_screens.h"

#include "engine/scene/element.h"

namespace game {

UIPopUp* OpenPopup(PopUpState state) {
    return PopUpManager::Open(state);
}

namespace {

// Switches its node off while the game lacks the popup named by `popup`: a red dot must not ask for what
// cannot be done.
class NeedsPopup : public Component {
public:
    void Load(const Element& element) override { popup_ = element.Enum("popup", PopUpState::None); }
    void OnCreate() override { node()->SetActive(PopUpManager::IsAvailable(popup_)); }

private:
    PopUpState popup_ = PopUpState::None;
};
REGISTER_COMPONENT(NeedsPopup);

}  // namespace
}  // namespace game
