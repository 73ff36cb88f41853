#pragma once

#include "engine/scene/component.h"
#include "game/catalogue/battle_types.h"

#include <vector>

namespace game {

// Where obstructions of one kind stand at the start of a battle. The map places them.
class ObstructionLayout : public Component {
public:
    void Load(const Element& element) override;

    std::vector<Vec2> points;
    MapObjType kind = MapObjType::Obstruction;
};

}  // namespace game
