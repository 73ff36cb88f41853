/*
 * Runs the lobby scene and the checks due at each visit. OnCreate turns back to the title without
 * a signed-in record; otherwise it subscribes to events and follows the tutorials. OnBegin hands
 * in a pending battle result or, without one, goes straight to UpdateUi, which checks tutorials,
 * login, season rewards, leftover mail and the update notice. Many steps finish in server
 * callbacks, so isLeaving_ and static state guard against work that comes too late or twice. The
 * static functions serve other screens, mainly to start battles and refresh red dots.
 */
#include "game/lobby/lobby.h"

#include "engine/platform/preferences.h"
#include "engine/scene/element.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/red_dots.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/lobby/game_page/page_game.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/loading.h"
#include "game/lobby_pages/ability/page_ability.h"
#include "game/lobby_pages/camp/page_camp.h"
#include "game/lobby_pages/inventory/page_inventory.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/brand_new.h"
#include "game/player/etc.h"
#include "game/player/game_result.h"
#include "game/player/local_saving.h"
#include "game/player/ranking_rules.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/progression/mail/post_claim.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// What owning skins sends to the inbox each day.
constexpr std::array<std::pair<SkinStat, RewardType>, 3> kSkinMails{{
    {SkinStat::RedCube, RewardType::Cube_Select},
    {SkinStat::LightCube, RewardType::Cube_Random},
    {SkinStat::RelicsCubeSelect, RewardType::Relics_Cube_Select},
}};

// The login that earned them is saved, so the mails go on when the player leaves the lobby.
void SendSkinMails(size_t index) {
    // Works through kSkinMails one mail at a time, each success calling the next index. With
    // counts 2, 0 and 1, it sends the first, skips the second and sends the third.
    if (index >= kSkinMails.size()) {
        return;
    }
    const auto [stat, reward] = kSkinMails[index];
    const int count = HeroData::info().GetSkinAbility(stat);
    if (count <= 0) {
        SendSkinMails(index + 1);
        return;
    }
    ServerManager* server = &ServerManager::instance();
    const auto sent = [server, index](const services::Status& status) {
        if (status.ok()) {
            RedDots::SetTicker(TickerType::Post, true);
            SendSkinMails(index + 1);
        } else {
            // The retry resumes at the failed index, so mails already sent are not sent again.
            ShopPopups::NetworkError(server, [index] { SendSkinMails(index); });
        }
    };
    server->InboxSendItemPlayer(ServerManager::UserUniqueID(), {reward}, {count}, "Str_SkinReward", server,
                                sent);
}

bool IsSignedIn() {
    // The order matters: the record is asked for only when the manager exists.
    return ServerManager::Exists() && ServerManager::HasRecord();
}

}  // namespace

REGISTER_COMPONENT(Lobby);

int Lobby::GetNeedPlay(PageType page) {
    static const std::map<PageType, int> pageInGamePlay{
        {PageType::Shop, 3}, {PageType::Ability, 5}, {PageType::Camp, 12}};
    // The result may be negative: the shop needs 3 battles, so after 1 it gives 2 and after 5 it
    // gives -2, which IsOpen also takes as open. A page outside the table needs 0.
    return (pageInGamePlay.contains(page) ? pageInGamePlay.at(page) : 0) - QuestData::info().p;
}

void Lobby::StartGame(int mapId) {
    Loading::MapID = mapId;
    SceneManager::Change_Scene_Sync(Loading::SceneName);
}

void Lobby::StartGame(int mapId, int stage) {
    // Stage has to be set before the call below, which changes the scene. The form without a stage
    // leaves Stage as it was.
    Loading::Stage = stage;
    StartGame(mapId);
}

bool Lobby::CheckTickets(int mapId) {
    const int price = ChartManager::GetDataInt(Chart::Chart_MapManager, mapId, "Ticket");
    // Holding exactly the price is enough. Nothing is spent here; the loading scene pays the
    // entry.
    if (CostData::info().GetTicket(ServerManager::GetServerTime()) < price) {
        ShopPopups::NoCost();
        return false;
    }
    return true;
}

void Lobby::CheckTickers(DateTime now) {
    Page_Inventory::CheckTicker();
    Page_Shop::CheckTicker();
    Page_Game::CheckTicker(now);
    Page_Ability::CheckTicker();
    Page_Camp::CheckTicker();
}

Popup_ItemPreview* Lobby::ShowItemPreview(const Node* anchor, const std::vector<Reward>& rewards) {
    auto* preview = PopUpManager::Show<Popup_ItemPreview>();
    preview->SetReward(rewards);
    preview->PlaceAt(anchor);
    return preview;
}

Signal<const GameResult&>& Lobby::ResultApplied() {
    // A function-local static gives all lobbies one signal, created at the first call, so
    // listeners can connect before a lobby exists and stay connected across visits.
    static Signal<const GameResult&> signal;
    return signal;
}

void Lobby::Load(const Element& element) {
    Expose("Open",
           Action([](const std::string& popup) { PopUpManager::Open(ParseEnum<PopUpState>(popup)); }));
    Expose("Cheat_Tuto", &Lobby::Cheat_Tuto);
    Expose("Cheat_Package", &Lobby::Cheat_Package);
    Expose("AddAllPack", [] { AddAllPack(); });
}

void Lobby::OnCreate() {
    SceneManager::SetSceneType(SceneType::Lobby);
    Sound_Manager::Play_BGM("BGM_Lobby");
    // This check comes before the subscriptions and tutorials, so that none of them is set up for
    // a lobby without a player record.
    if (!IsSignedIn()) {
        node()->SetActive(false);
        SceneManager::Change_Scene_Sync(SceneManager::kTitle);
        return;
    }
    EventManager::Add_Event<UEventType::InAppCallBack>(this, &Lobby::InAppCallBack);
    EventManager::Add_Event<UEventType::ServerDataSaved>(this, &Lobby::ServerDataSaved);
    EventManager::Add_Event<UEventType::InventoryChanged>(
        this, [] { RedDots::SetTicker(TickerType::NewHero, LocalSaving::GetBrandNew().IsHeroNew()); });
    // Nothing sets the flag back, so from here on UpdateUi and ShowSeasonRewards do nothing in
    // this lobby, even when a late callback reaches them.
    EventManager::Add_Event<UEventType::SceneChanged>(this, [this] { isLeaving_ = true; });
    FollowTutorials();
}

void Lobby::OnBegin() {
    // With a result pending, UpdateUi and the red dots are not touched here, since the record does
    // not yet include that battle. The inbox check does not depend on it and runs either way.
    if (GameResult::IsPending()) {
        SubmitResult();
    } else {
        UpdateUi();
        CheckTickers(ServerManager::GetServerTime());
    }
    CheckPost();
}

void Lobby::OnPause(bool paused) {
    // So that this copy wins over any that another device has saved meanwhile.
    constexpr int kSaveCounterLead = 1000;
    // The sign-in test comes first, so the server manager is not used before it exists. The save's
    // outcome is ignored, as there is nobody to show it to while paused.
    if (paused && IsSignedIn() && ServerManager::TryLocal()) {
        ServerManager::instance().StorageSave(
            this, [](const CallBack_Save&) {}, /*server=*/true, kSaveCounterLead);
    }
}

void Lobby::EscPopup() {
    if (!Page_Game::FoldIn()) {
        SceneParent::EscPopup();
    }
}

void Lobby::InAppCallBack(const ApiCallBack& purchase, ShopID package) {
    if (purchase.success) {
        LocalSaving::GetEtc().BuyP2(package);
    }
}

void Lobby::ServerDataSaved() {
    CheckTickers(ServerManager::GetServerTime());
}

void Lobby::UpdateUi() {
    // Leaving closes the popup that this was waiting for. The next visit catches up.
    if (isLeaving_) {
        return;
    }
    const DateTime now = ServerManager::GetServerTime();
    CheckTuto();
    CheckLogin(now);
    CheckRankTier(now);
    // Mail taken from the inbox whose rewards did not reach the record last time.
    if (!PendingPost::Get().empty()) {
        PendingPost::Grant(this);
    }
    CheckNewVersion();
    ServerManager::instance().GuildInfo(this, [](bool) {});
}

void Lobby::CheckLogin(DateTime now) {
    // Static, because the request belongs to the server manager and can outlive this lobby. A
    // lobby entered while the answer is still out must not send a second login.
    static bool isUnderWay = false;
    if (isUnderWay || !QuestData::info().IsLoginDue(now)) {
        return;
    }
    isUnderWay = true;
    // The retry needs this lobby, yet the answer may come after it is gone, so the retry is tied
    // to it with Owned. SendSkinMails uses nothing of the lobby and needs no such tie.
    const auto askToRetry =
        Owned(this, [this, now] { ShopPopups::NetworkError(this, [this, now] { CheckLogin(now); }); });
    const auto answered = [askToRetry = askToRetry](const ApiCallBack& answer) mutable {
        // Cleared before the branch, because a retry goes through CheckLogin again and would be
        // stopped by the guard at its top.
        isUnderWay = false;
        answer.success ? SendSkinMails(0) : askToRetry();
    };
    API::Login(now, {&ServerManager::instance(), answered});
}

// Looks for season rewards once per weekday value. At the first visit the exchange returns -1 and
// stores today, so the look goes ahead; a second visit that day gets today back and returns. The
// popup is tested first, so a day on which it is unavailable is not marked as done.
void Lobby::CheckRankTier(DateTime now) {
    // Without the popup that pays them, the rewards stay unclaimed on their boards.
    if (!PopUpManager::IsAvailable(PopUpState::Popup_RankingRewardLobby) ||
        std::exchange(dayOfTheWeek, now.DayOfWeek()) == now.DayOfWeek()) {
        return;
    }
    seasonResults_.clear();
    using enum RankType;
    for (const RankType type :
         {Rank_4Way, Medusa, Ice, Rank_BossDeal, Multi_1, AutoChess, TopToBottom, Daily}) {
        // Each board answers by itself, so results queue up in the order of the answers, not of
        // this list. A rank of 0 or less means no placing and queues nothing.
        RankingRules::CheckRankTier(
            this, type, ServerManager::UserUniqueID(), [this, type](int rank, int rotation) {
                if (rank > 0) {
                    seasonResults_.push_back({type, QuestData::info().GetTier(type), rank, rotation});
                    ShowSeasonRewards();
                }
            });
    }
}

// Shows one queued result at a time. If two boards answer in a row, the first opens the popup and
// the second waits, because the popup is showing; the popup's callback then calls this again for
// the second. An empty queue ends the chain.
void Lobby::ShowSeasonRewards() {
    if (isLeaving_ || seasonResults_.empty() ||
        PopUpManager::IsPopupShowing(PopUpState::Popup_RankingRewardLobby)) {
        return;
    }
    // This has to be a copy: pop_front destroys the element that front refers to.
    const SeasonResult season = seasonResults_.front();
    seasonResults_.pop_front();
    auto* popup = PopUpManager::Show<SeasonRewardScreen>(PopUpState::Popup_RankingRewardLobby);
    popup->SetUi(season.type, season.tier, season.rank, season.rotation);
    popup->AddCallBack(this, [this] { ShowSeasonRewards(); });
}

// Only those who knew the game before this content came are told of it, once on each device.
void Lobby::CheckNewVersion() {
    constexpr std::string_view kNoticeShown = "update_25_03_01";
    // The notice needs both a device without the key and a record below 2.7.0. A newer record
    // skips it and leaves the key unset.
    if (!Preferences::HasKey(kNoticeShown) && !ServerManager::Get().IsVersionEqualOrHigher("2.7.0")) {
        Preferences::SetInt(kNoticeShown, 1);
        PopUpManager::Show(PopUpState::Popup_UpdateNew);
    }
}

void Lobby::CheckPost() {
    // The inbox is not asked while the shop page is still locked, so the mail dot is left alone
    // until then.
    if (IsOpen(PageType::Shop)) {
        ServerManager::instance().InboxCount(
            this, [](int count) { RedDots::SetTicker(TickerType::Post, count > 0); });
    }
}

void Lobby::Cheat_Tuto() {
    Tutorial(t);
}

void Lobby::Cheat_Package() {
    // 0 is the default and stands for no package chosen.
    if (shopID != 0) {
        OfferPackage(ShopID{shopID}, [] {});
    }
}

void Lobby::AddAllPack() {
    constexpr int kStretch = 10;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Shop)) {
        // Rows with a limit of 0 or less are not timed and are skipped. A limit of 24 hours is
        // offered for 240.
        if (const int hours = row.Int("Pack_Limit"); hours > 0) {
            LocalSaving::GetEtc().AddP2(ShopID{row.id()}, ServerManager::GetServerTime(), hours * kStretch);
        }
    }
}

}  // namespace game
