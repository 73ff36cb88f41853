/*
 * Runs the frame around one battle: it holds the data the battle was started with, collects drops
 * and rewards, mirrors the player's options and reports start and end to analytics. SetOutGameData
 * comes before the battle's scene; OnCreate then reads the map from that data, and OnBegin offers
 * the first buffs after a short delay. GameStateChanged leads to End once, and OnRemove moves on
 * to the data for the next battle. The drop and reward functions need a live component, while the
 * map getters work without one.
 */
#include "game/battle/control/game_manager.h"

#include "engine/platform/device.h"
#include "engine/scene/timers.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/drops.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/shop_helper.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/text_format.h"
#include "game/heroes/hero_manager.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"

namespace game {

REGISTER_COMPONENT(GameManager);

namespace {

constexpr float kStartBuffDelay = 0.5f;

Handle<GameManager> current;
// Lies outside the component because it is filled before the battle's GameManager exists.
std::optional<OutGameData> handedOver;
// Handed over while the battle before is still on the screen.
std::optional<OutGameData> forNextBattle;

const ChartRow& MapRow() {
    return ChartManager::GetRow(Chart::Chart_MapManager, GameManager::MapID());
}

// Keeps the copies that OnBegin took from the saved options up to date during the battle. Low
// performance must also be passed on to Global to take effect.
void OptionChanged(OptionType option, OptionValue value) {
    switch (option) {
    case OptionType::DmgFont:
        GameManager::_dmgFont = value.on;
        break;
    case OptionType::Vibe:
        GameManager::_vibe = value.on;
        break;
    case OptionType::HideMonHp:
        GameManager::_hide_monHp = value.on;
        break;
    case OptionType::LowPerformance:
        GameManager::_low_performance = value.on;
        Global::SetPerformance(value.on);
        break;
    default:
        break;
    }
}

// A map with a StartBuff of 0 or less offers nothing. With the stat SkipBuff the same number of
// buffs is given at random, without asking the player.
void OfferStartBuffs() {
    const int count = MapRow().Int("StartBuff");
    if (count <= 0) {
        return;
    }
    if (StatManager::IsStat(StatType::SkipBuff)) {
        HeroManager::GetRandBuff(count);
    } else {
        EventManager::Invoke_Event<UEventType::OfferBuffs>(BuffChoice{.picks = count});
    }
}

// Map 2, stage 15, seventh play and first of this stage gives
// "StageID_2:Stage_15:PlayCount_7:StagePlayCount_1". ReportEnd appends the result to this name.
std::string AnalyticsName(const OutGameData& data) {
    return Format("StageID_{0}:Stage_{1}:PlayCount_{2}:StagePlayCount_{3}", data.mapID, data.stage,
                  data._playCnt, data._stagePlayCnt);
}

services::EventValues AnalyticsValues(const OutGameData& data) {
    return {{"MapID", data.mapID},
            {"Stage", data.stage},
            {"PlayCount", data._playCnt},
            {"StagePlayCount", data._stagePlayCnt}};
}

void ReportProgress(ProgressionStatus status, const std::string& step, int score) {
    AnalyticsManager::ProgressionEvent(status, Format("Map_{0}", GameManager::MapID()),
                                       Format("Stage_{0}", GameManager::Stage()), step, score);
}

void ReportStart() {
    const OutGameData& data = GameManager::_outGameData();
    AnalyticsManager::SendDesignEvent(AnalyticsName(data), 0);
    ReportProgress(ProgressionStatus::Start, "PlayStart", 0);
    AnalyticsManager::SendDesignEvent("PlayStart", AnalyticsValues(data));
}

void ReportEnd(bool won) {
    const OutGameData& data = GameManager::_outGameData();
    // startTime must come from the same real clock: a start at 10.5 and an end at 130.5 give 120
    // seconds.
    const float seconds = static_cast<float>(Time::Now(Clock::Real)) - data.startTime;
    const std::string result = won ? "Win" : "Lose";
    AnalyticsManager::SendDesignEvent(AnalyticsName(data) + ":Result_" + result, seconds);
    ReportProgress(won ? ProgressionStatus::Complete : ProgressionStatus::Fail, "PlayEnd",
                   MainUiHelper::ToMilliseconds(seconds));
    services::EventValues values = AnalyticsValues(data);
    values.insert(values.end(), {{"Result", result}, {"Time", seconds}});
    AnalyticsManager::SendDesignEvent("PlayEnd", values);
}

// Each blow is 1.1 to 1.3 times the monster's full HP, so one with 200 HP takes 220 to 260, more
// than it can have left if nothing reduces the blow. No attacker is named.
void StrikeDownAllMonsters() {
    const MonsterManager::Monsters monsters = MonsterManager::GetMonsters();
    for (auto monster = monsters.rbegin(); monster != monsters.rend(); ++monster) {
        (*monster)->GetDamage({nullptr, (*monster)->GetFullHp() * Random::Shared().Range(1.1f, 1.3f)});
    }
}

}  // namespace

GameManager* GameManager::instance() {
    return current;
}

// If nothing was handed over, defaults are made on the first call and kept, so that later calls in
// the battle see the same data.
const OutGameData& GameManager::_outGameData() {
    if (!handedOver) {
        OutGameData defaults;
        defaults.Init();
        handedOver = std::move(defaults);
    }
    return *handedOver;
}

// During a battle the new data is put aside, since the running one still reads its map, stage and
// start time for its end report.
void GameManager::SetOutGameData(OutGameData data) {
    (current ? forNextBattle : handedOver) = std::move(data);
}

MapType GameManager::MapType() {
    return _outGameData().mapType;
}

int GameManager::MapID() {
    return _outGameData().mapID;
}

int GameManager::Stage() {
    return _outGameData().stage;
}

bool GameManager::IsGoldNugget() {
    return _outGameData()._ev_goldNugget;
}

void GameManager::AddDrop(ItemType itemType, ItemGrade itemGrade) {
    current->l_getItems.emplace_back(itemType, itemGrade);
}

void GameManager::AddDrop(UnitType petType, PetGrade petGrade) {
    current->l_getPets.emplace_back(petType, petGrade);
}

void GameManager::AddDrop(const RelicsData::Relics& relics) {
    current->l_relics.push_back(relics);
}

// One entry for each type: 50 Gold followed by 30 Gold leaves a single entry of 80.
void GameManager::AddReward(RewardType rewardType, int64_t count) {
    std::vector<Reward>& rewards = current->listRewards;
    const auto entry = std::ranges::find(rewards, rewardType, &Reward::rewardType);
    if (entry == rewards.end()) {
        rewards.push_back(Reward::GetReward(rewardType, count));
    } else {
        entry->count += count;
    }
}

const std::vector<Reward>& GameManager::GetInGameRewards() {
    return current->listRewards;
}

void GameManager::CountAd(AdType adId) {
    ++current->_ads;
    AnalyticsManager::AdEvents(ShopHelper::GetPlacement(adId));
}

void GameManager::Vibrate() {
    if (_vibe) {
        Device::Vibrate();
    }
}

void GameManager::OnCreate() {
    current = this;
    // Stays false until the state Start arrives, and End sets it back.
    _gameStart = false;
    Global::Initialize();
    SceneManager::SetSceneType(SceneType::InGame);
    EventManager::Add_Event<UEventType::GameStateChanged>(this, &GameManager::GameStateChanged);
    EventManager::Add_Event<UEventType::EatMapObj>(this, &GameManager::EatMapObj);
    EventManager::Add_Event<UEventType::OptionChanged>(this, std::function(&OptionChanged));
    Sound_Manager::Play_BGM(MapRow().Text("BGM"));
    ReportStart();
}

void GameManager::OnBegin() {
    const UserOption& option = LocalSaving::GetOption();
    _vibe = option.vibe;
    _dmgFont = option.dmgTxt;
    _low_performance = option.low;
    _hide_monHp = option.hideMonHp;
    // The battle can be over before the delay has passed, in which case no buffs are offered.
    Timer::After(this, kStartBuffDelay, [this] {
        if (!ended) {
            OfferStartBuffs();
        }
    });
}

void GameManager::OnRemove() {
    current = nullptr;
    _gameStart = false;
    // Takes over the data put aside, or becomes empty if there is none. The exchange also empties
    // forNextBattle; a plain move would leave that optional filled and hand the same data on
    // again.
    handedOver = std::exchange(forNextBattle, std::nullopt);
}

void GameManager::GameStateChanged(GameState state, GameStateDetail detail) {
    // A battle ends once: every further monster at the nexus or over the limit says so again.
    if (ended) {
        return;
    }
    _gameState = state;
    if (state == GameState::Start) {
        _gameStart = true;
    } else if (state == GameState::End) {
        // A tutorial battle counts as won whatever result the event carries.
        End(_outGameData().IsTuto() ? EndResult::Win : detail.result);
    }
}

void GameManager::End(EndResult endResult) {
    // Set before anything is announced, so that a state change raised by a listener or by the
    // monsters struck down below is ignored by GameStateChanged.
    ended = true;
    _gameStart = false;
    EventManager::Invoke_Event<UEventType::BattleOver>(endResult);
    ReportEnd(endResult == EndResult::Win);
    if (MapType() == MapType::Multi_1) {
        StrikeDownAllMonsters();
    }
}

// A nugget adds the default count of AddReward, while gold takes its amount from the MapObj_Drop
// on the same node, which must therefore be there. Other objects bring no reward here.
void GameManager::EatMapObj(MapObj& object) {
    if (object.mapObjType() == MapObjType::GoldNugget) {
        AddReward(RewardType::GoldNugget);
    } else if (object.mapObjType() == MapObjType::Gold) {
        AddReward(RewardType::Gold, object.node()->Get<MapObj_Drop>()->GetEtc());
    }
}

}  // namespace game
