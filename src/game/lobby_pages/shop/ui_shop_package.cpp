/*
 * Draws the cards of shop packages from their chart rows and carries a purchase from the tap to
 * the reward popup. SetUi stores the shop id, on which the name, the price and the later purchase
 * all depend, and subclasses extend it with their own pictures and limits. A tap passes the
 * selection check, then the in-app purchase, and on success reaches OnPurchase, where a card
 * decides whether to leave or redraw itself. The unit cards come to SetUi by way of SetUnit, which
 * first finds the package of the chosen unit. Load has to run before any of this, since it binds
 * the nodes.
 */
#include "game/lobby_pages/shop/ui_shop_package.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/hero_display.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/small_popups.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/lobby_pages/shop/ui_shop_ad.h"
#include "game/player/cost_data.h"
#include "game/player/etc.h"
#include "game/player/local_saving.h"
#include "game/player/quest_rules.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

REGISTER_COMPONENT(UiShopPackage);

void UiShopPackage::Load(const Element& element) {
    BaseComponent::Load(element);
    // These parts are optional in a template, so the base methods test the handles before use. The
    // SetName overrides use tName untested, so the templates of those classes must contain it.
    tName = node()->TryFind<Label>("tName");
    tSalePrice = node()->TryFind<Label>("tSalePrice");
    tLeftTime = node()->TryFind<Label>("tLeftTime");
    // Looked up on the same node as the label. SetUi tests only tLeftTime, so a template with that
    // label needs the timer component on it too.
    uiTimeFlow = node()->TryFind<UiTimeFlow>("tLeftTime");
    edge = node()->TryFind<Image>("edge");
    oEtc = node()->TryFind("oEtc");
    // Inactive cells are collected as well, because SetUi hides and shows them as the rewards
    // require.
    for (UiRewardElement* cell : node()->AllInChildren<UiRewardElement>(/*includeInactive=*/true)) {
        _listElements.emplace_back(cell);
    }
    // The call is virtual, so an override in a subclass receives the tap without exposing a
    // handler of its own.
    Expose("OnClick_Purchase", [this] { OnClick_Purchase(); });
}

// Reads the row of the current shopID, so the answer is that of the package last given to SetUi.
PackageType UiShopPackage::GetPackType() const {
    return PackageType{ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Pack_Type")};
}

void UiShopPackage::SetEtc(bool b) {
    if (oEtc) {
        oEtc->SetActive(b);
    }
}

void UiShopPackage::SetUi(ShopID id) {
    // Has to come first: SetName, SetPrice and the overrides take no id and read this field.
    shopID = id;
    listRewards = QuestRules::GetPackageRewards(shopID);
    if (!_listElements.empty()) {
        // Hiding all cells first keeps old rewards from lingering: going from five rewards to
        // three leaves the last two cells hidden.
        HideCells(_listElements);
        for (size_t i = 0; i < listRewards.size(); ++i) {
            ShowCell(_listElements, i)->SetReward(listRewards[i]);
        }
    }
    SetName();
    SetPrice();
    if (tLeftTime) {
        const DateTime now = ServerManager::GetServerTime();
        const Etc::LocalShop::Pack_Hour* offer = LocalSaving::GetEtc().localShop.GetP2(shopID);
        // A package without a local offer record is not a timed one, so its countdown label is
        // switched off.
        tLeftTime->SetEnabled(offer != nullptr);
        if (offer) {
            const auto show = [this](TimeSpan left) {
                tLeftTime->SetText(Lan::Format("Pack_LeftTime", UiTexts::GetLeftDate(left)));
            };
            const TimeSpan left = offer->GetLeftTime(now);
            // Fills the label now instead of leaving it to the timer's first update.
            show(left);
            // Goes through the virtual SetUi, so a subclass's own parts are redrawn together with
            // the base ones.
            const auto again = [this] { SetUi(shopID); };
            uiTimeFlow->SetTimer(this, left, show, again, again);
        }
    }
    const std::string frame = ChartManager::GetData(Chart::Chart_Shop, shopID, "Edge");
    // An empty Edge cell leaves the sprite of the frame as it is.
    if (edge && !frame.empty()) {
        edge->SetSprite(frame);
    }
}

void UiShopPackage::SetPrice() {
    if (tSalePrice) {
        tSalePrice->SetText(ShopHelper::GetInAppPrice(shopID));
    }
}

void UiShopPackage::SetName() {
    if (tName) {
        tName->SetText(Lan::Get(ChartManager::GetData(Chart::Chart_Shop, shopID, "Name")));
    }
}

// The purchase starts only from the callback of the selection check. A failed result ends here
// with the card unchanged. On success the card updates itself before the popup opens, and the
// popup lists the rewards of the result, not the listRewards drawn on the card.
void UiShopPackage::OnClick_Purchase() {
    ShopPopups::CheckSelectionPackage(listRewards, this, [this] {
        Page_Shop::BuyInApp(shopID, this, [this](const ApiCallBack& result) {
            if (!result.success) {
                return;
            }
            OnPurchase();
            ShopPopups::ShowRewardPopup(result.listRewards);
        });
    });
}

// Lasts until a given account level.
class Pack_FireBlade : public UiShopPackage {
public:
    void Load(const Element& element) override {
        UiShopPackage::Load(element);
        tLvLimit = node()->Find<Label>("tLvLimit");
    }
    void SetUi(ShopID id) override {
        UiShopPackage::SetUi(id);
        tLvLimit->SetText(
            Lan::Format("Str_Pack_Lv_Limit", ChartManager::GetDataInt(Chart::Chart_Shop, id, "Limit_Lv")));
    }

private:
    Handle<Label> tLvLimit;
};
REGISTER_COMPONENT(Pack_FireBlade);

// A goblin pack of the day, week or month: bought a few times a period, or free once for an advertisement.
class Pack_Goblin : public UiShopPackage {
public:
    void Load(const Element& element) override {
        UiShopPackage::Load(element);
        oBtnBuy = node()->Find("oBtnBuy");
        oComplete = node()->Find("oComplete");
        _uiShopAd = node()->Find<UiShopAd>("_uiShopAd");
        image = node()->Find<Image>("image");
        tLeftCnt = node()->Find<Label>("tLeftCnt");
    }

    void SetUi(ShopID id) override {
        UiShopPackage::SetUi(id);
        const DateTime now = ServerManager::GetServerTime();
        const bool ad = ChartManager::GetDataInt(Chart::Chart_Shop, id, "AD") == 1;
        // The two buttons exclude each other: a pack is either paid for or earned with an
        // advertisement.
        oBtnBuy->SetActive(!ad);
        _uiShopAd->node()->SetActive(ad);
        if (ad) {
            // The meaning of Etc2 depends on the kind of package: here it is a timer type, while
            // the hero and tower cards print it in their names.
            const TimerType timer{ChartManager::GetDataInt(Chart::Chart_Shop, id, "Etc2")};
            // The limit of 1 makes the button read 1/1 until the claim is made, and then count
            // down.
            _uiShopAd->UpdateAD(timer, now, 1);
            _uiShopAd->SetCallBack(this, [this, timer] { WatchForPack(timer); });
        }
        const int limit = ChartManager::GetDataInt(Chart::Chart_Shop, id, "Etc3");
        // A pack with no period record keeps its full limit. With Etc3 at 3 and a record that
        // counts 2, left becomes 1.
        int left = limit;
        for (const CostData::ShopTimer& period : CostData::info().l_period) {
            if (period.t == id) {
                // CheckDay runs on a copy, so drawing the card does not change the stored record.
                CostData::ShopTimer counted = period;
                left = limit - counted.CheckDay(now);
            }
        }
        // An advertisement pack is never complete in this sense; its used-up state is the
        // countdown on the advertisement button.
        complete = !ad && left <= 0;
        oComplete->SetActive(complete);
        // A count above the limit, say 4 of 3, gives -1, which is shown as 0.
        tLeftCnt->SetText(Lan::Format("Str_LeftCount_Num", std::max(left, 0)));
        image->SetSprite(ChartManager::GetData(Chart::Chart_Shop, id, "Image"));
    }

    // An advertisement pack has no price to show, so its label is left alone.
    void SetPrice() override {
        if (ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "AD") != 1) {
            UiShopPackage::SetPrice();
        }
    }

    void SetName() override {
        if (ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "AD") == 1) {
            tName->SetText(Lan::Format("Str_PackageName", Lan::Get("Str_AD")));
            return;
        }
        static constexpr std::string_view kPeriods[] = {"Str_Daily", "Str_Weekly", "Str_Monthly"};
        const int period = ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc");
        // A period outside 0 to 2 is named as daily, which keeps the index within the array.
        const std::string_view key = period >= 0 && period < 3 ? kPeriods[period] : kPeriods[0];
        tName->SetText(Lan::Format("Str_PackageName", Lan::Get(key)) + " " +
                       ChartManager::GetData(Chart::Chart_Shop, shopID, "Name"));
    }

    // A complete pack ignores its buy button, whatever covers it: a priced pack is granted here as it is.
    void OnClick_Purchase() override {
        if (!complete) {
            UiShopPackage::OnClick_Purchase();
        }
    }
    // The pack stays on the page and is redrawn with its new count, as more purchases may be left
    // in the period.
    void OnPurchase() override { SetUi(shopID); }
    bool IsComplete() const override { return complete; }

private:
    // The reward is requested only if the callback reports the advertisement as watched; otherwise
    // the card stays as it was.
    void WatchForPack(TimerType timer) {
        // The order matters: Etc values 0, 1 and 2 index this list, as they do the period names in
        // SetName.
        static constexpr AdType kAds[] = {AdType::Goblin_Daily, AdType::Goblin_Weekly,
                                          AdType::Goblin_Monthly};
        const int period = std::clamp(ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc"), 0, 2);
        Page_Shop::ShowRewarded(kAds[period], this, [this, timer](bool watched) {
            if (watched) {
                GrantForAd(timer);
            }
        });
    }

    // On failure NetworkError gets a callback that repeats the request alone, so the advertisement
    // need not be watched again. Each attempt makes its own pair of Network(true) and
    // Network(false) calls and takes a fresh server time.
    void GrantForAd(TimerType timer) {
        PopUpManager::Network(true);
        API::GetRewardsWithTimer(shopID, timer, {{MissionType::_81, 1}}, ServerManager::GetServerTime(),
                                 {this, [this, timer](const ApiCallBack& result) {
                                      PopUpManager::Network(false);
                                      if (!result.success) {
                                          ShopPopups::NetworkError(this,
                                                                   [this, timer] { GrantForAd(timer); });
                                          return;
                                      }
                                      ShopPopups::ShowRewardPopup(result.listRewards);
                                      // Redraws the card so that the advertisement button reflects
                                      // the claim just made.
                                      SetUi(shopID);
                                  }});
    }

    Handle<Node> oBtnBuy;
    Handle<Node> oComplete;
    Handle<UiShopAd> _uiShopAd;
    Handle<Image> image;
    Handle<Label> tLeftCnt;
    // Worked out by SetUi and read by the tap handler, so it is only as recent as the last redraw.
    bool complete = false;
};
REGISTER_COMPONENT(Pack_Goblin);

// A package of one hero, or one tower, of a grade, which the player picks; each may be bought once a period.
class Pack_UnitSelect : public UiShopPackage {
public:
    void Load(const Element& element) override {
        UiShopPackage::Load(element);
        // Separate from the base's tLeftTime, which counts down a timed offer; this one counts
        // down to when the chosen unit can be bought again.
        tLeftTime2 = node()->Find<Label>("tLeftTime2");
        uiTimeFlow2 = node()->Find<UiTimeFlow>("tLeftTime2");
        oComplete = node()->Find("oComplete");
        Expose("OnClick_Change", [this] { OnClick_Change(); });
    }

    // The visibility of oComplete is itself the record that the unit cannot be bought. No flag
    // stands behind it, so showing or hiding that node also blocks or allows the purchase.
    void OnClick_Purchase() override {
        if (!oComplete->IsActiveSelf()) {
            UiShopPackage::OnClick_Purchase();
        }
    }
    void OnPurchase() override { SetUnit(t); }
    bool IsComplete() const override { return oComplete->IsActiveSelf(); }
    UnitType Chosen() const { return t; }

    // Shows the package of that unit, and whether this period's purchase of it is made.
    void SetUnit(UnitType unit) {
        // Stored first, because ShowUnit, the package lookup and the countdown's callback all read
        // it.
        t = unit;
        // Drawn before the lookup, so a unit without a package still shows its picture.
        ShowUnit();
        const ShopID package = ShopHelper::GetShopID(Kind(), ToInt(t));
        // A unit that has no package of its own cannot be bought here.
        if (package == ShopID::None) {
            oComplete->SetActive(true);
            return;
        }
        // Sets shopID, which the search below compares with, so it cannot be moved after the loop.
        UiShopPackage::SetUi(package);
        const DateTime now = ServerManager::GetServerTime();
        const CostData::ShopTimer* period = nullptr;
        for (const CostData::ShopTimer& bought : CostData::info().l_period) {
            if (bought.t == shopID) {
                period = &bought;
            }
        }
        // A purchase record counts as long as its remaining time is not negative, so exactly zero
        // still shows the card as complete.
        if (period && period->GetLeftTime(now) >= TimeSpan::Zero()) {
            oComplete->SetActive(true);
            const auto show = [this](TimeSpan left) {
                tLeftTime2->SetText(Lan::Get("Str_LeftTime") + " : " + UiTexts::GetLeftDate(left));
            };
            show(period->GetLeftTime(now));
            // Runs the whole check again when the countdown ends, which is what makes the unit
            // available again.
            const auto again = [this] { SetUnit(t); };
            uiTimeFlow2->SetTimer(this, period->GetLeftTime(now), show, again, again);
            return;
        }
        tLeftTime2->SetText(Lan::Get("Str_Goblin_Weekly"));
        // Ends the countdown of a bought unit shown before this one, which would otherwise
        // overwrite the label.
        uiTimeFlow2->Dispose();
        oComplete->SetActive(false);
    }

protected:
    // The package type under which SetUnit looks up the shop id of the unit.
    virtual PackageType Kind() const = 0;
    // Draws t. It runs before the package is known, so an override must not rely on shopID.
    virtual void ShowUnit() = 0;
    virtual void OnClick_Change() = 0;

    UnitType t{};

private:
    Handle<Label> tLeftTime2;
    Handle<UiTimeFlow> uiTimeFlow2;
    Handle<Node> oComplete;
};

class Pack_HeroSelect : public Pack_UnitSelect {
public:
    void Load(const Element& element) override {
        Pack_UnitSelect::Load(element);
        // The type needs its namespace here because the member of the same name hides it within
        // the class.
        HeroGrade = static_cast<game::HeroGrade>(element.Int("grade", 0));
        icon = node()->Find<Image>("unitIcon");
        heroImage = node()->Find<Image>("heroImage");
        // Indexed by the template's grade attribute, which must therefore be 0, 1 or 2. Grade 1,
        // for example, starts with unit 107.
        static constexpr int kDefaults[] = {102, 107, 114};
        t = UnitType{kDefaults[ToInt(HeroGrade)]};
    }
    // Keeps the player's last choice when the card is shown again, and refreshes whether it has
    // been bought.
    void OnShown() override { SetUnit(t); }

private:
    PackageType Kind() const override { return PackageType::HeroSelect; }
    void ShowUnit() override {
        icon->SetSprite(HeroDisplay::GetHeroIcon(t));
        heroImage->SetSprite(HeroDisplay::GetHeroLobby(t, 0));
    }
    void OnClick_Change() override {
        std::vector<UnitType> heroes = HeroHelper::GetGradeHeroes(HeroGrade);
        // This hero is not offered for selection, even when it belongs to the grade.
        std::erase(heroes, HeroHelper::NEW_HERO);
        PopUpManager::Show<Popup_UnitSelect>()->SetHero(heroes, this,
                                                        [this](UnitType hero) { SetUnit(hero); });
    }

    game::HeroGrade HeroGrade = game::HeroGrade::Normal;
    Handle<Image> icon;
    Handle<Image> heroImage;
};
REGISTER_COMPONENT(Pack_HeroSelect);

// Works like the hero card, but offers every tower that the helper returns for the grade.
class Pack_TowerSelect : public Pack_UnitSelect {
public:
    void Load(const Element& element) override {
        Pack_UnitSelect::Load(element);
        Grade = static_cast<TowerGrade>(element.Int("grade", 0));
        image = node()->Find<Image>("image");
        // As with heroes, the grade must be 0 to 2; grade 2 starts with unit 628.
        static constexpr int kDefaults[] = {601, 612, 628};
        t = UnitType{kDefaults[ToInt(Grade)]};
    }
    void OnShown() override { SetUnit(t); }

private:
    PackageType Kind() const override { return PackageType::TowerSelect; }
    void ShowUnit() override { image->SetSprite(TowerDisplay::GetTowerIcon(t)); }
    void OnClick_Change() override {
        PopUpManager::Show<Popup_UnitSelect>()->SetTower(TowerHelper::GetGradeTowers(Grade), this,
                                                         [this](UnitType tower) { SetUnit(tower); });
    }

    TowerGrade Grade = TowerGrade::Normal;
    Handle<Image> image;
};
REGISTER_COMPONENT(Pack_TowerSelect);

// The package of a hero or a tower, named after it.
class UiShopPack_Hero : public UiShopPackage {
public:
    void Load(const Element& element) override {
        UiShopPackage::Load(element);
        icon = node()->Find<Image>("packIcon");
    }
    void SetUi(ShopID id) override {
        UiShopPackage::SetUi(id);
        // Follows the base SetUi because Hero() reads the row of shopID, which is set there.
        icon->SetSprite(HeroDisplay::GetHeroLobby(Hero(), 0));
    }
    void SetName() override {
        const UnitType hero = Hero();
        const std::string named =
            "<color=" + HeroDisplay::GetHeroGradeColorString(HeroHelper::GetGrade(hero)) + ">" +
            HeroDisplay::GetHeroName(hero) + "</color>";
        // The Name column holds a text key here. Its text takes the coloured hero name first and
        // the Etc2 number second.
        tName->SetText(Lan::Format(ChartManager::GetData(Chart::Chart_Shop, shopID, "Name"), named,
                                   ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc2")));
    }
    // A card with an oEtc node stays and reveals that node; one without it is deactivated by the
    // base.
    void OnPurchase() override {
        if (oEtc) {
            oEtc->SetActive(true);
        } else {
            UiShopPackage::OnPurchase();
        }
    }

private:
    // Reads Etc as a unit type, so this class fits only rows that keep a hero there; Pack_Goblin
    // uses the same column for its period.
    UnitType Hero() const { return UnitType{ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc")}; }
    Handle<Image> icon;
};
REGISTER_COMPONENT(UiShopPack_Hero);

// The counterpart of the hero card for towers. It keeps the base OnPurchase, so it disappears
// after a purchase even if it has an oEtc node.
class UiShopPack_Tower : public UiShopPackage {
public:
    void Load(const Element& element) override {
        UiShopPackage::Load(element);
        icon = node()->Find<Image>("packIcon");
    }
    void SetUi(ShopID id) override {
        UiShopPackage::SetUi(id);
        // Tower() depends on shopID, so the base SetUi has to run before this.
        icon->SetSprite(TowerDisplay::GetTowerIcon(Tower()));
    }
    void SetName() override {
        const UnitType tower = Tower();
        const std::string named =
            "<color=" + TowerDisplay::GetGradeColorString(TowerHelper::GetTowerGrade(tower)) + ">" +
            TowerDisplay::GetTowerName(tower) + "</color>";
        tName->SetText(Lan::Format(ChartManager::GetData(Chart::Chart_Shop, shopID, "Name"), named,
                                   ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc2")));
    }

private:
    UnitType Tower() const { return UnitType{ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc")}; }
    Handle<Image> icon;
};
REGISTER_COMPONENT(UiShopPack_Tower);

// Takes its picture straight from the row's Image column, so no unit is looked up; Etc is just a
// number printed in the name.
class UiShopPack_Map : public UiShopPackage {
public:
    void Load(const Element& element) override {
        UiShopPackage::Load(element);
        icon = node()->Find<Image>("packIcon");
    }
    void SetUi(ShopID id) override {
        UiShopPackage::SetUi(id);
        icon->SetSprite(ChartManager::GetData(Chart::Chart_Shop, id, "Image"));
    }
    void SetName() override {
        const int number = ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc");
        tName->SetText(Lan::Format(ChartManager::GetData(Chart::Chart_Shop, shopID, "Name"),
                                   engine::FormatValue(number, "N0")));
    }

private:
    Handle<Image> icon;
};
REGISTER_COMPONENT(UiShopPack_Map);

}  // namespace game
