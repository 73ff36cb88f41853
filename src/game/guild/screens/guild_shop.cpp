/*
 * Sells a daily set of goods to guild members. The goods are not fetched as a list: UpdateUi rolls
 * them on the device from the day's seed, draws one cell per slot and starts a countdown to the
 * next day. A click travels from the cell through its stored callback to Buy, which checks the
 * price and hands the product to the API, with UpdateUi as the follow-up. The products list links
 * the two, since a cell knows its product only by index.
 */
#include "game/guild/screens/guild_shop.h"

#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/guild_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/display/reward_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/player/cost_data.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_data.h"
#include "game/player/guild_life.h"
#include "game/player/hero_data.h"
#include "game/player/house_data.h"
#include "game/player/item_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// "Item Lv 12", "Towers x3" and the like: what a slot holds, in a word and a number.
std::string CountText(const Reward& reward) {
    const auto counted = [&](const char* kind) {
        return Lan::Format("Str_Count2", Lan::Get(kind), reward.count);
    };
    switch (reward.rewardType) {
    case RewardType::Item:
        // An item is described by its level, and its count is not shown.
        return Lan::Get("Str_Item") + " " + Lan::Format("Str_Lv", reward.item().lv);
    case RewardType::Tower:
        return counted("Str_Tower");
    case RewardType::Hero:
        return counted("Str_Hero");
    case RewardType::Pet:
        return counted("Str_Pet");
    case RewardType::House:
        // Any house sort other than Structure is labelled as a consumable.
        return counted(HouseHelper::GetSort(reward.house().t) != HouseSort::Structure ? "Str_Consumable"
                                                                                      : "Str_Structure");
    case RewardType::Relics:
        return counted("Str_Relics");
    default:
        return Lan::Format("Str_Count", reward.count);
    }
}

}  // namespace

REGISTER_COMPONENT(UiGuildShopElement);

void UiGuildShopElement::Load(const Element& element) {
    Component::Load(element);
    reward = node()->Find<UiRewardElement>("reward");
    tCount = node()->Find<Label>("tCount");
    tPrice = node()->Find<Label>("price/amount");
    imgPrice = node()->Find<Image>("price/icon");
    tLock = node()->Find<Label>("tLock");
    oAd = node()->Find("oAd");
    oLock = node()->Find("oLock");
    oBought = node()->Find("oBought");
    Expose("OnClick_Buy", &UiGuildShopElement::OnClick_Buy);
}

void UiGuildShopElement::SetUi(const GuildLife::Product& product, int index, bool locked, int lockLv,
                               bool bought, BuyAction buy) {
    idx = index;
    buy_ = std::move(buy);
    const Reward shown = product.GetReward();
    reward->SetReward(shown);
    tCount->SetText(CountText(shown));
    imgPrice->SetSprite(RewardDisplay::GetRewardIcon(product.GetPriceType()));
    tPrice->SetText(Format("{0}", product.GetPrice()));
    oAd->SetActive(false);
    oBought->SetActive(bought);
    oLock->SetActive(locked);
    tLock->SetText(Lan::Format("Str_GuildLv", lockLv));
}

void UiGuildShopElement::OnClick_Buy() {
    // The overlays set by SetUi double as the state: a bought or locked slot ignores the click.
    // IsActiveSelf looks at the node's own switch, not at its parents.
    if (!oBought->IsActiveSelf() && !oLock->IsActiveSelf() && buy_) {
        buy_(idx);
    }
}

REGISTER_COMPONENT(Popup_GuildShop);

void Popup_GuildShop::Load(const Element& element) {
    UIPopUp::Load(element);
    listElements = {node()->Find<UiGuildShopElement>("slot")};
    timeFlow = node()->Find<UiTimeFlow>("timeFlow");
    tTime = node()->Find<Label>("tTime");
}

void Popup_GuildShop::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

// Rolls `count` products by the chart's "Per" weights. The result depends on the random state in
// force, so the caller seeds it first, and changing the number or order of draws here changes the
// day's goods.
std::vector<GuildLife::Product> Popup_GuildShop::GetRandProduct(int accountLv, int count, int day) {
    std::vector<int> rows;
    std::vector<float> weights;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_GuildShop)) {
        // Both lists grow together, so a picked weight index is also the index of its row.
        rows.push_back(row.id());
        weights.push_back(row.Float("Per"));
    }
    std::vector<GuildLife::Product> rolled;
    for (int i = 0; i < count; ++i) {
        GuildLife::Product product(rows.at(MainUiHelper::Pick_Among_Possibility(weights)), accountLv);
        // A picked row stays in the draw and can come up twice. Day and slot index together mark
        // one offer, so buying the goods in slot 0 leaves the same goods in slot 3 for sale.
        product.day = day;
        product.idx = i;
        rolled.push_back(product);
    }
    return rolled;
}

void Popup_GuildShop::UpdateUi() {
    // Has to come before info() is dereferenced below. Without a guild, nothing is drawn and no
    // countdown is started.
    if (!GuildCache::IsGuildJoined()) {
        return;
    }
    const DateTime now = ServerManager::GetServerTime();
    const auto [day, seed] = GuildExtra::GetTodaySeed(now);
    const std::map<int, int> slots = GuildHelper::GetShopNeedLv();
    const int guildLv = GuildHelper::GetGuildLv(static_cast<int>(GuildCache::info()->GuildPoint));
    HideCells(listElements);
    // Emptied before the roll, so that if the roll throws, Buy finds no product for any index
    // instead of yesterday's.
    products.clear();
    try {
        // Every draw of the roll follows the guild's seed of the day, so that all members see the same goods.
        const MainUiHelper::SeededRandom seeded(seed);
        products = GetRandProduct(HeroData::info().GetAccountLv(), static_cast<int>(slots.size()), day);
        for (size_t k = 0; k < products.size(); ++k) {
            const GuildLife::Product& product = products[k];
            // Slots are numbered from 1 in the map and from 0 in products: the first product looks
            // up key 1. A gap in the keys makes at() throw, which ends the drawing with the cells
            // shown so far. With a guild level of 3, a slot needing 3 is open and one needing 4 is
            // locked.
            const int need = slots.at(static_cast<int>(k) + 1);
            ShowCell(listElements, k)
                ->SetUi(product, static_cast<int>(k), guildLv < need, need,
                        GuildData::info().IsBought(product.day, product.idx), [this](int idx) { Buy(idx); });
        }
    } catch (const std::exception& error) {
        AnalyticsManager::ErrorEvents(error.what());
    }

    const auto show = [label = tTime](TimeSpan left) { label->SetText(UiTexts::GetLeftDate3(left)); };
    // Runs after a failed roll too, so the shop is tried again when the day turns.
    const TimeSpan left = MainUiHelper::GetNextDay(now) - now;
    // Fills the label at once, without waiting for the timer's first tick.
    show(left);
    // Both closing callbacks run UpdateUi, which rolls the goods for the day then current and sets
    // the timer anew.
    timeFlow->SetTimer(
        this, left, show, [this] { UpdateUi(); }, [this] { UpdateUi(); });
}

void Popup_GuildShop::Buy(int idx) {
    // The list can be empty after a failed roll, so the index is checked before use.
    if (idx < 0 || idx >= static_cast<int>(products.size())) {
        return;
    }
    // Taken as a copy because UpdateUi, which the countdown may also trigger, clears products.
    const GuildLife::Product product = products[idx];
    if (!CostData::info().IsCost(product.GetPriceType(), product.GetPrice())) {
        ShopPopups::NoCost();
        return;
    }
    // The redraw asks IsBought again, which is how the slot gets its bought mark.
    API::BuyGuildShop(product, ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
}

}  // namespace game
