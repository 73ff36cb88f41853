#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/foundation/prelude.h"

namespace game {

// Build flags, store links and the layouts that several rules share.
class Constant {
public:
    static constexpr bool IsEditor = false;
    static constexpr bool IsGoogle = true;
    static constexpr bool IsApple = false;
    // A development build, with the developer tools; the build sets it (cmake/devtools.cmake).
    static const bool IsQA;

    // The install link that invitations carry, and the game's page in each store.
    static std::string STORE_URL();
    static std::string PATH_GOOGLE();
    static std::string PATH_IOS();

    // The offsets of a block around a tile, row by row from the top left.
    static const std::vector<Vec2> _3x3;
    static const std::vector<Vec2> _5x5;

    // Unit directions, anticlockwise from the right in steps of 45 degrees.
    static constexpr float kDiagonal = 0.70710677f;
    static constexpr std::array<Vec2, 8> DIR_8{{{1, 0},
                                                {kDiagonal, kDiagonal},
                                                {0, 1},
                                                {-kDiagonal, kDiagonal},
                                                {-1, 0},
                                                {-kDiagonal, -kDiagonal},
                                                {0, -1},
                                                {kDiagonal, -kDiagonal}}};

    // `count` offsets in a centred row, one unit apart.
    static std::vector<Vec2> horizontalPos(int count);
    // Where up to ten drops land around the monster that left them.
    static const std::vector<Vec2>& dropPos(int count);
};

}  // namespace game
