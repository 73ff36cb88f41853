/*
 * Switches the ability page between the growth grid and the relics menu. The field menu is the
 * shared state: tab changes and page requests set it, and saving and leaving act according to it.
 * The page listens for inventory changes only between ShowPage and HidePage.
 */
#include "game/lobby_pages/ability/page_ability.h"

#include "engine/scene/node.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/red_dots.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/lobby/lobby.h"
#include "game/lobby_pages/ability/ability_growth.h"
#include "game/lobby_pages/ability/ability_relics.h"
#include "game/player/brand_new.h"
#include "game/player/hero_data.h"
#include "game/player/local_saving.h"
#include "game/player/relics_data.h"

namespace game {

REGISTER_COMPONENT(Page_Ability);

void Page_Ability::CheckTicker() {
    const HeroData& growth = HeroData::info();
    // The growth dot needs both the page to be open and l_ab3 to be empty.
    RedDots::SetTicker(TickerType::Growth, Lobby::IsOpen(PageType::Ability) && growth.l_ab3.empty());
    RedDots::SetTicker(TickerType::SeasonGrowth, growth.sg.IsTicker());
    RedDots::SetTicker(TickerType::Relics, !LocalSaving::GetBrandNew().l_newRelics.empty());
}

void Page_Ability::Load(const Element& element) {
    LobbyPage::Load(element);
    abilityGrowth = node()->Find<Ability_Growth>("growth");
    abilityRelics = node()->Find<Ability_Relics>("relics");
    l_onOffs = node()->Get<TabView>();
    oBtnSort = node()->Find("oBtnSort");
}

void Page_Ability::OnCreate() {
    l_onOffs->changed.Add(this, [this](int tab) { OnClick_Menu(tab); });
}

void Page_Ability::OnClick_Menu(int shown) {
    menu = shown;
    if (menu == kGrowthMenu) {
        abilityRelics->Hide();
        abilityGrowth->Show();
    } else {
        abilityGrowth->Hide();
        abilityRelics->Show();
    }
    // Must not notify, because a change of tab calls this method again.
    l_onOffs->SelectWithoutNotify(menu);
}

void Page_Ability::ShowPage(const PageRequest& request) {
    LobbyPage::ShowPage(request);
    // A negative sort asks for no particular menu, so the last one stays.
    if (request.sort >= 0) {
        menu = request.sort;
    }
    OnClick_Menu(menu);
    oBtnSort->SetActive(RelicsData::info().seq > 0);
    // Removing first keeps a second ShowPage without a HidePage from registering the listener
    // twice.
    EventManager::Remove_Event<UEventType::InventoryChanged>(this);
    EventManager::Add_Event<UEventType::InventoryChanged>(this, [this] { DataSaved(); });
}

void Page_Ability::HidePage() {
    // Clearing the new marks saves the loadout, which this page must no longer hear.
    EventManager::Remove_Event<UEventType::InventoryChanged>(this);
    LobbyPage::HidePage();
    // The new marks are cleared only when leaving from the relics menu; leaving from the grid
    // keeps them.
    if (menu == kRelicsMenu) {
        LocalSaving::GetBrandNew().RemoveAllRelics();
    }
}

void Page_Ability::DataSaved() {
    if (menu == kRelicsMenu) {
        abilityRelics->UpdateUi();
    }
}

}  // namespace game
