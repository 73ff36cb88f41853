/*
 * Keeps the battle's towers in lists by type, turns a clicked card into a dragged tower or a card
 * action, and works out a tower's numbers from its chart row, the stats and the buffs. The static
 * methods work on one live component, which loads the chart, copies the deck and subscribes to
 * events in OnCreate. A tower enters its list through the InstantiateTower event that
 * Tower::ShowTower raises, and leaves it through DestroyTower. When buffs or stats change, the
 * active towers are told to update, and the GetStat methods hold the formulas.
 */
#include "game/towers/tower_manager.h"

#include "engine/scene/timers.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/card_action.h"

namespace game {

REGISTER_COMPONENT(TowerManager);

namespace {

constexpr float kStartingCardsDelay = 0.5f;
// Levels add up and do not compound: each one adds half of the level 0 attack, so level 3 gives 1
// + 0.5 * 3 = 2.5 times.
constexpr float kAttackPerLevel = 0.5f;
constexpr float kBaseCriDmg = 150;

// Set in OnCreate. Until then instance() gives null and Registry() fails.
Handle<TowerManager> live;

// Buffs of another stat count as 0, so a list without a match gives 0 and leaves the callers'
// factor 1 + sum / 100 at 1.
float SumOf(const TowerManager::Buffs& buffs, StatType stat) {
    float sum = 0;
    for (const Buff* buff : buffs) {
        sum += buff->statType == stat ? buff->GetValue() : 0;
    }
    return sum;
}

void Announce(GameState state, bool begins) {
    EventManager::Invoke_Event<UEventType::GameStateChanged>(state, begins);
}

// Its card stays in the hand.
void CancelTowerDrag() {
    for (Tower* tower : TowerManager::GetExistTowers()) {
        // Only a tower whose CancelBuild answers true is removed, and the TowerBuild state ends
        // with it. Without such a tower no event is raised.
        if (tower->CancelBuild()) {
            tower->MyDestroyed();
            Announce(GameState::TowerBuild, false);
        }
    }
}

}  // namespace

// Atk, AttackSpeed and Range are lists, but the formulas below read only their first entry with
// at(0), which throws if the list is empty.
TowerManager::Data::Data(const ChartRow& row)
    : Atk(row.IntList("Atk")),
      AttackSpeed(row.FloatList("AttackSpeed")),
      Range(row.FloatList("Range")),
      Value_1(row.Float("Value_1")),
      Value_2(row.Float("Value_2")),
      Value_3(row.Float("Value_3")),
      Value_4(row.Float("Value_4")),
      Value_5(row.Float("Value_5")),
      MaxCount(row.Int("MaxCount")),
      MaxLv(row.Int("MaxLv")),
      MonID(static_cast<UnitType>(row.Int("MonID"))),
      Buff_Att(row.Int("Buff_Att")),
      Buff_Aspd(row.Int("Buff_Aspd")),
      TileCnt(row.Int("TileCnt")) {
    // A row holds at most one skin: element 0 is the skin's number, element 1 the type whose
    // template it uses. With an empty cell the map stays empty and GetSkin falls back to its
    // default.
    if (!row.Text("Skin").empty()) {
        Skins.emplace(row.Int("Skin", 0), ParseEnum<UnitType>(row.Element("Skin", 1)));
    }
}

UnitType TowerManager::Data::GetSkin(int skinID, UnitType defaultType) const {
    const auto found = Skins.find(skinID);
    return found != Skins.end() ? found->second : defaultType;
}

TowerManager* TowerManager::instance() {
    return live;
}

TowerManager& TowerManager::Registry() {
    if (!live) {
        Fail("There are no towers outside a battle");
    }
    return *live;
}

void TowerManager::OnCreate() {
    // This comes first because SetBuiltCnt below raises an event, and a listener may call static
    // methods that need the live manager.
    live = this;
    // The row id is the tower type. Should an id repeat, emplace keeps the first row.
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Tower)) {
        _dictData.emplace(static_cast<UnitType>(row.id()), row);
    }
    SetBuiltCnt(0);
    for (const TowerData::Tower& equipped : GameManager::_outGameData().l_eTowers) {
        listEquips.push_back(equipped.t);
    }
    // The order found here matters: StartCardAction takes the first action that matches.
    for (const Node* child : node()->children()) {
        std::ranges::copy(child->AllInChildren<CardAction>(), std::back_inserter(listActions));
    }

    EventManager::Add_Event<UEventType::OnClickShopUI>(
        this, [this](ShopGoodsType, const Tower::Card& card) { OnClickCard(card); });
    EventManager::Add_Event<UEventType::InstantiateTower>(this, &TowerManager::InstantiateTower);
    EventManager::Add_Event<UEventType::DestroyTower>(this, &TowerManager::DestroyTower);
    EventManager::Add_Event<UEventType::LvUpTower>(this, &TowerManager::LvUpTower);
    EventManager::Add_Event<UEventType::BuffChanged>(this, &TowerManager::UpdateAllStats);
    EventManager::Add_Event<UEventType::TowerStatChanged>(this, &TowerManager::UpdateAllStats);
    // The count only rises. A merge does not change it, since Tower::Merge raises the target's
    // level without calling Build, and removing a tower does not lower it.
    EventManager::Add_Event<UEventType::TowerBuilt>(this, [this](Tower&, bool built) {
        if (built) {
            SetBuiltCnt(_builtCnt + 1);
        }
    });
    // Only the opening of a popup ends a drag or a card action; its closing changes nothing here.
    EventManager::Add_Event<UEventType::ShowPopup>(this, [this](PopUpState, bool shown) {
        if (shown) {
            CancelDrags();
        }
    });
}

void TowerManager::OnBegin() {
    Timer::After(this, kStartingCardsDelay, [this] { GiveStartingCards(); });
}

// These buffs are never picked: they come with a tower's level in the collection.
void TowerManager::GiveStartingCards() {
    if (BuffManager::IsTowerBuffAbleToPicked(BuffType::Tower_29_AddBreakerAndCard)) {
        InGameShop::AddShopCard(ShopGoodsType::Break);
        InGameShop::AddTowerCard(UnitType::Tower_29, 0);
    }
    if (BuffManager::IsTowerBuffAbleToPicked(BuffType::Tower_33_Passive_AddTower)) {
        // The two draws are independent, so both cards can be of the same type.
        for (int i = 0; i < 2; ++i) {
            InGameShop::AddTowerCard(MainUiHelper::PickOne(GetEquips()), 0);
        }
    }
    if (BuffManager::IsTowerBuffAbleToPicked(BuffType::Tower_35_Get_When_Start)) {
        // The buff's first value is the number of cards. The cast drops a fraction, so 2.9 would
        // give 2 cards.
        const int cards =
            static_cast<int>(BuffManager::GetData(BuffType::Tower_35_Get_When_Start).values()[0]);
        for (int i = 0; i < cards; ++i) {
            InGameShop::AddTowerCard(UnitType::Tower_35, 0);
        }
    }
}

// The chart data is filled once in OnCreate and not changed afterwards, so the returned reference
// holds as long as the manager does.
const TowerManager::Data& TowerManager::GetData(UnitType type) {
    const auto found = Registry()._dictData.find(type);
    if (found == Registry()._dictData.end()) {
        Fail("Chart_Tower has no row for {}", EnumName(type));
    }
    return found->second;
}

// An entry stays when its last tower leaves, so null means that the type never had a tower, and an
// empty list that it has none now. Adding a type at the end of a deque does not move the other
// entries, so pointers to their lists remain valid.
TowerManager::Towers* TowerManager::ListOf(UnitType type) {
    const auto found = std::ranges::find(_dictTowers, type, &std::pair<UnitType, Towers>::first);
    return found != _dictTowers.end() ? &found->second : nullptr;
}

const TowerManager::Towers* TowerManager::GetTowers(UnitType type) {
    return Registry().ListOf(type);
}

// Counts the listed towers whether active or not, while GetExistTowers takes the active ones
// alone.
int TowerManager::GetTowerCnt() {
    size_t count = 0;
    for (const auto& [type, towers] : Registry()._dictTowers) {
        count += towers.size();
    }
    return static_cast<int>(count);
}

int TowerManager::GetTowerCnt(UnitType type) {
    const Towers* towers = GetTowers(type);
    return towers ? static_cast<int>(towers->size()) : 0;
}

// Builds a new list on each call, so a caller may destroy towers while walking through it, as
// CancelTowerDrag does. The live lists would change under such a loop.
TowerManager::Towers TowerManager::GetExistTowers() {
    Towers active;
    for (const auto& [type, towers] : Registry()._dictTowers) {
        std::ranges::copy_if(towers, std::back_inserter(active), &Tower::IsActive);
    }
    return active;
}

std::vector<UnitType> TowerManager::GetExistTowerTypes() {
    std::vector<UnitType> types;
    for (const auto& [type, towers] : Registry()._dictTowers) {
        if (!towers.empty()) {
            types.push_back(type);
        }
    }
    return types;
}

Tower* TowerManager::FindTower(UnitType type, Vec2 position) {
    // The tolerance is relative, to absorb float rounding: at a coordinate of 100 a difference up
    // to about 0.0001 passes. Near 0 it shrinks with the numbers, so 0 matches only 0.
    const auto same = [](float a, float b) {
        return std::abs(a - b) <= 1e-6f * std::max(std::abs(a), std::abs(b));
    };
    for (Tower* tower : GetExistTowers()) {
        const Vec2 place = tower->GetPos();
        if (tower->unitType == type && same(place.x, position.x) && same(place.y, position.y)) {
            return tower;
        }
    }
    return nullptr;
}

int TowerManager::GetTowerMax() {
    return Registry().TOWER_MAX;
}

// Lowering the limit removes no tower. Tower::OnTryBuiltTower compares against it when a card is
// dropped, while BuildTower does not ask.
void TowerManager::SetTowerMax(int max) {
    Registry().TOWER_MAX = max;
}

int TowerManager::GetBuiltCnt() {
    return Registry()._builtCnt;
}

void TowerManager::SetBuiltCnt(int count) {
    _builtCnt = count;
    EventManager::Invoke_Event<UEventType::TowerBuiltCntChanged>(count);
}

// In auto-chess the deck is not consulted, so SetEquips and AddEquip have no effect on the answer
// there. A dragged tower counts too, so the first one taken up already replaces First_Towers as
// the source.
std::vector<UnitType> TowerManager::GetEquips() {
    if (GameManager::MapType() != MapType::AutoChess) {
        return Registry().listEquips;
    }
    return GetTowerCnt() > 0 ? GetExistTowerTypes() : TowerHelper::First_Towers();
}

void TowerManager::SetEquips(std::vector<UnitType> towers) {
    Registry().listEquips = std::move(towers);
}

void TowerManager::AddEquip(UnitType type) {
    std::vector<UnitType>& equips = Registry().listEquips;
    // A type is added once at most, so that it does not gain weight in a random draw from the
    // deck. SetEquips takes its list as it is.
    if (std::ranges::find(equips, type) == equips.end()) {
        equips.push_back(type);
    }
}

Tower* TowerManager::TakeTower(UnitType type, int lv) {
    // The skin picks only the template that is fetched. SetUnit gets the plain type, so the
    // numbers and the lists do not depend on the skin.
    Tower* tower = Get(GetSkinType(GameManager::_outGameData()._skin, type));
    tower->SetUnit({.type = type, .lv = lv});
    return tower;
}

Tower* TowerManager::BuildTower(UnitType type, Vec2 position, int lv) {
    Tower* tower = Registry().TakeTower(type, lv);
    // The order matters: ShowTower lists the tower but also parks it, so the position has to be
    // set after it. The null card keeps auto-play from placing the tower elsewhere.
    tower->ShowTower(nullptr);
    tower->SetPos(position);
    tower->Build();
    return tower;
}

bool TowerManager::IsMergingHeldBack() {
    // Without a game manager the answer is false, and the out-game data is not asked.
    return GameManager::instance() && GameManager::_outGameData().IsTuto({0, 1});
}

void TowerManager::ShowTowerUpgrade(bool show, UnitType type) {
    for (const auto& [listed, towers] : Registry()._dictTowers) {
        for (Tower* tower : towers) {
            tower->ShowUpgrade(show, type);
        }
    }
}

void TowerManager::OnClickCard(const Tower::Card& card) {
    if (InGameShop::IsSort(card->type, ShopGoodsSort::Tower)) {
        // A plain tower card carries its type in `etc`. Other cards of the tower sort get it from
        // their row of shop data.
        const int type =
            card->type == ShopGoodsType::Tower ? card->etc : InGameShop::GetData(card->type).TowerID;
        if (type > 0) {
            // The old drag has to end before the new one is announced. Otherwise its closing event
            // would follow the new opening one, and the new tower could be cancelled as well.
            CancelTowerDrag();
            Announce(GameState::TowerBuild, true);
            TakeTower(static_cast<UnitType>(type), card->lv)->ShowTower(card);
        }
    } else if (InGameShop::IsSort(card->type, ShopGoodsSort::Drag)) {
        StartCardAction(card);
    }
}

// The curses share one action.
void TowerManager::StartCardAction(const Tower::Card& card) {
    auto action =
        std::ranges::find_if(listActions, [&](const auto& a) { return a->shopGoodsType == card->type; });
    // A card type without an action of its own falls back to the first one of the Nerf sort. If
    // there is none either, the click does nothing.
    if (action == listActions.end()) {
        action =
            std::ranges::find_if(listActions, [](const auto& a) { return a->sort == ShopGoodsSort::Nerf; });
    }
    if (action != listActions.end()) {
        Announce(GameState::CardAction, true);
        (*action)->Show();
        (*action)->SetData(card);
    }
}

void TowerManager::CancelDrags() {
    CancelTowerDrag();
    for (CardAction* action : listActions) {
        // Only an open action is closed and announced, so no CardAction state is ended that was
        // not begun.
        if (action->node()->IsActiveSelf()) {
            Announce(GameState::CardAction, false);
            action->node()->SetActive(false);
        }
    }
}

void TowerManager::InstantiateTower(Tower& tower) {
    // A type gets its list with its first tower and keeps its place in the deque from then on. The
    // list is looked up again below because the first search gave null.
    if (!ListOf(tower.unitType)) {
        _dictTowers.emplace_back(tower.unitType, Towers());
    }
    ListOf(tower.unitType)->push_back(&tower);
    EventManager::Invoke_Event<UEventType::TowerCountChanged>();
}

void TowerManager::DestroyTower(Tower& tower) {
    Towers* towers = ListOf(tower.unitType);
    if (!towers) {
        Fail("A {} was removed before it was shown", EnumName(tower.unitType));
    }
    // The tower leaves the list before TowerCountChanged is raised, so listeners already see the
    // reduced count.
    std::erase(*towers, &tower);
    Return(&tower, tower.unitType);
    EventManager::Invoke_Event<UEventType::TowerCountChanged>();
}

// Each active tower of the same type updates, not just the one that rose.
void TowerManager::LvUpTower(Tower& tower) {
    for (Tower* other : GetExistTowers()) {
        if (other->unitType == tower.unitType) {
            other->UpdateBuff();
        }
    }
}

void TowerManager::UpdateAllStats() {
    for (Tower* tower : GetExistTowers()) {
        tower->UpdateBuff();
    }
}

float TowerManager::GetStat_Att(const Buffs& buffs, UnitType type, int lv) {
    using enum StatType;
    const Data& data = GetData(type);
    // TileCnt is an offset from TileCnt_0, so 2 reads the stat two places after it. The size stats
    // must therefore stay consecutive in the enum.
    const auto bySize = static_cast<StatType>(ToInt(TileCnt_0) + data.TileCnt);
    // The sources within this sum add up, while the sum itself, the level and the picked buffs
    // multiply each other. An attack of 100 at level 2 becomes 200, with 30 percent here 260, and
    // with buffs of 50 percent 390.
    const float percent = StatManager::GetStat(All_AttPerUp) + StatManager::GetStat(Tower_AttPerUp) +
                          StatManager::GetStatWithID(Tower_Distinct_AttPerUp, ToInt(type)) +
                          StatManager::GetStat(bySize);

    // The flat bonus joins the base before the factors, so level and percentages enlarge it too.
    float att = StatManager::GetStat(TowerAttUp) + static_cast<float>(data.Atk.at(0));
    att *= 1 + kAttackPerLevel * static_cast<float>(lv);
    att *= 1 + percent / 100;
    att *= 1 + SumOf(buffs, Tower_AttPerUp) / 100;
    att *= BuffManager::GetTowerStatValue(type, Tower_Double_Dmg, 0, 1);
    att *= StatManager::GetStat(Tower_Att_Multiply, 0, 1);
    return att * StatManager::GetStat(All_Att_Multiply, 0, 1);
}

float TowerManager::GetStat_Aspd(const Buffs& buffs, UnitType type) {
    // The result is the seconds between attacks, so a bonus divides. From 2 seconds, a stat of 100
    // gives 2 / 2 = 1, and buffs of 25 then give 1 / 1.25 = 0.8.
    return GetData(type).AttackSpeed.at(0) / (1 + StatManager::GetStat(StatType::Tower_AspdUp) / 100) /
           (1 + SumOf(buffs, StatType::Tower_AspdUp) / 100);
}

float TowerManager::GetStat_Range(UnitType type) {
    // The buff's range is added as a flat amount, not as a percentage, and the level plays no
    // part.
    return GetData(type).Range.at(0) + BuffManager::GetTowerStatValue(type, StatType::TowerRange);
}

float TowerManager::GetStat_Cri(UnitType type) {
    return StatManager::GetStat(StatType::Tower_CriUp) +
           BuffManager::GetTowerStatValue(type, StatType::Tower_CriUp);
}

// A tower's cards of critical damage carry the hero's stat type.
float TowerManager::GetStat_CriDmg(UnitType type) {
    return StatManager::GetStat(StatType::Tower_CriDmgUp) + kBaseCriDmg +
           BuffManager::GetTowerStatValue(type, StatType::Hero_CriDmgUp);
}

}  // namespace game
