#pragma once

#include "game/catalogue/reward_type.h"

#include <string>

namespace game {

class Reward;

// How each kind of reward looks and reads.
class RewardDisplay {
public:
    // The name of its sprite.
    static std::string GetIcon(const Reward& reward);
    static std::string GetName(const Reward& reward);
    // The kind of thing that it is, in a word.
    static std::string GetTag(const Reward& reward);
    static std::string GetExplain(const Reward& reward);

    // What Chart_Reward says of a type.
    static std::string GetRewardIcon(RewardType type);
    static std::string GetRewardName(RewardType type);
    static std::string GetRewardExplain(RewardType type);
};

}  // namespace game
