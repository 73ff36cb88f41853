#pragma once

#include <vector>

namespace game {

// Tells what can be reached on a grid of free and blocked cells, by steps to the four neighbours.
class TilePathFinder {
public:
    TilePathFinder(int columns, int rows);

    void Block(int x, int y);
    // Whether the far corner can be reached. A blocked start reaches nothing.
    bool CanReachEnd(int x, int y) const;
    bool CanReachEnd(int startX, int startY, int endX, int endY) const;

private:
    int n;                   // columns
    int m;                   // rows
    std::vector<bool> grid;  // blocked cells, row by row
};

}  // namespace game
