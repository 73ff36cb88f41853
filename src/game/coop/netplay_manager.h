#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

// The players of a co-op session. There is no link to a partner yet, so a session holds this player alone.
class NetplayManager : public Component {
public:
    // The sum of the players' seeds, which is therefore the same for all of them.
    static int GetSeed();

    void OnCreate() override;

private:
    std::vector<int> seeds;
};

}  // namespace game
