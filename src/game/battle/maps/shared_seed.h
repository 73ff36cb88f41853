#pragma once

#include <functional>

#include "game/foundation/prelude.h"

namespace game {

// Where a co-op field takes the seed of its layout from, which both players share. The co-op game names the
// source before the field begins, and takes it back when it goes.
class SharedSeed {
public:
    static void SetSource(std::function<int()> source);
    // Fails while no co-op game has named a source.
    static int Get();
};

}  // namespace game
