/*
 * Holds the battle's hand as one sorted list of shared entries, where like cards collapse into a
 * single entry with a count. The static helpers do not touch that list: they raise ModifyShopCard,
 * whose handler here adds or removes, re-sorts after an addition and then raises ShopCardModified.
 * Tick counts timed entries down and sends the expired ones through the same event, after turning
 * a ripening card into a new one. The static functions reach the hand through the handle that
 * OnCreate sets, so the component has to exist before they are called.
 */
#include "game/battle/cards/in_game_shop.h"

#include <algorithm>

#include "engine/scene/time.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/display/tower_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"
#include "game/towers/tower_manager.h"
#include "game/towers/types/tower_17.h"

namespace game {
namespace {

using Card = InGameShop::Card;

constexpr float kHero18CardSeconds = 30;

Handle<InGameShop> liveHand;

// The column Type holds sort numbers joined by a bar: "1|2" makes a kind both Tower and Nerf,
// which is how a cursed tower comes about.
InGameShop::Data ReadData(const ChartRow& row) {
    InGameShop::Data data{.Value_1 = row.Float("Value_1"),
                          .Value_2 = row.Float("Value_2"),
                          .Value_3 = row.Float("Value_3"),
                          .Etc = row.Int("Etc"),
                          .Type = {},
                          .TowerID = row.Int("TowerID")};
    for (const std::string_view sort : Split(row.Text("Type"), '|')) {
        data.Type.push_back(static_cast<ShopGoodsSort>(RequireInt(sort)));
    }
    return data;
}

// Each dealt card becomes a new shared object, so its identity and its timer are its own.
void Deal(StructShopCard card) {
    EventManager::Invoke_Event<UEventType::ModifyShopCard>(std::make_shared<StructShopCard>(card), true);
}

void StartTimer(StructShopCard& card, float seconds) {
    card.duration = seconds;
    card.leftTime = seconds;
}

// Kinds without the Tower sort stack by type alone. Tower kinds must also agree in etc and level:
// two level 2 cards of one tower share an entry, while a level 3 card gets its own. Ripening cards
// never stack, because an entry has just one timer.
bool StacksOn(const StructShopCard& card, const StructShopCard& entry) {
    if (card.type != entry.type) {
        return false;
    }
    return InGameShop::IsNotSort(card.type, ShopGoodsSort::Tower) ||
           (card.etc == entry.etc && card.lv == entry.lv && !InGameShop::IsRipening(card));
}

// Towers, ripening cards, cursed towers, actions, curses.
int GetPriority(const Card& card) {
    const bool curse = InGameShop::IsSort(card->type, ShopGoodsSort::Nerf);
    if (InGameShop::IsNotSort(card->type, ShopGoodsSort::Tower)) {
        return curse ? 4 : 3;
    }
    // Tested before the curse, so a ripening card ranks 1 whatever other sorts its kind has.
    if (InGameShop::IsRipening(*card)) {
        return 1;
    }
    return curse ? 2 : 0;
}

// A Tower_17 card turns into a higher card of a tower of the deck.
void Ripen(const StructShopCard& card) {
    const int gain = MainUiHelper::Is_Lotto(BuffManager::GetBuffValue(BuffType::Tower_17_Lv2)) ? 2 : 1;
    const std::vector<UnitType> deck = TowerManager::GetEquips();
    if (deck.empty()) {
        return;  // An auto-chess field without towers.
    }
    const UnitType type = MainUiHelper::PickOne(deck);
    // Capped at the new tower's own top level: a level 3 card with a gain of 2 becomes level 4 if
    // MaxLv is 4. If the pick is Tower_17 itself, the new card starts to ripen in turn.
    const int lv = std::min(card.lv + gain, TowerManager::GetData(type).MaxLv);
    InGameShop::AddTowerCard(type, lv);
    if (MainUiHelper::Is_Lotto(BuffManager::GetBuffValue(BuffType::Tower_17_Duplicate))) {
        InGameShop::AddTowerCard(type, lv);
    }
}

}  // namespace

REGISTER_COMPONENT(InGameShop);

InGameShop* InGameShop::instance() {
    return liveHand;
}

void InGameShop::OnCreate() {
    liveHand = this;
    // The rows are read once here, because GetData and the sort checks that every change of the
    // hand runs look them up in _dictData.
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_InShop)) {
        _dictData.emplace(static_cast<ShopGoodsType>(row.id()), ReadData(row));
    }
    EventManager::Add_Event<UEventType::ModifyShopCard>(this, &InGameShop::ModifyShopCard);
    EventManager::Add_Event<UEventType::BuffChanged>(this, &InGameShop::BuffChanged);
}

// Expired cards are gathered first and handled after the loop, since expiring changes listData and
// would upset the iteration. The gathered copies also keep the cards alive while they are being
// removed.
void InGameShop::Tick() {
    std::vector<Card> listToRemove;
    for (const Card& card : listData) {
        // Untimed cards stay at 0 and are passed over here, so they never expire.
        if (card->leftTime > 0) {
            card->leftTime -= Time::Delta();
            if (card->leftTime <= 0) {
                listToRemove.push_back(card);
            }
        }
    }
    for (const Card& card : listToRemove) {
        Expire(card);
    }
}

// The replacement is dealt before the old card's removal is raised. For a stack this takes away
// one card, not the whole entry.
void InGameShop::Expire(const Card& card) {
    if (InGameShop::IsRipening(*card)) {
        Ripen(*card);
    }
    EventManager::Invoke_Event<UEventType::ModifyShopCard>(card, false);
}

void InGameShop::AddShopCard(ShopGoodsType type) {
    // The swap to TowerRecall is made here alone; a Break dealt directly, as in BuffChanged, stays
    // a Break.
    if (type == ShopGoodsType::Break && MainUiHelper::Is_Lotto(StatManager::GetStat(StatType::Item_7421))) {
        type = ShopGoodsType::TowerRecall;
    }
    Deal({.type = type});
}

void InGameShop::AddTowerCard(UnitType unitType, int lv) {
    Deal({.type = ShopGoodsType::Tower, .etc = static_cast<int>(unitType), .lv = lv});
}

void InGameShop::RemoveCurseCard() {
    std::vector<Card> curses = GetShopCards(ShopGoodsSort::Nerf);
    // The kinds Nerf_24 to Nerf_27 cannot be got rid of this way. The pick is among entries, so a
    // stack is one candidate and loses one card.
    std::erase_if(curses, [](const Card& card) {
        return card->type >= ShopGoodsType::Nerf_24 && card->type <= ShopGoodsType::Nerf_27;
    });
    if (!curses.empty()) {
        EventManager::Invoke_Event<UEventType::ModifyShopCard>(MainUiHelper::PickOne(curses), false);
    }
}

const std::vector<Card>& InGameShop::GetList() {
    return liveHand->listData;
}

std::vector<Card> InGameShop::GetShopCards(ShopGoodsSort sort) {
    // Copies the pointers, not the cards: the returned list can be filtered freely, but its
    // entries are still those of the hand.
    std::vector<Card> cards = GetList();
    std::erase_if(cards, [sort](const Card& card) { return IsNotSort(card->type, sort); });
    return cards;
}

int InGameShop::GetCardCount() {
    return static_cast<int>(GetList().size());
}

int InGameShop::GetCardCount(ShopGoodsSort sort) {
    return static_cast<int>(GetShopCards(sort).size());
}

// Sums the stacks: an entry of three Break cards adds 3 here but 1 to the counts of entries above.
int InGameShop::GetCardCount(ShopGoodsType type) {
    int count = 0;
    for (const Card& card : GetList()) {
        count += card->type == type ? card->count : 0;
    }
    return count;
}

const InGameShop::Data& InGameShop::GetData(ShopGoodsType type) {
    const auto found = liveHand->_dictData.find(type);
    if (found == liveHand->_dictData.end()) {
        Fail("Chart_InShop has no row {}", static_cast<int>(type));
    }
    return found->second;
}

bool InGameShop::IsSort(ShopGoodsType type, ShopGoodsSort sort) {
    return std::ranges::count(GetData(type).Type, sort) > 0;
}

// The card should be held by a pointer outside listData. A reference into the list could come to
// name another entry once an erase moves the elements.
void InGameShop::ModifyShopCard(const Card& card, bool add) {
    if (!card) {
        return;
    }
    const bool curse = IsSort(card->type, ShopGoodsSort::Nerf);
    if (add) {
        Add(card);
    } else {
        Remove(card);
    }
    // Also on a removal: the rest of the stack gets a new period.
    if (card->type == ShopGoodsType::Hero_18_Skill) {
        // With a stat of 5 the period is 35 seconds. When the last card has gone, this sets a
        // timer on an entry that Tick no longer visits.
        StartTimer(*card, kHero18CardSeconds + StatManager::GetStat(StatType::Hero118_11));
    }
    // Raised after the list has changed, so that listeners which count cards, such as
    // BattleManager, see the new hand.
    EventManager::Invoke_Event<UEventType::ShopCardModified>(card, add);
    if (curse) {
        EventManager::Invoke_Event<UEventType::NerfChanged>();
    }
}

void InGameShop::Add(const Card& card) {
    // The time is set before the card enters the list; with leftTime at 0 Tick would pass it over
    // and it would never ripen.
    if (InGameShop::IsRipening(*card)) {
        StartTimer(*card, Tower_17::GetDuration());
    }
    const auto like =
        std::ranges::find_if(listData, [&](const Card& entry) { return StacksOn(*card, *entry); });
    if (like != listData.end()) {
        ++(*like)->count;
    } else {
        listData.push_back(card);
    }
    // Stable, so entries of equal priority keep the order in which they came.
    std::ranges::stable_sort(listData, {}, GetPriority);
}

void InGameShop::Remove(const Card& card) {
    if (card->count == 1) {
        // Compares pointers, so another entry with the same values stays in the hand.
        std::erase(listData, card);
    } else {
        --card->count;
    }
}

void InGameShop::BuffChanged(const Buff& buff) {
    if (BuffManager::IsNewTowerBuff(buff.buffType)) {
        AddTowerCard(buff.towerType);
    }
    // Separate from the test above, so a buff that brings a new tower is still checked against
    // these types.
    if (buff.buffType == BuffType::TowerBreaker) {
        Deal({.type = ShopGoodsType::Break});
    } else if (buff.buffType == BuffType::Hero_19_Smoke_Add) {
        Deal({.type = ShopGoodsType::Hero_19_Skill});
    } else if (buff.buffType == BuffType::Hero_22_Add_Egg) {
        // The whole amount comes as one card: a value of 3 deals a card with a count of 3, and a
        // fraction is cut off.
        Deal({.type = ShopGoodsType::Hero_22_Skill, .count = static_cast<int>(buff.GetValue(0, true))});
    }
}

std::string InGameShop::GetCardSprite(const StructShopCard& card) {
    if (card.type == ShopGoodsType::Tower) {
        return TowerDisplay::GetTowerIcon(static_cast<UnitType>(card.etc));
    }
    return ChartManager::GetData(Chart::Chart_InShop, card.type, "Image");
}

// Looks at etc alone, without the type, so a card of another kind must not carry Tower_17's number
// there.
bool InGameShop::IsRipening(const StructShopCard& card) {
    return card.etc == static_cast<int>(UnitType::Tower_17);
}

// Draws without putting back. With weights 1, 1 and 2 the last candidate has two chances in four;
// once it is taken, the others are even. Fewer than three candidates are all drawn, in random
// order.
std::vector<Card> InGameShop::DrawThree(std::vector<StructShopCard> candidates) {
    std::vector<Card> drawn;
    while (drawn.size() < 3 && !candidates.empty()) {
        // Rebuilt for each draw, so that the picked index fits the candidates that are left.
        std::vector<int> weights;
        weights.reserve(candidates.size());
        for (const StructShopCard& candidate : candidates) {
            weights.push_back(candidate.per);
        }
        const auto picked = candidates.begin() + MainUiHelper::Pick_Among_Possibility(weights);
        // Copied before the erase, which ends the life of the element that picked points to.
        drawn.push_back(std::make_shared<StructShopCard>(*picked));
        candidates.erase(picked);
    }
    return drawn;
}

}  // namespace game
