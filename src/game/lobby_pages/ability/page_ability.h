#pragma once

#include <vector>

#include "game/lobby/shell/lobby_page.h"

namespace game {

class Ability_Growth;
class Ability_Relics;
class TabView;

// The account's lasting growth, in two menus: the ability grid and the relics. CheckTicker sets the red dots
// of this page's features.
class Page_Ability : public LobbyPage {
public:
    static constexpr int kGrowthMenu = 0;
    static constexpr int kRelicsMenu = 1;

    static void CheckTicker();

    void OnClick_Menu(int shown);
    void ShowPage(const PageRequest& request) override;
    void HidePage() override;
    void DataSaved() override;

    void Load(const Element& element) override;
    void OnCreate() override;

private:
    Handle<Ability_Growth> abilityGrowth;
    Handle<Ability_Relics> abilityRelics;
    Handle<TabView> l_onOffs;
    Handle<Node> oBtnSort;
    int menu = kGrowthMenu;  // kept while the page is hidden
};

}  // namespace game
