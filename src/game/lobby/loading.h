#pragma once

#include "game/catalogue/player_types.h"
#include "game/foundation/date_time.h"
#include "game/foundation/popups/scene_parent.h"

namespace game {

struct OutGameData;

// The scene before every battle: it tells the battle what it must know of the player, and pays the entry.
class Loading : public SceneParent {
public:
    static constexpr const char* SceneName = "05.Loading";

    // The loadout chosen for the second guild dungeon.
    struct Guild2Data {
        UnitType hero;
        std::vector<UnitType> l_towers;
        std::vector<ItemType> l_items;
    };

    // Set before the scene is entered; both are 0 again once it is left.
    static inline int MapID = 0;
    static inline int Stage = 0;
    static inline Guild2Data guild2Data{};

    void Load(const Element& element) override;
    void OnBegin() override;
    void OnRemove() override;

private:
    void SubmitWaitingResult();
    void Prepare();
    void StartWithOwnLoadout(const OutGameData& input);
    void Start(const OutGameData& input);
    void PayEntry(DateTime now);
    void AskToRetry(std::function<void()> retry);
};

}  // namespace game
