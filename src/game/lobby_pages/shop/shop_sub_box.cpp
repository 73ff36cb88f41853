// The three boxes: opened with keys, with gems or for an advertisement, each rising in level as it is bought.

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/collection/shop/popup_box_per.h"
#include "game/collection/shop/popup_ef_box_open.h"
#include "game/collection/shop/popup_item_list.h"
#include "game/collection/shop/popup_reward_buy.h"
#include "game/display/house_display.h"
#include "game/display/item_display.h"
#include "game/display/pet_display.h"
#include "game/display/reward_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/lobby/lobby.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/lobby_pages/shop/ui_shop_ad.h"
#include "game/lobby_pages/shop/ui_shop_sub.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/house_data.h"
#include "game/player/item_data.h"
#include "game/player/pet_data.h"
#include "game/player/quest_data.h"
#include "game/player/reports.h"
#include "game/player/server/server_manager.h"
#include "game/player/shop_rules.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// Plain digits with no separators or shortening, used for costs and levels on the boxes.
std::string Amount(std::int64_t amount) {
    return fmt::format("{}", amount);
}

}  // namespace

// A button that opens `count` boxes, and says what they cost.
class UiBoxPurchaseBtn : public Component {
public:
    void Load(const Element& element) override {
        tCost = node()->Find<Label>("tCost");
        tCount = node()->Find<Label>("tCount");
        costIcon = node()->Find<Image>("costIcon");
    }

    void SetUi(ShopID shopID, RewardType costType, int boxes) {
        count = boxes;
        // The count is widened to 64 bits before it is multiplied, so a large count cannot
        // overflow an int. Five boxes at 300 show 1500.
        tCost->SetText(Amount(std::int64_t{boxes} * ShopRules::GetPrice(shopID)));
        tCount->SetText(Lan::Format("Str_BuyAble", boxes));
        costIcon->SetSprite(RewardDisplay::GetRewardIcon(costType));
    }

    // One key a box, and every key held.
    void SetKey(RewardType key, std::int64_t held) {
        // With 7 keys held the cost reads "7 / 1" and the count text gets 7. count is left as it
        // was, because the click on the key button takes its number from the keys held at that
        // moment.
        tCost->SetText(fmt::format("{} / 1", held));
        tCount->SetText(Lan::Format("Str_BuyAble", held));
        costIcon->SetSprite(RewardDisplay::GetRewardIcon(key));
    }

    // The number last shown by SetUi. The item box reads it back on a click, so what is opened is
    // what the button promised.
    int count = 1;

private:
    Handle<Label> tCost;
    Handle<Label> tCount;
    Handle<Image> costIcon;
};
REGISTER_COMPONENT(UiBoxPurchaseBtn);

// What the three box cells share: the level, the purchase buttons, the opening and its animation.
class UiShopBox : public Component {
public:
    // Derived boxes call this first in their own Load, since it sets shopID, which the item box
    // needs at once for its chart lookup.
    void Load(const Element& element) override {
        shopID = element.Enum("shopID", ShopID::None);
        tLv = node()->Find<Label>("tLv");
        tExp = node()->Find<Label>("tExp");
        expGauge = node()->Find<Image>("expGauge");
        _btn_1 = node()->Find<UiBoxPurchaseBtn>("_btn_1");
        _uiShopAd = node()->Find<UiShopAd>("_uiShopAd");
        // The 1 counts only when no keys are held; OpenBox replaces it with the whole stack of
        // keys otherwise.
        Expose("OnClick_Open_1", [this] { OpenBox(1, /*withKeys=*/true); });
        Expose("OnClick_Per", &UiShopBox::OnClick_Per);
    }

    virtual void UpdateUi() = 0;

protected:
    // The box's own currency, its advertisement, and what its openings are called in the analytics.
    virtual RewardType KeyType() const = 0;
    // Gems unless a box says otherwise; the item box overrides this with the currency from its
    // chart row.
    virtual RewardType PriceType() const { return RewardType::Dia; }
    virtual TimerType AdTimer() const = 0;
    virtual AdType AdKind() const = 0;
    virtual std::string_view AnalyticsName() const = 0;
    // Says why the box cannot be opened now, or nothing.
    virtual std::string_view FullStorage() const { return {}; }
    // Each box sends its own API request here. The result has to reach done on success and on
    // failure alike, because API_Open takes down the network cover and offers the retry from
    // there.
    virtual void Open(RewardType costType, bool isAd, int count, DateTime now, const ApiListener& done) = 0;
    virtual void OnClick_Per() = 0;

    int Bought() const { return CostData::info().GetShopBuyCount(shopID); }
    // The level is not stored but worked out from the purchase count each time, so it follows a
    // saved purchase without any update here. It counts from zero; ShowLevel adds 1 for the
    // player.
    int Level() const { return ShopHelper::GetBoxLv(shopID, Bought()); }
    std::int64_t Keys() const { return CostData::info().GetReward(KeyType()); }
    std::vector<int> Thresholds() const {
        return ChartManager::GetIntList(Chart::Chart_BoxPer, shopID, "Exp");
    }
    int MaxLv() const { return ChartManager::GetDataInt(Chart::Chart_BoxPer, shopID, "MaxLv"); }

    // The key button when keys are held, else one box for the other currency.
    void ShowSingle() {
        // The same test as in OpenBox. The two must stay alike, or the button would show one
        // currency and the click would spend another.
        if (Keys() > 0) {
            _btn_1->SetKey(KeyType(), Keys());
        } else {
            _btn_1->SetUi(shopID, PriceType(), 1);
        }
    }

    void ShowLevel() {
        const int level = Level();
        const int bought = Bought();
        const std::vector<int> thresholds = Thresholds();
        tLv->SetText(Amount(level + 1));
        // The threshold at the current level is the purchase count that leads to the next one. At
        // level 2 with a threshold of 50 and 20 bought, the label reads "3", the text "20/50" and
        // the gauge is 0.4 full. The top level, or a chart with too few thresholds, shows "Max"
        // instead of reading past the list.
        if (level + 1 < MaxLv() && level < std::ssize(thresholds)) {
            const int next = thresholds[static_cast<size_t>(level)];
            tExp->SetText(fmt::format("{}/{}", bought, next));
            // A threshold of zero would divide by zero, so it counts as a full gauge.
            expGauge->SetFill(next > 0 ? static_cast<float>(bought) / static_cast<float>(next) : 1.f);
        } else {
            tExp->SetText("Max");
            expGauge->SetFill(1);
        }
    }

    // Purchases left until the guarantee of every `ceiling` purchases: a count just granted shows all again.
    int UntilCeiling(int ceiling) const { return ceiling - Bought() % ceiling; }

    void ShowAd(bool shown) {
        _uiShopAd->node()->SetActive(shown);
        // A hidden advertisement needs neither its timer nor its callback, so both are set only
        // when it is shown, and again at each refresh.
        if (!shown) {
            return;
        }
        _uiShopAd->UpdateAD(AdTimer(), ServerManager::GetServerTime(),
                            ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "AD"));
        _uiShopAd->SetCallBack(this, [this] {
            // An opening earned by a video skips Pay: it has no price to check, so it goes
            // straight to API_Open with one box and a price of 0. A video that was not watched to
            // its reward does nothing.
            Page_Shop::ShowRewarded(AdKind(), this, [this](bool watched) {
                if (watched) {
                    API_Open(RewardType::AD, true, 1, 0);
                }
            });
        });
    }

    // Only the single button pays with keys, and then with every key held; the others always pay the box's
    // other currency for their own count.
    void OpenBox(int purchaseCnt, bool withKeys) {
        // Storage is checked before any currency, so a full inventory stops the opening before the
        // player is asked for keys or gems. An empty text means there is room.
        if (const std::string_view full = FullStorage(); !full.empty()) {
            ToastManager::SetText(Lan::Get(full));
            return;
        }
        // The keys are read at the click, not remembered from the last refresh, so a stack that
        // has changed since then is spent as it is now.
        const std::int64_t keys = Keys();
        if (withKeys && keys > 0) {
            OpenWithKeys(static_cast<int>(keys));
            return;
        }
        // Raises a count of zero to one, which covers _maxCnt before the first refresh. The price
        // is then multiplied in 64 bits, as on the button.
        const int count = std::max(1, purchaseCnt);
        Pay(PriceType(), count, std::int64_t{ShopRules::GetPrice(shopID)} * count);
    }

    // One key pays for one box, so count and price are the same number. The item box overrides
    // this to ask first when the stack is large.
    virtual void OpenWithKeys(int keys) { Pay(KeyType(), keys, keys); }

    void Pay(RewardType costType, int count, std::int64_t price) {
        // A check only; nothing is deducted here. The request in API_Open carries the currency and
        // the price on.
        if (!CostData::info().IsCost(costType, price)) {
            ShopPopups::NoCost();
            return;
        }
        API_Open(costType, false, count, price);
    }

    // Sends one opening and handles its answer. Network covers the screen from the request until
    // the result, then the box animation is started and the outcome is handled in the callback
    // given to it. Cost, count and price are captured by value, so a retry asks for exactly the
    // same opening.
    void API_Open(RewardType costType, bool isAd, int count, std::int64_t price) {
        PopUpManager::Network(true);
        // The server time is read inside this method, so a retry sends a fresh time and not that
        // of the failed attempt.
        Open(costType, isAd, count, ServerManager::GetServerTime(),
             {this, [=, this](const ApiCallBack& result) {
                  // Lowered before the popups below are shown, and on both outcomes; a retry
                  // raises it again at the top of API_Open.
                  PopUpManager::Network(false);
                  auto* effect = PopUpManager::Show<Popup_Ef_BoxOpen>();
                  effect->ShowEf(shopID, Owned(this, [=, this] {
                                     if (result.success) {
                                         ShopPopups::ShowRewardPopup(result.listRewards);
                                         // Only a successful opening is reported as spending,
                                         // under the name that the box gives itself, with the
                                         // price of the whole batch and not of one box.
                                         AnalyticsReports::RewardEvent(
                                             {Reward::GetReward(costType, static_cast<int>(price))},
                                             ResourceFlow::Sink, std::string(AnalyticsName()));
                                         return;
                                     }
                                     // A failure offers the same opening again and reports
                                     // nothing. Each retry is a full pass through API_Open,
                                     // animation included, so it may be repeated as often as it
                                     // fails.
                                     ShopPopups::NetworkError(
                                         this, [=, this] { API_Open(costType, isAd, count, price); });
                                 }));
              }});
    }

    ShopID shopID = ShopID::None;
    Handle<Label> tLv;
    Handle<Label> tExp;
    Handle<Image> expGauge;
    Handle<UiBoxPurchaseBtn> _btn_1;
    Handle<UiShopAd> _uiShopAd;
};

// The item box. Unlike the two gem boxes, it takes its currency from the chart and works out the
// counts of its larger buttons at each refresh, from the next level, the balance and the storage
// left. A click uses those stored counts, so UpdateUi has to run after each change to them.
class UiShopBoxItem : public UiShopBox {
public:
    static constexpr int _bulkyCnt = 5;

    void Load(const Element& element) override {
        UiShopBox::Load(element);
        _btn_10 = node()->Find<UiBoxPurchaseBtn>("_btn_10");
        _btn_max = node()->Find<UiBoxPurchaseBtn>("_btn_max");
        tCeil_Elite = node()->Find<Label>("tCeil_Elite");
        tCeil_Mystery = node()->Find<Label>("tCeil_Mystery");
        // Has to follow the base Load, which reads shopID. The value stays fixed after loading and
        // is used for the buttons, the balance and the payment alike.
        priceType = RewardType{ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "PriceType")};
        // The count is read when the button is clicked, not when this is set up, because UpdateUi
        // may have cut it below _bulkyCnt.
        Expose("OnClick_Open_10", [this] { OpenBox(_btn_10->count, /*withKeys=*/false); });
        Expose("OnClick_Open_Max", [this] { OpenBox(_maxCnt, /*withKeys=*/false); });
        Expose("OnClick_ItemList", [] { PopUpManager::Show<Popup_ItemList>()->SetBox(); });
    }

    void UpdateUi() override {
        ShowSingle();
        const int bought = Bought();
        const int level = Level();
        const std::vector<int> thresholds = Thresholds();
        // Past the last threshold next equals bought. That makes bought < next false, which lifts
        // the limit in both counts below.
        const int next = level < std::ssize(thresholds) ? thresholds[static_cast<size_t>(level)] : bought;
        // Neither of the multi-open buttons carries the count past the next level, where price and odds
        // change.
        const int bulk = bought < next ? std::min(_bulkyCnt, next - bought) : _bulkyCnt;
        _btn_10->SetUi(shopID, priceType, bulk);
        const int price = ShopRules::GetPrice(shopID);
        // Whole boxes the balance can pay for: 1000 at a price of 300 gives 3. A price of zero
        // gives 0 rather than a division by zero, and the max button then stays hidden.
        std::int64_t affordable = price > 0 ? CostData::info().GetReward(priceType) / price : 0;
        // Storage is the second limit: if 3 boxes can be paid for but 2 places are left, the count
        // is 2. The distance to the next level is applied last.
        affordable = std::min<std::int64_t>(affordable, ItemData::info().GetStorageLeft());
        _maxCnt =
            static_cast<int>(bought < next ? std::min<std::int64_t>(affordable, next - bought) : affordable);
        // The max button appears only when it offers more than the bulk button beside it. With 4
        // boxes affordable and a bulk of 5 it is hidden, and its texts are left untouched.
        _btn_max->node()->SetActive(_maxCnt > bulk);
        if (_maxCnt > bulk) {
            _btn_max->SetUi(shopID, priceType, _maxCnt);
        }
        ShowLevel();
        // The grade that is guaranteed depends on the box's level, so the zero-based level is the
        // index here. Both lists need an entry for each level that GetBoxLv can return.
        ShowCeiling(*tCeil_Elite, ItemHelper::ITEM_ELITE_CEIL, ItemHelper::LV_CEIL_1().at(level));
        ShowCeiling(*tCeil_Mystery, ItemHelper::ITEM_MYSTERY_CEIL, ItemHelper::LV_CEIL_2().at(level));
        ShowAd(QuestData::info().p > 4);
    }

    int MaxCnt() const { return _maxCnt; }

private:
    RewardType KeyType() const override { return RewardType::ItemKeyA; }
    RewardType PriceType() const override { return priceType; }
    TimerType AdTimer() const override { return TimerType::ItemBox_AD; }
    AdType AdKind() const override { return AdType::ItemBox; }
    std::string_view AnalyticsName() const override { return "boxItem"; }
    std::string_view FullStorage() const override {
        // An empty text lets the opening go on, and any other is a language key for the toast.
        // String literals live for the whole run, so returning a view of them is sound.
        return std::ssize(ItemData::info().l_lamp) >= ItemData::Storage ? "Str_InventoryFull" : "";
    }
    void Open(RewardType costType, bool isAd, int count, DateTime now, const ApiListener& done) override {
        API::OpenBox_Item(shopID, costType, isAd, count, TimerType::ItemBox_AD, now, done);
    }
    void OnClick_Per() override { PopUpManager::Show<Popup_BoxItemPer>()->SetUi(shopID, Level()); }

    // From a hundred keys on, the player says how many to use.
    void OpenWithKeys(int keys) override {
        // Smaller stacks are spent in one go by the base class: 99 keys open 99 boxes without a
        // question.
        if (keys < 100) {
            UiShopBox::OpenWithKeys(keys);
            return;
        }
        PopUpManager::Show<Popup_RewardBuy>()
            ->SetUi(Lan::Get("Str_ItemBox"), Lan::Get("Str_InputNumber"), "LobbyBg_6")
            ->SetUi(keys, 1, keys / 100, RewardType::ItemKeyA,
                    Owned(this, [this](int chosen) { Pay(RewardType::ItemKeyA, chosen, chosen); }));
    }

    static void ShowCeiling(Label& text, int ceiling, ItemGrade grade, int left) {
        text.SetText(Lan::Format("Str_Ceil_Item", left, ItemDisplay::GetItemGradeName(grade),
                                 ItemDisplay::GetItemGradeColorString(grade)));
    }
    void ShowCeiling(Label& text, int ceiling, ItemGrade grade) const {
        ShowCeiling(text, ceiling, grade, UntilCeiling(ceiling));
    }

    Handle<UiBoxPurchaseBtn> _btn_10;
    Handle<UiBoxPurchaseBtn> _btn_max;
    Handle<Label> tCeil_Elite;
    Handle<Label> tCeil_Mystery;
    RewardType priceType = RewardType::Dia;
    int _maxCnt = 0;
};
REGISTER_COMPONENT(UiShopBoxItem);

// The tower and pet boxes: one, five or twenty at a time for gems.
class UiShopBoxDia : public UiShopBox {
public:
    void Load(const Element& element) override {
        UiShopBox::Load(element);
        _btn_5 = node()->Find<UiBoxPurchaseBtn>("_btn_5");
        _btn_20 = node()->Find<UiBoxPurchaseBtn>("_btn_20");
        // The counts 5 and 20 are repeated in ShowButtons, where they set the price shown. Both
        // places must change together, since these handlers do not read the button's own count.
        Expose("OnClick_Open_10", [this] { OpenBox(5, /*withKeys=*/false); });
        Expose("OnClick_Open_20", [this] { OpenBox(20, /*withKeys=*/false); });
    }

protected:
    void ShowButtons() {
        ShowSingle();
        _btn_5->SetUi(shopID, RewardType::Dia, 5);
        _btn_20->SetUi(shopID, RewardType::Dia, 20);
        // The button for twenty is hidden unless all twenty can be paid for, while the one for
        // five stays and leaves a short balance to Pay. 20LL makes the multiplication 64-bit.
        _btn_20->node()->SetActive(
            CostData::info().IsCost(RewardType::Dia, 20LL * ShopRules::GetPrice(shopID)));
        ShowLevel();
    }

    Handle<UiBoxPurchaseBtn> _btn_5;
    Handle<UiBoxPurchaseBtn> _btn_20;
};

// The tower box adds one guarantee line to the shared gem box. It has no FullStorage of its own,
// so the base's empty answer applies and storage does not stop an opening.
class UiShopBoxTower : public UiShopBoxDia {
public:
    void Load(const Element& element) override {
        UiShopBoxDia::Load(element);
        tCeil_Legend = node()->Find<Label>("tCeil_Legend");
    }

    void UpdateUi() override {
        ShowButtons();
        // The grade and its colour are fixed here, whereas the item box picks its grades by level.
        // Only the number of purchases left changes between refreshes.
        tCeil_Legend->SetText(Lan::Format("Str_Ceil_Tower", UntilCeiling(TowerHelper::TOWER_CEIL),
                                          TowerDisplay::GetTowerGradeName(TowerGrade::Legend), "#ff5759"));
        ShowAd(QuestData::info().p > 4);
    }

private:
    RewardType KeyType() const override { return RewardType::TowerKeyA; }
    TimerType AdTimer() const override { return TimerType::TowerBox_AD; }
    AdType AdKind() const override { return AdType::TowerBox; }
    std::string_view AnalyticsName() const override { return "boxTower"; }
    void Open(RewardType costType, bool isAd, int count, DateTime now, const ApiListener& done) override {
        API::OpenBox_Tower(shopID, costType, isAd, count, TimerType::TowerBox_AD, now, done);
    }
    void OnClick_Per() override { PopUpManager::Show<Popup_BoxTowerPer>()->SetUi(shopID, Level()); }

    Handle<Label> tCeil_Legend;
};
REGISTER_COMPONENT(UiShopBoxTower);

// The pet box also yields houses, so it shows two guarantees and checks three storages. Both
// guarantees count from the same number of purchases, each with its own ceiling.
class UiShopBoxPet : public UiShopBoxDia {
public:
    void Load(const Element& element) override {
        UiShopBoxDia::Load(element);
        tCeil_Pet = node()->Find<Label>("tCeil_Pet");
        tCeil_House = node()->Find<Label>("tCeil_House");
        tName = node()->Find<Label>("tName");
        Expose("OnClick_List", [this] {
            // Level and account level are read at the click. The account level is also sent with
            // the opening request, so the list is asked for with the same two facts that the
            // opening depends on.
            PopUpManager::Show<Popup_BoxPetList>()->SetUi(shopID, Level(), HeroData::info().GetAccountLv());
        });
    }

    void UpdateUi() override {
        ShowButtons();
        constexpr PetGrade kPet = PetHelper::PET_CEIL_GRADE;
        constexpr HouseGrade kHouse = HouseHelper::HOUSE_CEIL_GRADE;
        tCeil_Pet->SetText(Lan::Format("Str_Ceil_Pet", UntilCeiling(PetHelper::PET_CEIL),
                                       PetDisplay::GetGradeName(kPet),
                                       PetDisplay::GetGradeColorString(kPet)));
        tCeil_House->SetText(Lan::Format("Str_Ceil_Housing", UntilCeiling(HouseHelper::HOUSE_CEIL),
                                         HouseDisplay::GetGradeName(kHouse),
                                         HouseDisplay::GetGradeColorString(kHouse)));
        // Level counts from zero, so the name changes as soon as the player sees level 2 on the
        // box.
        tName->SetText(Lan::Get(Level() > 0 ? "Str_PetHouseBox" : "Str_PetBox"));
        ShowAd(true);
    }

private:
    RewardType KeyType() const override { return RewardType::PetKeyA; }
    TimerType AdTimer() const override { return TimerType::PetBox_AD; }
    AdType AdKind() const override { return AdType::PetBox; }
    std::string_view AnalyticsName() const override { return "boxPet"; }
    std::string_view FullStorage() const override {
        const HouseData& houses = HouseData::info();
        // Houses of all sorts sit in one list, so the number owned of a sort is counted by looking
        // up the sort of each entry.
        const auto owned = [&](HouseSort sort) {
            return std::ranges::count_if(
                houses.l_h, [sort](const HouseData::House& h) { return HouseHelper::GetSort(h.t) == sort; });
        };
        const auto room = [&](HouseSort sort) {
            const size_t index = static_cast<size_t>(ToInt(sort));
            // A sort with no entry in l_s has no room. With nothing owned, 0 >= 0 then still
            // reports that storage as full.
            return index < houses.l_s.size() ? houses.l_s[index] : 0;
        };
        // Any one full storage blocks the box, since its contents are not known beforehand. The
        // first full one decides the message: pets, then structures, then consumables.
        if (std::ssize(PetData::info().l_p) >= PetData::info().s) {
            return "Str_Warning_PetInventory";
        }
        if (owned(HouseSort::Structure) >= room(HouseSort::Structure)) {
            return "Str_Warning_StructureInventory";
        }
        if (owned(HouseSort::Consumable) >= room(HouseSort::Consumable)) {
            return "Str_Warning_ObjectInventory";
        }
        return {};
    }
    void Open(RewardType costType, bool isAd, int count, DateTime now, const ApiListener& done) override {
        API::OpenBox_Pet(shopID, costType, isAd, count, HeroData::info().GetAccountLv(), TimerType::PetBox_AD,
                         now, done);
    }
    void OnClick_Per() override { PopUpManager::Show<Popup_BoxPetPer>()->SetUi(Level()); }

    Handle<Label> tCeil_Pet;
    Handle<Label> tCeil_House;
    Handle<Label> tName;
};
REGISTER_COMPONENT(UiShopBoxPet);

// The shop tab that holds the three boxes. It passes each refresh on to them and keeps the pet box
// out of sight until that feature is open.
class ShopSub_Box : public UiShopSub {
public:
    void Load(const Element& element) override {
        _uiShopBoxItem = node()->Find<UiShopBoxItem>("boxItem");
        _uiShopBoxTower = node()->Find<UiShopBoxTower>("boxTower");
        _uiShopBoxPet = node()->Find<UiShopBoxPet>("boxPet");
    }

    ShopSub GetShopSub() const override { return ShopSub::Box; }

    void UpdateUi() override {
        _uiShopBoxItem->UpdateUi();
        _uiShopBoxTower->UpdateUi();
        // Asked at each refresh, so the pet box appears at the first one after it is unlocked.
        // While hidden it is not updated, and its labels may be out of date until then.
        const bool pets = Lobby::IsOpen(TutoType::Inventory_Pet);
        _uiShopBoxPet->node()->SetActive(pets);
        if (pets) {
            _uiShopBoxPet->UpdateUi();
        }
    }

    void Show() override {
        UiShopSub::Show();
        // Raised after the base class has shown the tab, so listeners receive a view that is
        // already up. It fires at each Show, which includes the page's refresh after a save, not
        // just a change of tab.
        EventManager::Invoke_Event<UEventType::ViewShown>(*node());
    }

private:
    Handle<UiShopBoxItem> _uiShopBoxItem;
    Handle<UiShopBoxTower> _uiShopBoxTower;
    Handle<UiShopBoxPet> _uiShopBoxPet;
};
REGISTER_COMPONENT(ShopSub_Box);

}  // namespace game
