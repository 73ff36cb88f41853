#pragma once

#include <string_view>
#include <vector>

#include "game/foundation/prelude.h"

namespace game {

// The chances that the odds popups print. They are worked out for reading, not for the draws, which are the
// boxes' own: a figure here may differ a little from how often a draw really falls.
namespace box_odds {

// The shares in percent of each weight in its total; none for an empty or zero total.
std::vector<float> Shares(const std::vector<float>& weights);

// A tower cell reads "w0/w1/w2Hh" or "w0/w1/w2HhHx": three tower grades, the heroes, and an extra weight that
// only counts towards the total.
struct TowerCell {
    float tower[3] = {0, 0, 0};
    float hero = 0;
    float extra = 0;

    static TowerCell Parse(std::string_view cell);
    float Total() const { return (extra + hero) + (tower[0] + tower[1] + tower[2]); }
};

// A candidate whose lowest grade is `minGrade` can come at that grade or any above it: it draws the sum of
// those weights. Those whose lowest grade has no weight are left out (-1).
std::vector<float> CandidateWeights(const std::vector<int>& minGrades, const std::vector<float>& weights);

}  // namespace box_odds
}  // namespace game
