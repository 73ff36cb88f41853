#include "engine/animation/tween.h"
#include "engine/platform/preferences.h"
#include "engine/ui/widget.h"
#include "game/foundation/constant.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/game_page/page_game.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby/small_popups.h"
#include "game/lobby/tuto_hand.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/tutorial.h"
#include "services/services.h"

namespace game {
namespace {

// The button that leads towards the feature; None when no hand points at it.
TutoType AnchorOf(TutoType type) {
    using enum TutoType;
    switch (type) {
    case Inventory_Item:
    case Inventory_Tower:
    case Inventory_Pet:
    case Skin:
        return Inventory;
    case Lamp_Lobby:
    case Ability:
        return type;
    case HouseInfo_Equip:
        return Page_Camp;
    case Shop_Item_Key:
        return Shop;
    case Dungeon_Rank_4Way:
    case Dungeon_Rank_BossDeal:
    case Dungeon_Rank_AutoChess:
    case Dungeon_Rank_TopToBottom:
    case Dungeon_Medusa:
    case Dungeon_Penguin:
    case Dungeon_Heretic_1:
    case Dungeon_Heretic_2:
    case Dungeon_Heretic_3:
    case Dungeon_Heretic_4:
    case Dungeon_Gold_1:
    case Dungeon_Exp_1:
        return Dungeon;
    default:
        return None;
    }
}

// The page whose button is the anchor; none for other anchors.
std::optional<PageType> PageOf(TutoType anchor) {
    switch (anchor) {
    case TutoType::Inventory:
        return PageType::Inventory;
    case TutoType::Ability:
        return PageType::Ability;
    case TutoType::Page_Camp:
        return PageType::Camp;
    case TutoType::Shop:
        return PageType::Shop;
    default:
        return std::nullopt;
    }
}

// The screen that an announced feature opens; none where it opens no one screen.
std::optional<PopUpState> ScreenOf(TutoType feature) {
    switch (feature) {
    case TutoType::Lobby_Quest:
        return PopUpState::Popup_Quest;
    case TutoType::Lobby_Attendance:
        return PopUpState::Popup_DailyCheck;
    case TutoType::SeasonPass:
        return PopUpState::Popup_SeasonPass;
    case TutoType::BattlePass:
        return PopUpState::Popup_BattlePass;
    case TutoType::InviteFriend:
        return PopUpState::Popup_InviteFriend;
    case TutoType::Event:
        return PopUpState::Popup_Bingo;
    default:
        return std::nullopt;
    }
}

// This hand comes back at every start until an item has been taken out, so there must be a way to do that.
bool NeedsStorageHint() {
    return CostData::info().GetEtc(EtcType::Lamp) == 0 && !ItemData::info().l_lamp.empty() &&
           PopUpManager::IsAvailable(PopUpState::Popup_ItemStorage);
}

void FlyInFromTheMiddle(Node* button) {
    constexpr float kFlightSeconds = 1;
    button->SetPosition(button->FindInParents<Canvas>()->node()->position());
    Tween::LocalMove(button, {}, kFlightSeconds).SetEase(Ease::InBack);
}

}  // namespace

void Lobby::CheckTuto() {
    if (SceneManager::scenePrevious() != SceneType::InGame) {
        if (NeedsStorageHint()) {
            Tutorial(TutoType::Lamp_Lobby);
        }
        return;
    }

    constexpr std::array kReviewAfterGames{5, 15};
    const int games = QuestData::info().p;
    Tutorial(Unlocks::OpenedByGames(games));
    if (std::ranges::count(kReviewAfterGames, games) > 0) {
        CheckReview();
    }

    const TutoType opened = Unlocks::OpenedByLv(HeroData::info().GetAccountLv());
    if (opened != TutoType::None && !LocalSaving::GetTutorial().IsTutoFinished(opened)) {
        LocalSaving::GetTutorial().DoTuto(opened);
        Tutorial(opened);
    }
}

void Lobby::Tutorial(TutoType type) {
    switch (type) {
    case TutoType::Lobby_Quest:
        return Announce(type, Page_Game::GetBtnQuest());
    case TutoType::Lobby_Attendance:
        return Announce(type, Page_Game::GetBtnAttendance());
    case TutoType::SeasonPass:
        return Announce(type, nullptr);
    case TutoType::BattlePass:
        return Announce(type, Page_Game::GetBtnPass());
    case TutoType::InviteFriend:
        return Announce(type, Page_Game::GetFriendBtn());
    case TutoType::Event:
        return Announce(type, Page_Game::GetBtnEv());
    default:
        ShowHint(type);
    }
}

void Lobby::ShowHint(TutoType type) {
    const TutoType anchor = AnchorOf(type);
    if (anchor == TutoType::None || !TrTuto::GetTr(anchor)) {
        return;
    }
    // A hand must not lead to a page that is not built yet.
    if (const std::optional<PageType> page = PageOf(anchor); page && !PageManager::HasContent(*page)) {
        return;
    }
    // The standing hint towards the next battle makes way, and comes back with the game page.
    Ef_TouchHand::TakeBack(TutoType::Dungeon_Tuto);
    ShowTutoHand(TrTuto::GetTr(anchor), type);
}

void Lobby::Announce(TutoType type, Node* button) {
    // A feature whose screen is not built yet is not announced as open.
    if (const std::optional<PopUpState> screen = ScreenOf(type);
        screen && !PopUpManager::IsAvailable(*screen)) {
        return;
    }
    auto* notice = PopUpManager::Show<Popup_ContentsOpen>()->SetUi({type});
    if (button) {
        notice->AddCallBack(button, [button] { FlyInFromTheMiddle(button); });
    }
}

void Lobby::CheckReview() {
    constexpr std::string_view kAsked = "OneStore_Review";
    if (Global::installerStore == InstallerStore::GooglePlay) {
        services::Services::Get().review->Request(this, [](bool ready) {
            if (ready) {
                services::Services::Get().review->Launch();
            }
        });
    } else if (Global::installerStore == InstallerStore::OneStore && !Preferences::HasKey(kAsked)) {
        Preferences::SetInt(kAsked, 1);
        Popup_Common::Show(Lan::Get("Str_RequestReview"))->AddCallBack(this, [] {
            services::Services::Get().links.Open(Constant::PATH_GOOGLE());
        });
    }
}

}  // namespace game
