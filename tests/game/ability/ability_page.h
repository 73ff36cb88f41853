#pragma once

#include "game/foundation/lan.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"
#include "game/player/relics_data.h"

namespace game {

// A player for whom the ability page is open, with the gold and diamonds that a test gives.
class AbilityPage : public BackInTheLobby {
protected:
    void SetUp() override {
        BackInTheLobby::SetUp();
        Change([] { QuestData::info().p = 5; });
    }

    // Changes the stored record, as a transaction would.
    void Change(std::function<void()> change) {
        ASSERT_TRUE(
            Await<CallBack_Change>([&](auto done) { server().StorageChange(change, &owner, done); }).success);
    }
    void SetHeld(RewardType type, std::int64_t count) {
        Change([=] {
            CostData& cost = CostData::info();
            cost.AddReward(Reward::GetReward(type, count - cost.GetReward(type)));
        });
    }
    // Adds relics, newest last, and returns their ids.
    std::vector<std::int64_t> AddRelics(
        const std::vector<std::tuple<RelicsType, RuneType, RelicsGrade, int /*piece*/>>& relics) {
        std::vector<std::int64_t> ids;
        Change([&] {
            for (const auto& [type, rune, grade, piece] : relics) {
                ids.push_back(
                    RelicsData::info().AddRelics(RelicsData::Relics().Init(type, rune, grade, piece)).id);
            }
        });
        return ids;
    }

    void OpenGrid() { Play(fmt::format("scene {}; wait 1; tap btnAbility; wait 0.5", SceneManager::kLobby)); }
    void OpenRelics() {
        Play(fmt::format("scene {}; wait 1; tap btnAbility; tap tabRelics; wait 0.5", SceneManager::kLobby));
    }
    // A node of the grid, and one of its parts.
    static std::string Node(int id, std::string_view part = {}) {
        return part.empty() ? fmt::format("Ability ({})", id) : fmt::format("Ability ({})/{}", id, part);
    }
    void TapNode(int id) { Play(fmt::format("tap \"{}\"; wait 0.3", Node(id))); }
    std::string Toast() const {
        return IsVisible("ToastManager/bubble") ? TextOf("ToastManager/bubble") : "";
    }
};

}  // namespace game
