#include "support/reward_checks.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"

namespace game {

void ExpectShowable(const Reward& reward) {
    EXPECT_GT(reward.count, 0) << EnumName(reward.rewardType);
    EXPECT_TRUE(Sprite::Exists(reward.GetIcon())) << reward.GetIcon();
    for (const std::string& text : {reward.GetName(), reward.GetTag(), reward.GetExplain()}) {
        EXPECT_FALSE(text.empty() || text.find('{') != text.npos)
            << EnumName(reward.rewardType) << ": " << text;
    }
}

}  // namespace game
