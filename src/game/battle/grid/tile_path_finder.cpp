#include "game/battle/grid/tile_path_finder.h"

namespace game {

TilePathFinder::TilePathFinder(int columns, int rows)
    : n(columns), m(rows), grid(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}

void TilePathFinder::Block(int x, int y) {
    grid.at(y * n + x) = true;
}

bool TilePathFinder::CanReachEnd(int x, int y) const {
    return CanReachEnd(x, y, n - 1, m - 1);
}

bool TilePathFinder::CanReachEnd(int startX, int startY, int endX, int endY) const {
    // Blocked cells count as visited from the start.
    std::vector<bool> visited = grid;
    std::vector<std::pair<int, int>> path{{startX, startY}};
    while (!path.empty()) {
        const auto [x, y] = path.back();
        path.pop_back();
        if (x < 0 || x >= n || y < 0 || y >= m || visited[y * n + x]) {
            continue;
        }
        if (x == endX && y == endY) {
            return true;
        }
        visited[y * n + x] = true;
        // Downwards is tried first, since that is where routes end.
        path.insert(path.end(), {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}});
    }
    return false;
}

}  // namespace game
