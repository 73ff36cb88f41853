/*
 * Draws the auto-chess offer and keeps the bar's counters in step with coins, experience, towers
 * and waves. A new offer is asked for with AutoC_ReRoll, raised here at the start and from wave 2
 * on, and by the shop popup; ReRoll answers it, stores the goods and raises AutoC_ShopReRolled for
 * whoever shows them. The ticker depends on both the offer and the coins, so a change to either
 * runs CheckTicker.
 */
#include "game/battle_ui/auto_chess/in_game_shop_auto_chess.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/maps/map_auto_chess.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

// With three towers among the candidates their weights come to 192, against 10 for the rest: 2 for
// Break and 1 for each of the eight rare goods.
constexpr int kTowerWeight = 64;
constexpr float kInterestNoticeSeconds = 2;

Handle<InGameShop_AutoChess> liveBar;

}  // namespace

REGISTER_COMPONENT(InGameShop_AutoChess);

InGameShop_AutoChess* InGameShop_AutoChess::instance() {
    return liveBar;
}

void InGameShop_AutoChess::Load(const Element& element) {
    InGameShop_Parent::Load(element);
    oInterest = node()->Find("oInterest");
    tInterest = node()->Find<Label>("tInterest");
    tCoin = node()->Find<Label>("coins/amount");
    tTowerCnt = node()->Find<Label>("towers/amount");
    tShopLv = node()->Find<Label>("tShopLv");
    tShopExp = node()->Find<Label>("tShopExp");
    gaugeExp = node()->Find<Image>("gaugeExp");
    oTicker = node()->Find("oTicker");
    Expose("OnClick_Shop", &InGameShop_AutoChess::OnClick_Shop);
}

void InGameShop_AutoChess::OnCreate() {
    liveBar = this;
}

void InGameShop_AutoChess::OnShown() {
    InGameShop_Parent::OnShown();
    EventManager::Add_Event<UEventType::AutoC_CoinChanged>(this, &InGameShop_AutoChess::CoinChanged);
    EventManager::Add_Event<UEventType::AutoC_ExpChanged>(this, &InGameShop_AutoChess::ExpChanged);
    EventManager::Add_Event<UEventType::AutoC_SellTower>(this, &InGameShop_AutoChess::SellTower);
    EventManager::Add_Event<UEventType::TowerCountChanged>(this, &InGameShop_AutoChess::SetTowerUi);
    EventManager::Add_Event<UEventType::AutoC_ReRoll>(this, &InGameShop_AutoChess::ReRoll);
    EventManager::Add_Event<UEventType::WaveChanged>(this, &InGameShop_AutoChess::WaveChanged);
}

void InGameShop_AutoChess::OnBegin() {
    oInterest->SetActive(false);
    // Reaches ReRoll through the listener that OnShown adds, so OnShown must have run by now.
    EventManager::Invoke_Event<UEventType::AutoC_ReRoll>();
    // The shop opens before the first wave would fill the counters.
    const Map_AutoChess::ShopLv shop = Map_AutoChess::GetShopLv(Map_AutoChess::GetExp());
    ExpChanged(shop.level, shop.missing, shop.need);
    CoinChanged(Map_AutoChess::GetCoin());
}

void InGameShop_AutoChess::OnHidden() {
    // Mirrors OnShown: an event added there needs its removal here.
    InGameShop_Parent::OnHidden();
    EventManager::Remove_Event<UEventType::AutoC_CoinChanged>(this);
    EventManager::Remove_Event<UEventType::AutoC_ExpChanged>(this);
    EventManager::Remove_Event<UEventType::AutoC_SellTower>(this);
    EventManager::Remove_Event<UEventType::TowerCountChanged>(this);
    EventManager::Remove_Event<UEventType::AutoC_ReRoll>(this);
    EventManager::Remove_Event<UEventType::WaveChanged>(this);
}

std::optional<UnitType> InGameShop_AutoChess::TowerToSell(const Card& card) const {
    if (card->type != ShopGoodsType::Tower) {
        // The etc of other goods is not read as a tower, so they have no selling price and
        // SellTower ignores them.
        return std::nullopt;
    }
    return static_cast<UnitType>(card->etc);
}

void InGameShop_AutoChess::OnClick_Shop() {
    PopUpManager::Show(PopUpState::Popup_AutoChessShop);
}

void InGameShop_AutoChess::ReRoll() {
    using enum ShopGoodsType;
    std::vector<StructShopCard> candidates;
    for (const UnitType tower : Map_AutoChess::GetRandomTowers(3)) {
        // No type is set, so a tower relies on the default of StructShopCard. Its price is its
        // grade: a tower of grade 3 costs 3 coins.
        candidates.push_back({.etc = static_cast<int>(tower),
                              .coin = TowerHelper::GetAutoChessGrade(tower),
                              .per = kTowerWeight});
    }
    candidates.push_back({.type = Break, .per = 2});
    for (const ShopGoodsType rare : {TowerRecall, Bomb, MadnessPortion, EightTonTruck, Nerf_23, Hero_3_Skill,
                                     Hero_5_Skill, Hero_18_Skill}) {
        candidates.push_back({.type = rare, .per = 1});
    }
    // The offer is replaced before the event goes out, because the popup reads offer() while
    // handling it.
    listShopData = InGameShop::DrawThree(std::move(candidates));
    EventManager::Invoke_Event<UEventType::AutoC_ShopReRolled>();
    CheckTicker();
}

void InGameShop_AutoChess::BuyShopCard(const Card& good) {
    // The sold good stays in the list, so the others keep their places and the popup's slots still
    // match by index.
    good->count = 0;
    CheckTicker();
}

void InGameShop_AutoChess::CheckTicker() {
    oTicker->SetActive(std::ranges::any_of(listShopData, [](const Card& good) {
        // Sold goods don't count, and having exactly the price is enough.
        return good->count > 0 && good->coin <= Map_AutoChess::GetCoin();
    }));
}

void InGameShop_AutoChess::CoinChanged(int coins) {
    tCoin->SetText(Format("{0}", coins));
    CheckTicker();
}

void InGameShop_AutoChess::ExpChanged(int level, int left, int need) {
    // Levels count from 0, so level 2 is shown as 3. With a need of 10 and 4 left, the text reads
    // 6/10 and the gauge fills to 0.6; at the top level neither is computed.
    const bool maxed = level >= Map_AutoChess::MAX_LV;
    tShopLv->SetText(Format("{0}", level + 1));
    tShopExp->SetText(maxed ? "MAX" : Format("{0}/{1}", need - left, need));
    gaugeExp->SetFill(maxed ? 1 : static_cast<float>(need - left) / static_cast<float>(need));
    SetTowerUi();
}

void InGameShop_AutoChess::SetTowerUi() {
    // Runs on experience changes as well as tower changes, so that the maximum is read afresh in
    // both cases.
    tTowerCnt->SetText(Format("{0}/{1}", TowerManager::GetTowerCnt(), Map_AutoChess::GetTowerMax()));
}

void InGameShop_AutoChess::WaveChanged(int wave) {
    // Wave 1 keeps the offer that OnBegin has already drawn.
    if (wave >= 2) {
        EventManager::Invoke_Event<UEventType::AutoC_ReRoll>();
    }
    // Read before the income is paid, so the notice tells the interest as it stood before the
    // coins changed.
    tInterest->SetText(Lan::Format("Str_CoinInterest", Map_AutoChess::GetInterest()));
    Map_AutoChess::PayWaveIncome(wave);
    oInterest->SetActive(true);
    // A timer left from the previous wave would otherwise hide this notice too early.
    interestNotice.Cancel();
    interestNotice = Timer::After(this, kInterestNoticeSeconds, [this] { oInterest->SetActive(false); });
}

void InGameShop_AutoChess::SellTower(const Card& card) {
    if (const std::optional<UnitType> tower = TowerToSell(card)) {
        Map_AutoChess::AddCoin(Map_AutoChess::SellPrice(TowerHelper::GetAutoChessGrade(*tower)));
        // False takes the card out of the hand; the popup sends true to add one.
        EventManager::Invoke_Event<UEventType::ModifyShopCard>(card, false);
    }
}

}  // namespace game
