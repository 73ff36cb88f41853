/*
 * Walks a dice roll over the board one pip at a time, by a cell's arrow or a junction's shortcut,
 * and checks each cell against the board's bounds.
 */
#include "game/progression/events/board_path.h"

#include <stdexcept>
#include <string>

namespace game {

// With 0 dice the path is empty, but `previous` must still be a valid cell.
std::vector<int> BoardPath(const std::vector<BoardStep>& cells, int start, int previous, int dice) {
    const auto at = [&cells](int cell) -> const BoardStep& {
        if (cell < 0 || cell >= static_cast<int>(cells.size())) {
            throw std::out_of_range("the board leads off itself at cell " + std::to_string(cell));
        }
        return cells[static_cast<size_t>(cell)];
    };
    const BoardCellType from = at(previous).type;
    std::vector<int> path;
    int cell = start;
    for (int pip = 0; pip < dice; ++pip) {
        const BoardCellType here = at(cell).type;
        // `from` stays the same for the whole roll. If it is GoTo_Bottom and the token stands on
        // such a junction at cell 3, the next cell is 10.
        if (from == BoardCellType::GoTo_Right && here == BoardCellType::GoTo_Right) {
            cell += 1;
        } else if (from == BoardCellType::GoTo_Bottom && here == BoardCellType::GoTo_Bottom) {
            cell += kBoardWidth;
        } else {
            switch (at(cell).dir) {
            case Dir::Left:
                cell -= 1;
                break;
            case Dir::Up:
                cell -= kBoardWidth;
                break;
            case Dir::Right:
                cell += 1;
                break;
            case Dir::Down:
                cell += kBoardWidth;
                break;
            }
        }
        // Called only for its bounds check: going up from cell 3 gives -4, which throws before it
        // is recorded.
        at(cell);
        path.push_back(cell);
    }
    return path;
}

}  // namespace game
