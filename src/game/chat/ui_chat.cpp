/*
 * Runs the lobby's chat bar and owns the process's ChatListener, which is kept outside the bar so
 * that the history survives it. OnCreate makes the listener if none fits the current services and
 * profile, OnBegin switches it by the chat option, and Tick pumps it; previews come back as
 * OnChatPreview events. The first listener also brings the hooks on granted rewards and battle
 * results, which lead to the CheckChat overloads. Their announcements leave through the same
 * SendChat as typed lines.
 */
#include "game/chat/ui_chat.h"

#include "engine/platform/device.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/lobby/lobby.h"
#include "game/player/fields.h"
#include "game/player/game_result.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/reward.h"
#include "game/player/server/server_manager.h"
#include "game/player/user_option.h"
#include "services/services.h"

namespace game {
namespace {

// Every tenth stage counts from the twentieth.
constexpr int kMilestoneStages = 20;
constexpr int kDefeatsInARow = 10;

// The listener of the process, and the services and profile that it was made for: a game started again in the
// same process, as tests do, starts a new one.
struct Listening {
    std::unique_ptr<ChatListener> listener;
    // Kept only for the comparison in IsCurrent and not followed, so it may outlast what it points
    // to.
    const services::Services* services = nullptr;
    std::filesystem::path profile;
};

Listening& listening() {
    static Listening instance;
    return instance;
}

// Owns the handlers that post announcements, for the whole process.
const Tracked& announcer() {
    static const Tracked instance;
    return instance;
}

bool IsCurrent(const Listening& current) {
    return current.services == &services::Services::Get() && current.profile == engine::Profile::folder();
}

// A bar created while the listener is still current takes it over with its history; otherwise a
// new listener starts empty.
void EnsureListener() {
    Listening& current = listening();
    if (current.listener && IsCurrent(current)) {
        return;
    }
    current.listener = std::make_unique<ChatListener>();
    current.listener->Init();
    current.services = &services::Services::Get();
    current.profile = engine::Profile::folder();
    // The handlers call static methods that look the listener up each time, so one registration
    // serves later listeners as well. Adding them again would post each announcement twice.
    static bool announcing = false;
    if (!std::exchange(announcing, true)) {
        ShopPopups::RewardsShown().Add(
            &announcer(), [](const std::vector<Reward>& rewards) { UiChat::CheckChat(rewards); });
        Lobby::ResultApplied().Add(&announcer(), [](const GameResult& result) { UiChat::CheckChat(result); });
    }
}

// Posts an announcement in the player's name.
void Announce(Chat chat) {
    chat.n = ServerManager::GetNickName();
    chat.lv = HeroData::info().GetAccountLv();
    UiChat::SendChat(Chat::ToJson(chat));
}

// Whether this win was the first on the stage.
bool FirstClear(const GameResult& result) {
    const QuestData::Map* map = QuestData::info().GetMap(MapType::Stage_1);
    const QuestData::Map::Stage* stage =
        map ? map->GetStage(MapHelper::GetMapID(MapType::Stage_1, result.stage)) : nullptr;
    return stage && stage->w == 1;
}

// A map without a row in the chart gives RankType{}, and CheckChat goes on only with a number
// above zero.
RankType RankOf(const GameResult& result) {
    const int mapId = MapHelper::GetMapID(result.mapType, result.stage);
    if (mapId <= 0 || !ChartManager::IsIDExist(Chart::Chart_MapManager, mapId)) {
        return RankType{};
    }
    return RankType{ChartManager::GetDataInt(Chart::Chart_MapManager, mapId, "Rank")};
}

void AnnounceFirstPlace(RankType rankType, int previousRank) {
    // The tier is read once and captured, so the request and the announcement name the same one
    // even if the player's tier changes before the answer.
    const RankTier tier = QuestData::info().GetTier(rankType);
    const auto answered = [rankType, tier, previousRank](const std::optional<ServerManager::Entry>& entry) {
        // The player must have held a lower place before: going from 3 to 1 is announced, while
        // staying at 1, or a previous rank of 0, is not.
        if (entry && entry->Rank == 1 && previousRank > 1) {
            QuestData::Rank rank;
            rank.t = rankType;
            rank.ti = tier;
            Announce({.t = ChatType::Rank_1, .e = game::ToJson(rank)});
        }
    };
    try {
        ServerManager::instance().LeaderboardPlayerRecord(rankType, tier, ServerManager::UserUniqueID(),
                                                          &announcer(), answered);
    } catch (const std::exception&) {
        // The type keeps no board in this league: there is no first place to announce.
    }
}

}  // namespace

REGISTER_COMPONENT(UiChat);

// Ask for the listener each time instead of keeping the pointer, since a later call may destroy
// it.
ChatListener* UiChat::listener() {
    Listening& current = listening();
    // The listener of a game that has ended talks to services that are gone.
    if (current.listener && !IsCurrent(current)) {
        current.listener.reset();
    }
    return current.listener.get();
}

const std::deque<Chat>& UiChat::data() {
    // The shared empty deque gives the returned reference something to refer to when there is no
    // listener.
    static const std::deque<Chat> none;
    return listener() ? listener()->data() : none;
}

void UiChat::SendChat(const std::string& text, std::function<void(const services::Status&)> refused) {
    if (ChatListener* chat = listener()) {
        chat->SendChat(text, std::move(refused));
    }
}

// One grant posts at most one announcement, for the first God-grade item in it. Nothing is posted
// while the item storage popup is showing.
void UiChat::CheckChat(const std::vector<Reward>& rewards) {
    const auto godItem = std::ranges::find_if(rewards, [](const Reward& reward) {
        return reward.rewardType == RewardType::Item && reward.item().g == ItemGrade::God;
    });
    if (godItem != rewards.end() && !PopUpManager::IsPopupShowing(PopUpState::Popup_ItemStorage)) {
        Announce({.t = ChatType::God_Item, .e = game::ToJson(godItem->item())});
    }
}

void UiChat::CheckChat(const GameResult& result) {
    const bool normalStage = result.mapType == MapType::Stage_1;
    if (normalStage && result.clear && (result.stage + 1) % kMilestoneStages == 0 && FirstClear(result)) {
        Announce({.t = ChatType::Stage_Clear, .l = result.stage + 1});
    }
    // Unlike the defeat check below, this runs for any map type and whether or not the battle was
    // won.
    if (const RankType rankType = RankOf(result); ToInt(rankType) > 0) {
        AnnounceFirstPlace(rankType, result.rank_p);
    }
    // Equality makes this fire once in a run of defeats: at a count of 9, but not at 10 or above.
    // The announced stage is counted from one, hence the + 1.
    if (normalStage && !result.clear && result.lose_consequently == kDefeatsInARow - 1) {
        Announce({.t = ChatType::Stage_Fail_10, .l = result.stage + 1, .i = result.mapID});
    }
}

void UiChat::Load(const Element& element) {
    canvas = node()->Get<engine::Canvas>();
    oImage = node()->Find("oImage");
    tChat = node()->Find<engine::Label>("tChat");
    Expose("OnClick_ChatUI", &UiChat::OnClick_ChatUI);
}

void UiChat::OnCreate() {
    tChat->SetText("");
    // This must come before OnBegin, whose Switch uses the listener without a null check.
    EnsureListener();
    EventManager::Add_Event<UEventType::OnChatPreview>(this, &UiChat::OnChatPreview);
    EventManager::Add_Event<UEventType::OptionChanged>(this, &UiChat::OptionChanged);
    EventManager::Add_Event<UEventType::ShowPopup>(this, &UiChat::PopupShown);
}

void UiChat::OnBegin() {
    Switch();
    // The newest line of the history, which outlives the lobby.
    if (!data().empty()) {
        tChat->SetText(data().back().GetMessage());
    }
}

void UiChat::Tick() {
    if (ChatListener* chat = listener()) {
        chat->Service();
    }
}

// Runs at each start of the bar and at each change of the chat option. OnOff keeps a client that
// is already there, so a new lobby does not reconnect.
void UiChat::Switch() {
    const bool on = LocalSaving::GetOption().chat;
    oImage->SetActive(on);
    listener()->OnOff(on);
}

void UiChat::OptionChanged(OptionType type, OptionValue) {
    if (type == OptionType::Chat) {
        Switch();
    }
}

void UiChat::OnChatPreview(const std::string& text) {
    tChat->SetText(text);
}

void UiChat::OnClick_ChatUI() {
    if (!PopUpManager::IsPopupShowing(PopUpState::Popup_Chatting)) {
        PopUpManager::Show<UIPopUp>(PopUpState::Popup_Chatting);
    }
}

// The arguments are ignored: what counts is the popup in front after the change, so opening and
// closing are handled alike. With no popup the default case applies.
void UiChat::PopupShown(PopUpState, bool) {
    const UIPopUp* front = PopUpManager::GetFrontPopup();
    const PopUpState state = front ? front->state() : PopUpState::None;
    switch (state) {
    // These leave the sorting as it is. A Popup_Common over Popup_CreateRoom thus keeps the
    // override that the room popup turned on.
    case PopUpState::Popup_Network:
    case PopUpState::Popup_Common:
    case PopUpState::Popup_RewardInfo:
    case PopUpState::Popup_ItemPreview:
        break;
    case PopUpState::Popup_MultiDungeon:
    case PopUpState::Popup_AutoMatching:
    case PopUpState::Popup_CreateRoom:
        canvas->SetOverrideSorting(true);
        break;
    default:
        canvas->SetOverrideSorting(false);
    }
}

}  // namespace game
