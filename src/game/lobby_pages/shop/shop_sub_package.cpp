// The package tab: the player's timed offers, grouped by kind, and the packages of a chosen hero or tower.

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/catalogue/shop_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/lobby_pages/shop/ui_shop_package.h"
#include "game/lobby_pages/shop/ui_shop_sub.h"
#include "game/player/etc.h"
#include "game/player/hero_data.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"

namespace game {

class ShopSub_Package : public UiShopSub {
public:
    void Load(const Element& element) override {
        // The position of a container in the layout is its group number, which the tabs and the
        // chart's PackSort column both rely on. Reordering the containers would move the offers to
        // other groups.
        for (Node* container : node()->Find("containers")->children()) {
            l_trTaps.emplace_back(container);
        }
        groups = node()->Get<TabView>();
        groups->changed.Add(this, [this](int group) { OnClick_Tap(group); });
    }

    ShopSub GetShopSub() const override { return ShopSub::Pack; }

    void OnClick_Tap(int group) {
        tap = group;
        UpdateUi();
    }

    void UpdateUi() override {
        // Selecting without notice matters here: a notice would call OnClick_Tap, which calls
        // UpdateUi again.
        groups->SelectWithoutNotify(tap);
        for (size_t i = 0; i < l_trTaps.size(); ++i) {
            // Tab 0 shows all groups, and container 0 is visible under each tab. With tap at 2,
            // containers 0 and 2 stay on.
            l_trTaps[i]->SetActive(i == 0 || tap == 0 || std::cmp_equal(i, tap));
        }
        // Cards are kept and only switched off, then those with a running offer are switched on
        // again below. An offer that has ended simply stays off.
        for (const Handle<UiShopPackage>& card : listPackages) {
            card->SetActivate(false);
        }
        const DateTime now = ServerManager::GetServerTime();
        for (const Etc::LocalShop::Pack_Hour& offer :
             LocalSaving::GetEtc().GetPackHours(now, HeroData::info().GetAccountLv())) {
            UiShopPackage* card = CardOf(offer.shopID);
            // An offer whose package has no template gets no card and is passed over.
            if (!card) {
                continue;
            }
            card->SetUi(offer.shopID);
            card->SetActivate(true);
        }
        // A group without an offer says nothing at all.
        for (size_t i = 1; i < l_trTaps.size(); ++i) {
            const auto& cards = l_trTaps[i]->Find("cards")->children();
            const bool any =
                std::ranges::any_of(cards, [](const Node* card) { return card->IsActiveSelf(); });
            // Runs after the cards are set, since it counts the active ones. It can only hide a
            // group further, never bring back one that the tab has hidden. Container 0 is left out
            // and stays on even when empty.
            l_trTaps[i]->SetActive(l_trTaps[i]->IsActiveSelf() && any);
        }
    }

private:
    // The card made for that package before, or a new one in its group.
    UiShopPackage* CardOf(ShopID shopID) {
        // Looking for an existing card first keeps each redraw from adding a second card for the
        // same package.
        for (const Handle<UiShopPackage>& card : listPackages) {
            if (card->GetShopID() == shopID) {
                return card;
            }
        }
        if (ShopHelper::GetPackTemplate(shopID).empty()) {
            return nullptr;
        }
        // A PackSort outside the containers falls back to group 0. With four containers, 3 is the
        // last valid group, and both 4 and -1 land in group 0.
        const int group = ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "PackSort");
        Node* parent =
            l_trTaps.at(group >= 0 && group < std::ssize(l_trTaps) ? static_cast<size_t>(group) : 0);
        UiShopPackage* card = ShopPopups::InstantiatePack(shopID, parent->Find("cards"));
        listPackages.emplace_back(card);
        return card;
    }

    std::vector<Handle<Node>> l_trTaps;
    std::vector<Handle<UiShopPackage>> listPackages;
    Handle<TabView> groups;
    int tap = 0;
};
REGISTER_COMPONENT(ShopSub_Package);

// The goblin's packs of the day, the week and the month.
class Popup_GoblinShop : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        // The layout supplies one card, and the list handed to ShowCell starts with it.
        listPackages.emplace_back(node()->Find<UiShopPackage>("_uiShopPackage"));
        tSort = node()->Find<Label>("tSort");
        tLeftTime = node()->Find<Label>("tLeftTime");
        periods = node()->Get<TabView>();
        periods->changed.Add(this, [this](int period) { UpdateUi(period); });
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        // Opens on the period that was last chosen, because sort outlives the showing. The first
        // time it is 0, the daily packs.
        UpdateUi(sort);
    }
    void ShowTab(int tab) override { UpdateUi(tab); }
    void OnRecordSaved() override { UpdateUi(sort); }

    void UpdateUi(int period) {
        sort = period;
        HideCells(listPackages);
        size_t index = 0;
        for (const ShopID pack : ShopHelper::GetPackageTypes(PackageType::Goblin)) {
            // For goblin packs the chart's Etc column holds the period: 0 for daily, 1 for weekly,
            // 2 for monthly.
            if (ChartManager::GetDataInt(Chart::Chart_Shop, pack, "Etc") == sort) {
                // The index moves on only for a match, so the cards fill without gaps. Packs with
                // periods 0, 1, 0 use cards 0 and 1 on the daily tab.
                ShowCell(listPackages, index++)->SetUi(pack);
            }
        }
        periods->SelectWithoutNotify(sort);
        const DateTime now = ServerManager::GetServerTime();
        static constexpr std::string_view kTitles[] = {"Str_Goblin_Daily", "Str_Goblin_Weekly",
                                                       "Str_Goblin_Monthly"};
        // Guards the index into kTitles. For any other period the title and the time left keep
        // their earlier text.
        if (sort < 0 || sort > 2) {
            return;
        }
        // Each period counts down to its own end: the next day, Sunday night, or midnight at the
        // end of the month.
        const DateTime end = sort == 0   ? MainUiHelper::GetNextDay(now)
                             : sort == 1 ? MainUiHelper::GetSundayNight(now)
                                         : MainUiHelper::GetEndOfMonthMidnight(now);
        tLeftTime->SetText(Lan::Get("Str_LeftTime") + " : " + UiTexts::GetLeftDate(end - now));
        tSort->SetText(Lan::Get(kTitles[sort]));
    }

private:
    std::vector<Handle<UiShopPackage>> listPackages;
    Handle<Label> tSort;
    Handle<Label> tLeftTime;
    Handle<TabView> periods;
    int sort = 0;
};
REGISTER_COMPONENT(Popup_GoblinShop);

}  // namespace game
