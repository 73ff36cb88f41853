/*
 * Answer stores the overlay without owning it; Get returns that one or, while the pointer is null,
 * an overlay without popups.
 */
#include "game/foundation/overlay.h"

namespace game {
namespace {

class NoPopups final : public Overlay {
    std::optional<PopUpState> Front() const override { return std::nullopt; }
    void HideAll() override {}
    void Network(bool) override {}
};

Overlay* answering = nullptr;

}  // namespace

Overlay& Overlay::Get() {
    static NoPopups none;
    return answering ? *answering : none;
}

// The overlay must be replaced, by another or by null, before it is destroyed.
void Overlay::Answer(Overlay* overlay) {
    answering = overlay;
}

}  // namespace game
