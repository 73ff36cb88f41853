#pragma once

#include <optional>

#include "game/foundation/popup_state.h"

namespace game {

// The popups over the scene, as the floors below the screens' kit see them. The kit's popup manager answers
// from the start of the game; until it does, no popup is shown.
class Overlay {
public:
    virtual ~Overlay() = default;

    // The popup in front, when one is shown.
    virtual std::optional<PopUpState> Front() const = 0;
    // Hides every popup, as a change of scene does.
    virtual void HideAll() = 0;
    // The overlay that blocks all input while the server is asked.
    virtual void Network(bool shown) = 0;

    static Overlay& Get();
    // Whether a popup covers the scene, so that what lies under it takes no touch.
    static bool IsAnyShown() { return Get().Front().has_value(); }
    // Takes the place of the one before; null goes back to no popups at all.
    static void Answer(Overlay* overlay);
};

}  // namespace game
