#pragma once

#include "driver/targets.h"
#include "engine/ui/scroll_view.h"
#include "support/game_test.h"

namespace game {

// Scrolls a developer menu from its top, by the wheel, until a finger can reach the target.
inline void ScrollMenuTo(GameTest& test, driver::Driver& driver, std::string_view menu,
                         std::string_view target) {
    const std::string sections = fmt::format("{}/sections", menu);
    driver.Find(sections)->Get<ScrollView>()->ScrollTo(0);
    driver.Step();
    const auto reachable = [&] {
        return std::ranges::any_of(driver::FindVisible(target), [](const engine::Node* node) {
            return driver::ReachablePoint(*node).has_value();
        });
    };
    for (int notches = 0; notches < 80 && !reachable(); ++notches) {
        driver.Run(fmt::format("wheel {} 1", sections));
    }
}

}  // namespace game
