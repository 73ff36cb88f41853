/*
 * Runs two reward dungeons, one for experience and one for gold. Both place their obstructions
 * first and hand those points on as taken, so that the stones go elsewhere. From then on the
 * experience dungeon only reacts, adding up the tokens that are destroyed. The gold dungeon keeps
 * a timer that lights dark stones, and tracks its stones and the taken points for stones that a
 * card adds later. Buff values are read at the moment of use, so a card works from then on.
 */
#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/maps/map.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/objects/ob_gold_stone.h"
#include "game/battle/stats/buff_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/towers/tower_manager.h"
#include "game/towers/tower_preview.h"

namespace game {
namespace {

// The buff cards that only these dungeons offer.
constexpr auto kQuickerMining = static_cast<BuffType>(50101);
constexpr auto kOneMoreStone = static_cast<BuffType>(50102);
constexpr auto kMoreLitStones = static_cast<BuffType>(50103);
constexpr auto kRicherStones = static_cast<BuffType>(50104);
constexpr auto kSoonerLit = static_cast<BuffType>(50105);
constexpr auto kRicherTokens = static_cast<BuffType>(50202);

constexpr Map::Area kObstructionArea{-10, 10, 6, -2};
constexpr Map::Area kStoneArea{-10, 10, 6, -8};

// Turns a buff's percentage into a fraction: a value of 25 gives 0.25. Not for kMoreLitStones,
// whose value is a plain number of stones.
float Share(BuffType buff) {
    return BuffManager::GetBuffValue(buff) / 100;
}

// A dungeon that is played stage after stage, for a reward that grows with the stage.
class Map_Infinite_Stage : public Map {};

// Two stones release tokens, each of which is worth account experience.
class Map_Exp_1 : public Map_Infinite_Stage {
public:
    void OnCreate() override {
        Map::OnCreate();
        CreateTiles("Width_Tiles");
        EventManager::Add_Event<UEventType::DestroyMon>(this, &Map_Exp_1::DestroyMon);
    }

    void OnBegin() override {
        const std::vector<IntPair> taken = Create_Obstruction(10, kObstructionArea, GetRandSeed());
        for (const IntPair point : Get_RandPosition(2, kStoneArea, GetRandSeed(), taken)) {
            TowerManager::BuildTower(UnitType::Ob_ExpMonStone, PointOf(point), 0);
        }
        BuffManager::AddCondition({BuffType::Exp_Stone, kRicherTokens});
    }

    // The record is twice the experience and stops at 1000000, which 500000 experience reaches.
    // The reward itself is not capped here.
    int64_t GetRecord(EndResult endResult) const override { return std::min<int64_t>(2 * _exp, 1000000); }

private:
    void DestroyMon(Monster& monster) {
        if (monster.unitType == UnitType::ExpToken) {
            // A token is worth 8 at stage 0 and 40 at stage 4; a buff of 50 makes the latter 60.
            // The cast drops any fraction, token by token.
            _exp += static_cast<int64_t>((1 + Share(kRicherTokens)) * static_cast<float>(8 * _stage + 8));
            // The list is replaced with the running total, not appended to, so it holds a single
            // entry however many tokens fall.
            l_mapRewards = {Reward::GetReward(RewardType::Exp, _exp)};
        }
    }

    int64_t _exp = 0;
};

// The gold mine: stones light up one after another, and burst into coins under a hero who stands on them.
class Map_Gold_1 : public Map_Infinite_Stage {
public:
    void Load(const Element& element) override {
        Map::Load(element);
        ACTIVATION_TIME = element.Float("miningSeconds", ACTIVATION_TIME);
    }

    void OnCreate() override {
        Map::OnCreate();
        CreateTiles("Width_Tiles");
        EventManager::Add_Event<UEventType::BuffChanged>(this, &Map_Gold_1::BuffChanged);
    }

    void OnBegin() override {
        listPositions = Create_Obstruction(12, kObstructionArea, GetRandSeed());
        for (const IntPair point : Get_RandPosition(4, kStoneArea, GetRandSeed(), listPositions)) {
            AddStone(point);
        }
        // This also starts the timer, which would otherwise still be 0 and light another stone on
        // the next tick.
        ActivateStone(2);
        BuffManager::AddCondition({kQuickerMining, kOneMoreStone, kMoreLitStones, kRicherStones, kSoonerLit});
    }

    void Tick() override {
        objTimer -= Time::Delta();
        if (objTimer <= 0) {
            ActivateStone(1);
        }
    }

    int64_t GetRecord(EndResult endResult) const override {
        const std::vector<Reward>& rewards = GameManager::GetInGameRewards();
        const auto gold = std::ranges::find(rewards, RewardType::Gold, &Reward::rewardType);
        return gold == rewards.end() ? 0 : 2 * gold->count;
    }

private:
    static constexpr int kLitStones = 2;
    static constexpr float kSecondsBetweenStones = 15;

    // With 15 seconds and a buff of 20, a stone takes 12 seconds.
    float GetActivateTimer() const { return ACTIVATION_TIME * (1 - Share(kQuickerMining)); }

    void AddStone(IntPair point) {
        MapObj* stone = MapObjManager::CreateMapObj(MapObjType::Ob_GoldStone, PointOf(point));
        listStones.push_back(stone->node()->Get<Ob_GoldStone>());
        // Recorded so that a stone added later does not land on this one.
        listPositions.push_back(point);
        // A tower on top would keep the hero off it.
        for (TileWalk* tile : TileManager::GetBlockTiles(PointOf(point))) {
            tile->CannotBuild = true;
        }
    }

    // Lights up to `cnt` random dark stones, as far as the limit on lit ones allows. The timer
    // restarts even when there is no room, so the next try comes a full interval later.
    void ActivateStone(int cnt) {
        objTimer = kSecondsBetweenStones * (1 - Share(kSoonerLit));
        // A copy, because the lit stones are erased from it while listStones must keep them all.
        // The number erased is the number lit.
        std::vector<Handle<Ob_GoldStone>> dark = listStones;
        const auto lit = static_cast<int>(std::erase_if(dark, [](const Handle<Ob_GoldStone>& stone) {
            return stone->GetState() == Ob_GoldStone::State::Active;
        }));
        // With a buff of 1 and two stones lit, there is room for one more. The clamp below turns a
        // negative room into 0.
        const int room = kLitStones + static_cast<int>(BuffManager::GetBuffValue(kMoreLitStones)) - lit;
        // 16 gold at stage 0 and 80 at stage 4; a buff of 25 raises the latter to 100.
        const int gold = RoundToInt((1 + Share(kRicherStones)) * static_cast<float>(16 * _stage + 16));
        for (const int index :
             MainUiHelper::PickRand(static_cast<int>(dark.size()), std::clamp(room, 0, cnt))) {
            // The gold is settled here, so a richer-stones card drawn later leaves stones that are
            // already lit as they were. The time can still change, through BuffChanged.
            dark[index]->SetStone(gold, GetActivateTimer());
            dark[index]->SetState(Ob_GoldStone::State::Active);
        }
    }

    // Only these two cards need action at once. The values of the other three gold mine cards are
    // read by ActivateStone when it next runs.
    void BuffChanged(const Buff& buff) {
        if (buff.buffType == kQuickerMining) {
            for (const Handle<Ob_GoldStone>& stone : listStones) {
                stone->UpdateTimer(GetActivateTimer());
            }
        } else if (buff.buffType == kOneMoreStone) {
            AddGoldObj();
        }
    }

    // Adds one stone in the middle of play. Towers may stand on the field by now, so the points
    // they cover are marked as taken before a place is drawn.
    void AddGoldObj() {
        for (const Tower* tower : TowerManager::GetExistTowers()) {
            for (const IntPair point : tower->GetTowerPreview()->GetOverlapPositions()) {
                listPositions.push_back(point);
            }
        }
        // Every point is tried, so the card is only wasted when none fits.
        const std::vector<IntPair> fitting =
            Get_RandPosition(std::numeric_limits<int>::max(), {-10, 10, 8, -8}, GetRandSeed(), listPositions);
        // The new stone is not lit here; it joins the dark ones that ActivateStone picks from.
        if (!fitting.empty()) {
            AddStone(fitting.front());
        }
    }

    std::vector<Handle<Ob_GoldStone>> listStones;
    std::vector<IntPair> listPositions;  // the lattice points that are taken
    float objTimer = 0;                  // until the next stone may light up
    float ACTIVATION_TIME = 15;          // how long the hero must stand on a stone
};

}  // namespace

REGISTER_COMPONENT(Map_Infinite_Stage);
REGISTER_COMPONENT(Map_Exp_1);
REGISTER_COMPONENT(Map_Gold_1);

}  // namespace game
