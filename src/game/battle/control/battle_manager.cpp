/*
 * Keeps the running countdowns and the scores by attacker in small vectors that are searched in
 * order, reached through static functions on the current component. Tick runs the countdowns down
 * and raises UiBuffTimerEnd for those that finish. Each ShopCardModified makes it count the hand
 * again and write the bonuses that depend on it. The static functions need OnCreate to have run.
 */
#include "game/battle/control/battle_manager.h"

#include "engine/scene/time.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/event_manager.h"

namespace game {

REGISTER_COMPONENT(BattleManager);

namespace {

Handle<BattleManager> current;

// An attacker without an entry gets one at zero, appended to keep the order of first scores. The
// reference holds until the tally next grows.
template <class T>
T& ScoreOf(BattleManager::Tally<T>& tally, UnitType attacker) {
    const auto found = std::ranges::find(tally, attacker, &std::pair<UnitType, T>::first);
    return found != tally.end() ? found->second : tally.emplace_back(attacker, T{}).second;
}

// Switches itself off: it only marks where a developer's tools belong in the scene.
class CheatManager : public Component {
public:
    void OnCreate() override { SetEnabled(false); }
};

}  // namespace

REGISTER_COMPONENT(CheatManager);

BattleManager* BattleManager::instance() {
    return current;
}

// The pointer leads into the vector, so it must not be kept across a new countdown or a Tick.
BattleManager::Timer* BattleManager::FindTimer(InTimer id) {
    const auto found = std::ranges::find(current->_dictTimer, id, &Timer::id);
    return found == current->_dictTimer.end() ? nullptr : &*found;
}

// Adding 10 seconds to a countdown with 4 left sets it to 14. As this goes through SetTimer, the
// extension is counted there.
void BattleManager::AddTimer(InTimer id, float seconds) {
    const Timer* running = FindTimer(id);
    SetTimer(id, running ? running->time + seconds : seconds);
}

void BattleManager::SetTimer(InTimer id, float seconds) {
    if (Timer* running = FindTimer(id)) {
        running->time = seconds;
        ++running->count;
    } else {
        current->_dictTimer.push_back({id, seconds});
    }
}

bool BattleManager::IsTimerExist(InTimer id) {
    return FindTimer(id) != nullptr;
}

int BattleManager::GetTimerCount(InTimer id) {
    const Timer* running = FindTimer(id);
    return running ? running->count : 0;
}

void BattleManager::AddDmg(UnitType attacker, float damage) {
    ScoreOf(current->_dictDmg, attacker) += damage;
}

void BattleManager::AddKill(UnitType attacker) {
    ++ScoreOf(current->_dictKill, attacker);
}

const BattleManager::Tally<float>& BattleManager::GetDPS() {
    return current->_dictDmg;
}

const BattleManager::Tally<int>& BattleManager::GetKill() {
    return current->_dictKill;
}

// Searches without ScoreOf, so that asking about an attacker who has no kills adds no entry.
int BattleManager::GetKillCnt(UnitType attacker) {
    const auto found = std::ranges::find(GetKill(), attacker, &std::pair<UnitType, int>::first);
    return found == GetKill().end() ? 0 : found->second;
}

void BattleManager::OnCreate() {
    current = this;
    EventManager::Add_Event<UEventType::ShopCardModified>(this, &BattleManager::ShopCardModified);
}

void BattleManager::Tick() {
    std::vector<InTimer> _keysToRemove;
    for (Timer& timer : _dictTimer) {
        timer.time -= Time::Delta();
        if (timer.time <= 0) {
            _keysToRemove.push_back(timer.id);
        }
    }
    // Each countdown is erased before its end is announced, so a listener no longer finds it and
    // can start it afresh. Ids are gathered instead of pointers because erasing moves the
    // elements.
    for (const InTimer id : _keysToRemove) {
        std::erase_if(_dictTimer, [id](const Timer& timer) { return timer.id == id; });
        EventManager::Invoke_Event<UEventType::UiBuffTimerEnd>(id);
    }
}

void BattleManager::ShopCardModified() {
    const auto breakers = static_cast<float>(InGameShop::GetCardCount(ShopGoodsType::Break));
    const StatType source = StatType::TowerBreakerAllAttUp;
    // Worked out from the full count each time, not added up: 3 Break cards at a stat of 5 give
    // 15, and losing the last one writes 0.
    StatManager::SetStat(StatType::All_AttPerUp_InGame,
                         {ToInt(source), StatManager::GetStat(source) * breakers});
    Tower17BuffOrCountChanged();
}

// Without the buff nothing is written and no event is raised. With it, a value of 4 and two
// Tower_17 cards give 8.
void BattleManager::Tower17BuffOrCountChanged() {
    const Buff* buff = BuffManager::GetBuff(BuffType::Tower_17_PossessDmgUp);
    if (!buff) {
        return;
    }
    int cards = 0;
    for (const InGameShop::Card& card : InGameShop::GetList()) {
        if (card->type == ShopGoodsType::Tower && card->etc == ToInt(UnitType::Tower_17)) {
            cards += card->count;
        }
    }
    StatManager::SetStat(StatType::Tower_AttPerUp,
                         {ToInt(buff->buffType), buff->GetValue() * static_cast<float>(cards)});
    EventManager::Invoke_Event<UEventType::TowerStatChanged>();
}

}  // namespace game
