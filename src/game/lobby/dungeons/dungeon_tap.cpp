/*
 * Implements the four tab bodies of the dungeon popup, each answering to its own number from Tap.
 * The popup shows the body whose number is chosen and hides the others, and a body brings its
 * cards up to date as it appears. The cards display the maps and hold the chosen stage. The
 * special tab also hands its cards the callbacks for starting and sweeping, so the checks on
 * tickets, ads and sweep charges are made here before Lobby or API is called.
 */
#include "game/lobby/dungeons/dungeon_tap.h"

#include "game/foundation/popups/shop_popups.h"
#include "game/lobby/dungeons/popup_dungeon.h"
#include "game/lobby/dungeons/ui_dungeon_heretic.h"
#include "game/lobby/dungeons/ui_dungeon_rank.h"
#include "game/lobby/dungeons/ui_dungeon_reward.h"
#include "game/lobby/lobby.h"
#include "game/lobby/stages/ui_dungeon_stage.h"
#include "game/lobby/stages/ui_dungeon_tuto.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/cost_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

void DungeonTap::Show() {
    node()->SetActive(true);
}

void DungeonTap::Hide() {
    node()->SetActive(false);
}

// The tutorial maps and the normal stages.
class DungeonTap_Normal : public DungeonTap {
public:
    int Tap() const override { return Popup_Dungeon::kNormalTab; }

    void Load(const Element& element) override {
        _uiDungeonTuto = node()->Find<UiDungeon_Tuto>("tutorialCard");
        _uiDungeonStage1 = node()->Find<UiDungeon_Stage_1>("stageList");
    }

    // The popup may have been opened, and the record have changed, on another tab.
    void Show() override {
        // This has to be read before the base Show activates the node, or the tab would look as if
        // it had been visible all along. Choosing the open tab again thus leaves its cards as they
        // are.
        const bool wasHidden = !node()->IsActiveSelf();
        DungeonTap::Show();
        if (wasHidden) {
            UpdateUi();
        }
    }

    void UpdateUi() override {
        _uiDungeonTuto->UpdateUi();
        _uiDungeonStage1->UpdateUi();
    }

private:
    Handle<UiDungeon_Tuto> _uiDungeonTuto;
    Handle<UiDungeon_Stage_1> _uiDungeonStage1;
};
REGISTER_COMPONENT(DungeonTap_Normal);

// The dungeons that are played stage by stage. It decides what starting and sweeping them costs.
class DungeonTap_Special : public DungeonTap {
public:
    int Tap() const override { return Popup_Dungeon::kSpecialTab; }

    void Load(const Element& element) override {
        // The nodes are named after the enum values, so renaming a MapType or a node breaks the
        // lookup.
        for (MapType type : {MapType::Heretic_1, MapType::Heretic_2, MapType::Heretic_3, MapType::Goblin_4}) {
            hereticCards_.emplace_back(type, node()->Find<UiDungeon_Heretic>(EnumName(type)));
        }
        for (MapType type : {MapType::Gold_1, MapType::Exp_1}) {
            rewardCards_.emplace_back(type, node()->Find<UiDungeon_Reward>(EnumName(type)));
        }
    }

    void Show() override {
        DungeonTap::Show();
        UpdateUi();
    }

    void UpdateUi() override {
        for (const auto& [type, card] : hereticCards_) {
            // SetUi puts a heretic card back on the highest stage it can offer, so a refresh drops
            // the stage that the player had picked.
            card->SetUi(type, [](const UiDungeon_Heretic& chosen) { OnClickStart(chosen); });
        }
        const DateTime now = ServerManager::GetServerTime();
        for (const auto& [type, card] : rewardCards_) {
            card->SetUi(
                now, type, [this](const UiDungeon_Reward& chosen) { OnClickStart(chosen); },
                [this](const UiDungeon_Reward& chosen) { OnClickSotang(chosen); });
        }
    }

private:
    static void OnClickStart(const UiDungeon_Heretic& card) {
        // Tickets are checked at the moment of the click, so the card may be shown and its stage
        // changed without any.
        if (Lobby::CheckTickets(card.mapID())) {
            Lobby::StartGame(card.mapID(), card.chosenStage());
        }
    }

    void OnClickStart(const UiDungeon_Reward& card) {
        // Map and stage are copied at the click. The ad's answer comes later, and by then the card
        // may have been refreshed or show another stage.
        const auto start = [mapID = card.mapID(), stage = card.chosenStage()] {
            Lobby::StartGame(mapID, stage);
        };
        if (!card.IsAds()) {
            start();
            return;
        }
        // rewardCards_ holds just Gold_1 and Exp_1, so whatever is not gold is the experience
        // dungeon. A third type would need its own ad here.
        const AdType ad = card.type() == MapType::Gold_1 ? AdType::Dungeon_Gold : AdType::Dungeon_Exp;
        Page_Shop::ShowRewarded(ad, this, [start](bool watched) {
            // An ad that was not watched to its reward starts nothing and leaves the tab as it
            // was.
            if (watched) {
                start();
            }
        });
    }

    void OnClickSotang(const UiDungeon_Reward& card) {
        const DateTime now = ServerManager::GetServerTime();
        // The balance depends on the time, so it is worked out anew at the click. The same now
        // goes to the request, which keeps the check and the sweep on one moment.
        if (CostData::info().GetSotang(now) <= 0) {
            ShopPopups::NoCost();
            return;
        }
        // The sweep changes what the cards show, so the tab is refreshed through the callback
        // given to WaitForRewards.
        API::Sotang_RewardDungeon(card.mapID(), card.chosenStage(), now,
                                  ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
    }

    std::vector<std::pair<MapType, Handle<UiDungeon_Heretic>>> hereticCards_;
    std::vector<std::pair<MapType, Handle<UiDungeon_Reward>>> rewardCards_;
};
REGISTER_COMPONENT(DungeonTap_Special);

// The ranked maps.
class DungeonTap_Rank : public DungeonTap {
public:
    int Tap() const override { return Popup_Dungeon::kRankTab; }

    void OnCreate() override {
        // The cards are collected by type and not by name, so a ranked map added under this node
        // is picked up without a change here.
        for (UiDungeon_Rank* card : node()->AllInChildren<UiDungeon_Rank>()) {
            listElements.emplace_back(card);
        }
    }

    void Show() override {
        DungeonTap::Show();
        // The cards are refreshed at each Show, even if the tab was already open. This tab has no
        // UpdateUi of its own, so the popup's refresh reaches the cards by this way.
        for (UiDungeon_Rank* card : listElements) {
            card->UpdateUi();
        }
    }

private:
    std::vector<Handle<UiDungeon_Rank>> listElements;
};
REGISTER_COMPONENT(DungeonTap_Rank);

// The co-op map.
class DungeonTap_Multi : public DungeonTap {
public:
    int Tap() const override { return Popup_Dungeon::kMultiTab; }

    void Load(const Element& element) override { _uiDungeonCoop = node()->Find<UiDungeon_Coop>("Multi_1"); }

    void Show() override {
        DungeonTap::Show();
        // As on the ranked tab, Show is the one place where the card is refreshed.
        _uiDungeonCoop->UpdateUi();
    }

private:
    Handle<UiDungeon_Coop> _uiDungeonCoop;
};
REGISTER_COMPONENT(DungeonTap_Multi);

}  // namespace game
