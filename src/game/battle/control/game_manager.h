#pragma once

#include "engine/scene/component.h"
#include "game/catalogue/battle_types.h"
#include "game/player/relics_data.h"
#include "game/player/reward.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

class GameResult;
class MapObj;
struct GameStateDetail;
struct OutGameData;
enum class AdType;

// The battle's way in and out. It holds what the lobby handed over, follows the battle's state, collects what
// the battle yields, and builds the result at the end.
class GameManager : public Component {
public:
    static constexpr const char* SceneName = "10.MainGame";

    // True while the match runs: from the Start state to the End state.
    static inline bool _gameStart = false;
    // The device's options, for quick reading.
    static inline bool _dmgFont = false;
    static inline bool _vibe = false;
    static inline bool _low_performance = false;
    static inline bool _hide_monHp = false;

    static GameManager* instance();

    // What the lobby handed over; the default loadout when it handed over nothing.
    static const OutGameData& _outGameData();
    // For the next battle scene that is created.
    static void SetOutGameData(OutGameData data);
    static game::MapType MapType();
    static int MapID();
    static int Stage();
    static bool IsGoldNugget();

    // Loot is the player's from the moment it drops.
    static void AddDrop(ItemType itemType, ItemGrade itemGrade);
    static void AddDrop(UnitType petType, PetGrade petGrade);
    static void AddDrop(const RelicsData::Relics& relics);
    static void AddReward(RewardType rewardType, int64_t count = 1);
    // What has been picked up so far, one entry for each type.
    static const std::vector<Reward>& GetInGameRewards();

    // Applies the bonuses and counts the game: call it once, when the battle is over.
    static GameResult GetResult(EndResult endResult);
    // A rewarded video offered in this battle, watched or granted without one.
    static void CountAd(AdType adId);
    static void Vibrate();

    void OnCreate() override;
    void OnBegin() override;
    void OnRemove() override;

private:
    void GameStateChanged(GameState state, GameStateDetail detail);
    void End(EndResult endResult);
    void EatMapObj(MapObj& object);
    std::vector<Reward> CollectRewards(int wave);

    GameState _gameState = GameState::Start;
    bool ended = false;
    std::vector<std::pair<ItemType, ItemGrade>> l_getItems;
    std::vector<std::pair<UnitType, PetGrade>> l_getPets;
    std::vector<RelicsData::Relics> l_relics;
    std::vector<Reward> listRewards;
    int _ads = 0;
};

}  // namespace game
