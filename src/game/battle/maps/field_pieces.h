#pragma once

#include "engine/scene/component.h"
#include "game/catalogue/battle_types.h"

#include <optional>
#include <vector>

namespace game {

// Where obstructions of one kind stand at the start of a battle. The map places them.
class ObstructionLayout : public Component {
public:
    void Load(const Element& element) override;

    std::vector<Vec2> points;
    MapObjType kind = MapObjType::Obstruction;
};

// The ground of this battle that can be walked on, in the world; none before the field is made. The hero
// never leaves it, whatever pushes him, and the camera follows only within it.
std::optional<Rect> WalkableGround();
// The nearest point of that ground; the point itself before the field is made, and for a point farther off
// than the fence reaches, where nothing walks or is pushed but only put on purpose.
Vec2 OntoWalkableGround(Vec2 point);

}  // namespace game
