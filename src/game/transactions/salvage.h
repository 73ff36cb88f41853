#pragma once

#include "game/transactions/transaction.h"

namespace game::transaction {

// Adds up the cube pieces that things break into, and turns every hundred, with those already held, into a
// cube.
class Salvage {
public:
    struct Cube {
        RewardType whole;
        RewardType piece;
        std::int64_t pieces = 0;
    };

    Salvage(Chart grades, Cube select, Cube random) : grades_(grades), cubes_{select, random} {}

    void Add(RowId grade) {
        cubes_[0].pieces += ChartManager::GetDataInt(grades_, grade, "Piece_9");
        cubes_[1].pieces += ChartManager::GetDataInt(grades_, grade, "Piece_10");
    }

    // The cubes, then the pieces. A piece line is negative when held pieces went into a cube.
    Rewards Lines() const {
        constexpr int kPiecesPerCube = 100;
        Rewards lines;
        Rewards pieceLines;
        for (const Cube& cube : cubes_) {
            // A balance in debt is paid off first: no cube, and no piece, comes of it before it reaches 100.
            const std::int64_t held = CostData::info().GetReward(cube.piece) + cube.pieces;
            const std::int64_t made = held >= kPiecesPerCube ? held / kPiecesPerCube : 0;
            if (made > 0) {
                lines.push_back(Line(cube.whole, made));
            }
            if (const std::int64_t rest = cube.pieces - made * kPiecesPerCube; rest != 0) {
                pieceLines.push_back(Line(cube.piece, rest));
            }
        }
        Append(lines, pieceLines);
        return lines;
    }

private:
    Chart grades_;
    std::array<Cube, 2> cubes_;
};

}  // namespace game::transaction
