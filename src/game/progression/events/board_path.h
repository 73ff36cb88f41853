#pragma once

#include <vector>

#include "game/catalogue/unit_type.h"

namespace game {

// What the dice board's cells are, and the way its token walks. The board is 7 cells wide: one cell right
// is +1, one cell down is +7.
enum class BoardCellType { Reward, Start, GoTo_Bottom, GoTo_Right };

struct BoardStep {
    BoardCellType type = BoardCellType::Reward;
    Dir dir = Dir::Right;
};

inline constexpr int kBoardWidth = 7;

// The cells that one die of `dice` pips enters, in order, from `start`. A junction opens its shortcut only
// to a roll that began on a junction of the same kind (`previous`); passed over, it follows its arrow.
std::vector<int> BoardPath(const std::vector<BoardStep>& cells, int start, int previous, int dice);

}  // namespace game
