/*
 * Checks a reward's count, icon and three texts with EXPECT macros, which don't stop at the first
 * failure, so one call can report several faults.
 */
#include "support/reward_checks.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "game/display/reward_display.h"

namespace game {

void ExpectShowable(const Reward& reward) {
    EXPECT_GT(reward.count, 0) << EnumName(reward.rewardType);
    EXPECT_TRUE(Sprite::Exists(RewardDisplay::GetIcon(reward))) << RewardDisplay::GetIcon(reward);
    for (const std::string& text :
         {RewardDisplay::GetName(reward), RewardDisplay::GetTag(reward), RewardDisplay::GetExplain(reward)}) {
        // An opening brace left anywhere counts as an unfilled placeholder: "{0} gold" fails, "5
        // gold" passes.
        EXPECT_FALSE(text.empty() || text.find('{') != text.npos)
            << EnumName(reward.rewardType) << ": " << text;
    }
}

}  // namespace game
