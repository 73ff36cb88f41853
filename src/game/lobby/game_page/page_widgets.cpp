#include "engine/scene/element.h"
#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/quest_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/game_page/page_game.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/player/etc.h"
#include "game/player/hero_data.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"

namespace game {
namespace {

// A button of the game page that can fold out a panel, "oSelection", of further buttons. A choice, or a tap
// anywhere else, folds it in again.
class UiChooser : public Component {
public:
    void Load(const Element& element) override {
        oSelection = node()->Find("oSelection");
        Expose("Hide", &UiChooser::Hide);
    }
    void OnHidden() override { Hide(); }

    // The panels folded out now: at most one, as a tap beside a panel folds it in.
    static std::vector<Handle<Node>>& Shown() {
        static std::vector<Handle<Node>> shown;
        return shown;
    }

protected:
    void Show() {
        oSelection->SetActive(true);
        Shown().push_back(oSelection);
    }
    void Hide() {
        oSelection->SetActive(false);
        std::erase_if(Shown(), [this](const Handle<Node>& shown) { return shown.Get() == oSelection.Get(); });
    }

    void ExposeChoice(std::string_view handler, PopUpState popup) {
        Expose(handler, [this, popup] {
            Hide();
            OpenPopup(popup);
        });
    }

private:
    Handle<Node> oSelection;
};

}  // namespace

bool Page_Game::FoldIn() {
    bool foldedIn = false;
    for (const Handle<Node>& shown : std::exchange(UiChooser::Shown(), {})) {
        if (Node* panel = shown.Get(); panel && panel->IsActiveSelf()) {
            panel->SetActive(false);
            foldedIn = true;
        }
    }
    return foldedIn;
}

namespace {

// The running event's game, its shop, the featured hero and the season shop.
class UiEventTap : public UiChooser {
public:
    void Load(const Element& element) override {
        constexpr std::array kMiniGames{PopUpState::Popup_Bingo, PopUpState::Popup_Roulette,
                                        PopUpState::Popup_Board};
        UiChooser::Load(element);
        ExposeChoice("OnClick_MiniGame", kMiniGames.at(static_cast<size_t>(QuestHelper::eType)));
        ExposeChoice("OnClick_EventShop", PopUpState::Popup_EventShop);
        ExposeChoice("OnClick_NewHero", PopUpState::Popup_NewHero);
        ExposeChoice("OnClick_SeasonShop", PopUpState::Popup_SeasonShop);
        Expose("Show", [this] {
            node()->Find("oSeasonShop")->SetActive(Lobby::IsNormalStageOpen(TutoType::SeasonGrowth));
            Show();
        });
    }
};
REGISTER_COMPONENT(UiEventTap);

// The battle pass, or a choice of passes for the owner of a hero who has one.
class UiPassSelection : public UiChooser {
public:
    void Load(const Element& element) override {
        UiChooser::Load(element);
        ExposeChoice("OnClick_HeroPass", PopUpState::Popup_HeroPass);
        ExposeChoice("OnClick_BattlePass", PopUpState::Popup_BattlePass);
        Expose("OnClick_Pass", &UiPassSelection::OnClick_Pass);
    }

private:
    void OnClick_Pass() {
        if (std::ranges::any_of(HeroHelper::HPass,
                                [](UnitType hero) { return HeroData::info().IsHero(hero); })) {
            Show();
        } else {
            OpenPopup(PopUpState::Popup_BattlePass);
        }
    }
};
REGISTER_COMPONENT(UiPassSelection);

// The goblin shop, or a choice of shops once the season shop has opened too.
class UiSpecialShop : public UiChooser {
public:
    void Load(const Element& element) override {
        UiChooser::Load(element);
        ExposeChoice("OnClick_GoblinShop", PopUpState::Popup_GoblinShop);
        ExposeChoice("OnClick_SeasonShop", PopUpState::Popup_SeasonShop);
        Expose("OnClick_SpecialShop", &UiSpecialShop::OnClick_SpecialShop);
    }

private:
    void OnClick_SpecialShop() {
        const bool hasGoblinShop = Lobby::IsOpen(TutoType::Skin);
        const bool hasSeasonShop = Lobby::IsNormalStageOpen(TutoType::SeasonGrowth);
        if (hasGoblinShop && !hasSeasonShop) {
            OpenPopup(PopUpState::Popup_GoblinShop);
            return;
        }
        node()->Find("goblinChoice")->SetActive(hasGoblinShop);
        node()->Find("oSeasonShop")->SetActive(hasSeasonShop);
        Show();
    }
};
REGISTER_COMPONENT(UiSpecialShop);

// Counts the timed offers that are open, and the time until the first of them ends.
class UiHotDeal : public Component {
public:
    void Load(const Element& element) override {
        oImage = node()->Find("oImage");
        tCnt = node()->Find<Label>("count/text");
        tLeftTime = node()->Find<Label>("tLeftTime");
        uiTimeFlow = node()->Get<UiTimeFlow>();
        Expose("OnClick_HotDeal", [] { OpenPopup(PopUpState::Popup_HotDeal); });
    }
    void OnCreate() override {
        EventManager::Add_Event<UEventType::LocalShopChanged>(this, &UiHotDeal::LocalShopChanged);
    }
    void OnShown() override { LocalShopChanged(); }

private:
    void LocalShopChanged() { UpdateUi(ServerManager::GetServerTime()); }

    // Returns whether any offer is open.
    bool UpdateUi(DateTime now) {
        const auto packs = LocalSaving::GetEtc().GetPackHours(now, HeroData::info().GetAccountLv());
        oImage->SetActive(!packs.empty());
        if (packs.empty()) {
            uiTimeFlow->Dispose();
            return false;
        }
        TimeSpan soonest = packs.front().GetLeftTime(now);
        for (const Etc::LocalShop::Pack_Hour& pack : packs) {
            soonest = std::min(soonest, pack.GetLeftTime(now));
        }
        tCnt->SetText(std::to_string(packs.size()));
        const auto show = [this](TimeSpan left) { tLeftTime->SetText(UiTexts::GetLeftDate(left)); };
        const auto refresh = [this] { LocalShopChanged(); };
        show(soonest);
        uiTimeFlow->SetTimer(this, soonest, show, refresh, refresh);
        return true;
    }

    Handle<Node> oImage;
    Handle<Label> tCnt;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> uiTimeFlow;
};
REGISTER_COMPONENT(UiHotDeal);

}  // namespace
}  // namespace game
