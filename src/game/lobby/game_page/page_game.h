#pragma once

#include "game/foundation/date_time.h"
#include "game/lobby/shell/lobby_page.h"

namespace engine {
class Animator;
class Image;
class Label;
class ScrollView;
}  // namespace engine

namespace game {

class UiGuideQuest;

// What the game page can be asked to open: the "Move_Sort" of a quest whose "Move_Page" is Game.
ENGINE_ENUM(GameSort, NormalStage = 201, RankDungeon, ItemStorage, HeroSelect, Quest, SpecialDungeon,
            MultiDungeon, SeasonPass, GoblinShop, HeroPass, Account, NewRankDungeon = 2023, EventPass = 2093);

// The lobby's middle page: the hero in camp, the way into battle, and a button for each side feature that has
// opened. It keeps nothing of its own, and is filled afresh from the record at every save.
class Page_Game : public LobbyPage {
public:
    static constexpr int kFirstPurchaseGifts = 3;

    // Null outside the lobby, as are the nodes below.
    static Page_Game* instance();
    static Node* GetBtnQuest() { return FindButton("oBtnQuest"); }
    static Node* GetBtnAttendance() { return FindButton("oBtnAttendance"); }
    static Node* GetBtnEv() { return FindButton("oBtnEvent"); }
    static Node* GetBtnPass() { return FindButton("oBattlePass"); }
    static Node* GetFriendBtn() { return FindButton("oInviteFriend"); }
    static Node* GetFirstPurchase() { return FindButton("oBtnFirstPurchase"); }
    static Node* GetHotDeal() { return FindButton("hotDeal"); }

    // Whether this version of the game has the screen that the code leads to.
    static bool CanOpen(GameSort sort);
    // Sets the red dots of every feature that is reached from this page.
    static void CheckTicker(DateTime now);
    // Folds in the panel of further buttons that a button of this page has folded out, as a tap beside it
    // would. Returns whether one was out.
    static bool FoldIn();

    void UpdateUi();

    void Load(const Element& element) override;
    void OnCreate() override;
    void ShowPage(const PageRequest& request) override;
    void DataSaved() override { UpdateUi(); }

private:
    static Node* FindButton(std::string_view name);

    void ShowStorage();
    void ShowButtons(DateTime now);
    void ShowPets(UnitType hero);
    void ShowCamp(UnitType hero);
    void Open(GameSort target, std::optional<UnitType> hero);
    void OnClick_Hero();
    void OnClick_DailyDungeon();
    void OnClick_Guild();

    Handle<ScrollView> _scrollRect;
    Handle<Animator> _animator_storage;
    Handle<UiGuideQuest> _uiGuideQuest;
    Handle<Image> heroIcon;
    std::vector<Handle<Image>> l_pets;
    std::vector<Handle<Image>> l_housing;
    std::vector<Handle<Node>> l_bg;
    Handle<Node> oExp2x;
    Handle<Label> tExp2x;
    bool wasShown_ = false;
};

}  // namespace game
