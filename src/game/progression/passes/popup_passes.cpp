/*
 * Shows the pass screens: one popup with a tab per pass, one with a button per owned hero, and one
 * for new accounts. The first and the last collect their pages at Load and show one at a time,
 * with sort remembering which; the hero popup has a single page that is refilled for the hero
 * picked. When the player's record is saved, each popup redraws the page it has on show.
 */
#include "engine/scene/element.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/display/hero_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/foundation/widgets/ui_ticker.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/player/hero_data.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/progression/passes/pass_pages.h"

namespace game {

namespace {

// The order of the pages in the template is the tab number: ShowSort(i) shows entry i, so moving a
// page there changes which tab opens it.
std::vector<Handle<UiPassParent>> PagesIn(const Node* popup) {
    std::vector<Handle<UiPassParent>> pages;
    for (UiPassParent* page : popup->Find("pages")->AllInChildren<UiPassParent>()) {
        pages.emplace_back(page);
    }
    return pages;
}

}  // namespace

// The stage, level, event, Medusa and penguin passes, one tab each. A tab shows only once its dungeon is
// open.
class Popup_BattlePass : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        l_pages = PagesIn(node());
        tabs_ = node()->Get<TabView>();
        tabs_->changed.Add(this, [this](int tab) { ShowSort(tab); });
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        const TutoType dungeons[] = {TutoType::Dungeon_Rank_AutoChess, TutoType::Dungeon_Medusa,
                                     TutoType::Dungeon_Penguin};
        // Tabs 0 and 1 are not locked here. Tab 2 goes with dungeons[0], tab 3 with dungeons[1]
        // and tab 4 with dungeons[2]; the loop stops at the shorter of the two, so a popup with
        // fewer tabs works too.
        for (int tab = 2; tab < tabs_->Count() && tab - 2 < std::ssize(dungeons); ++tab) {
            tabs_->Tab(tab)->SetActive(Lobby::IsMapOpen(dungeons[tab - 2]));
        }
        ShowSort(sort);
    }

    void ShowTab(int tab) override { ShowSort(tab); }

    void ShowSort(int tab) {
        sort = tab;
        for (int i = 0; i < std::ssize(l_pages); ++i) {
            i == sort ? l_pages[i]->Show() : l_pages[i]->Hide();
        }
        // Selecting with notification would raise changed, which calls ShowSort again.
        tabs_->SelectWithoutNotify(sort);
    }

    // at() throws when sort is not the index of a page, so sort has to stay within l_pages.
    void OnRecordSaved() override { l_pages.at(sort)->UpdateUi(); }

private:
    std::vector<Handle<UiPassParent>> l_pages;
    Handle<TabView> tabs_;
    int sort = 0;
};
REGISTER_COMPONENT(Popup_BattlePass);

// The pass of each hero the player owns that has one, a button each.
class Popup_HeroPass : public HeroPassScreen {
public:
    void Load(const Element& element) override {
        HeroPassScreen::Load(element);
        page = node()->FindInChildren<Pass_Hero>();
        listButtons.emplace_back(node()->Find("heroes")->Find("heroButton"));
    }

    void ShowUI() override {
        HeroPassScreen::ShowUI();
        HideCells(listButtons);
        std::optional<UnitType> first;
        // Counts owned heroes only, so the buttons leave no gaps: if the first and third heroes of
        // HPass are owned, they take cells 0 and 1.
        size_t shown = 0;
        for (const UnitType hero : HeroHelper::HPass) {
            if (!HeroData::info().IsHero(hero)) {
                continue;
            }
            Node* button = ShowCell(listButtons, shown++);
            button->Find<Image>("icon")->SetSprite(HeroDisplay::GetHeroIcon(hero));
            button->Get<Button>()->SetEvent(this, [this, hero] { OnClick_Hero(hero); });
            // The ticker code is 1000 plus the hero's number, so hero 12 uses ticker 1012.
            button->Find<UiTicker>("badge")->SetTickerByCode(TickerType{1000 + ToInt(hero)});
            first = first ? first : std::optional(hero);
        }
        // Opens on the first owned hero in HPass order. With none owned, the page is left
        // untouched.
        if (first) {
            OnClick_Hero(*first);
        }
    }

    void OnClick_Hero(UnitType heroType) override {
        for (const ShopID shop : ShopHelper::GetPackageTypes(PackageType::HeroPass)) {
            // The shop row of a hero pass carries the hero's number in its Etc column, and the
            // pass kind uses the same number. A hero without a matching row leaves the page as it
            // was.
            if (ChartManager::GetDataInt(Chart::Chart_Shop, ToInt(shop), "Etc") == ToInt(heroType)) {
                page->Hide();
                page->SetUi(heroType, shop, PassKind{ToInt(heroType)});
                page->Show();
            }
        }
    }

    void OnRecordSaved() override {
        // An inactive page may not have been given a hero yet, so there is nothing to redraw.
        if (page->node()->IsActiveSelf()) {
            page->UpdateUi();
        }
    }

private:
    Handle<Pass_Hero> page;
    std::vector<Handle<Node>> listButtons;
};
REGISTER_COMPONENT(Popup_HeroPass);

// The beginner's passes, for the first week of an account.
class Popup_PassNewbie : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        l_pages = PagesIn(node());
        tLeftTime = node()->Find<Label>("tLeftTime");
        timeFlow = node()->Find<UiTimeFlow>("timeFlow");
        Expose("OnClick_Sort", Action([this](const std::string& tab) { ShowSort(RequireInt(tab)); }));
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        ShowSort(sort);
        const DateTime now = ServerManager::GetServerTime();
        // An account that joined on the 3rd at 10:00 ends its week on the 10th at 10:00, measured
        // by server time and not by the device clock.
        const DateTime end =
            MainUiHelper::StringToDateTime(ServerManager::Get().join) + TimeSpan::FromDays(7);
        // The former countdown is dropped first, because ShowUI runs on each opening and again
        // from the timer itself.
        timeFlow->Dispose();
        tLeftTime->node()->SetActive(end > now);
        if (end > now) {
            ShowLeft(end - now);
            // ShowUI reads the time anew, so once the week is over the label is hidden and no
            // further timer starts.
            const auto again = [this] { ShowUI(); };
            timeFlow->SetTimer(
                this, end - now, [this](TimeSpan left) { ShowLeft(left); }, again, again);
        }
    }

    void ShowSort(int tab) {
        sort = tab;
        for (int i = 0; i < std::ssize(l_pages); ++i) {
            i == sort ? l_pages[i]->Show() : l_pages[i]->Hide();
        }
    }

    void OnRecordSaved() override { l_pages.at(sort)->UpdateUi(); }

private:
    void ShowLeft(TimeSpan left) {
        tLeftTime->SetText(
            Lan::Format("Str_EventLeft", left.Days(), left.Hours(), left.Minutes(), left.Seconds()));
    }

    std::vector<Handle<UiPassParent>> l_pages;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> timeFlow;
    int sort = 0;
};
REGISTER_COMPONENT(Popup_PassNewbie);

}  // namespace game
