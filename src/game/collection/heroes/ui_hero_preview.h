#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "game/player/item_data.h"

namespace engine {
class FigureView;
}

namespace game {

enum class UnitType : int;

// The hero standing still in a screen, dressed in the given items. Its node holds a FigureView.
class UiHeroPreview : public Component {
public:
    void Load(const Element& element) override;

    // Replaces the figure. Blank items (type None) leave their slot empty.
    void SetUi(UnitType heroType, int skinID, const std::vector<ItemData::Item>& items);
    // Takes the figure away.
    void Init();
    bool HasHero() const { return static_cast<bool>(_hero); }

private:
    Handle<FigureView> trHero;
    Handle<Node> _hero;
};

}  // namespace game
