/*
 * Brings a player into a guild, by joining or by founding one, and then shows the guild's hub.
 * Either way the backend's guild service answers first and API::JoinGuild then writes the join
 * date to the player's own record, with a fee of zero for a joiner. A founding is noted in
 * GuildPending as soon as the guild exists, and each later step updates that note, so
 * FinishFounding can take up the work where it stopped, from the founding popup or from the hub.
 * The popups talk through events: GuildJoined carries a join onward, and GuildCacheChanged redraws
 * what is drawn from GuildCache.
 */
#include "game/guild/screens/guild_entry.h"

#include <algorithm>
#include <limits>

#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/catalogue/guild_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/guild/guild_display.h"
#include "game/guild/screens/guild_lobby.h"
#include "game/guild/screens/guild_pending.h"
#include "game/lobby/linked_screens.h"
#include "game/player/cost_data.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_data.h"
#include "game/player/guild_life.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// The backend's answer when a guild of that name exists.
constexpr std::string_view kNameTaken = "10008";
// A double, because CheckDay compares it with fractional hours; the toast casts it to whole hours.
constexpr double kNewcomerHours = 24;

// What the player writes into a guild on entering it.
std::string NewMemberRecord() {
    // Joiners send this record along with the join request. A founder has no such request, so
    // FinishFounding applies the same Create() to the stored record instead.
    return MemberExtra(ServerManager::UserUniqueID()).Create().ToJson();
}

// Pays what the founding still owes and writes the join date. The fee is taken only from Dia held, so the
// balance never goes below zero: Dia spent in between are not asked for twice.
void PayFounding(const Tracked* owner, std::function<void()> finished) {
    const auto held = CostData::info().GetReward(RewardType::Dia);
    // With 25000 Dia held the fee is the full 10000; with 7000 held it is 7000, and the founding
    // still completes. The lower bound turns a negative balance into a fee of 0.
    const int fee = static_cast<int>(std::clamp<std::int64_t>(held, 0, Popup_GuildCreate::needDia));
    PopUpManager::Network(true);
    API::JoinGuild(ServerManager::GetServerTime(), fee,
                   {owner, [owner, finished = std::move(finished)](const ApiCallBack& result) {
                        PopUpManager::Network(false);
                        if (!result.success) {
                            // A retry runs the whole function again, so the fee is worked out anew
                            // from the Dia held at that moment. The callback keeps its own copy of
                            // `finished` for this.
                            ShopPopups::NetworkError(owner,
                                                     [owner, finished] { PayFounding(owner, finished); });
                            return;
                        }
                        // Loaded again after the request and cleared only in its founding part, so
                        // a donation noted in the same record stays. The note has to be gone
                        // before finished() runs: that call may open the hub, whose ShowUI calls
                        // FinishFounding again and would pay a second time.
                        GuildPending pending = GuildPending::Load();
                        pending.founding = {};
                        pending.Save();
                        finished();
                    }});
}

}  // namespace

// Closes the popups stacked above the hub before the hub itself. The join and create popups are
// not in the list, since they serve a player who has no guild. A new popup that draws guild data
// needs its state added here.
void HideGuildPopups() {
    for (const PopUpState state :
         {PopUpState::Popup_GuildManage, PopUpState::Popup_GuildMemberInfo, PopUpState::Popup_GuildRename,
          PopUpState::Popup_GuildGuestbook, PopUpState::Popup_GuildPost, PopUpState::Popup_GuildRanking,
          PopUpState::Popup_GuildShop, PopUpState::Popup_GuildQuest, PopUpState::Popup_GuildDungeon,
          PopUpState::Popup_GuildDungeonRanking, PopUpState::Popup_GuildLobby, PopUpState::Popup_GuildMain}) {
        PopUpManager::ClosePopUp(state);
    }
}

REGISTER_COMPONENT(UiGuildElement);

void UiGuildElement::Load(const Element& element) {
    Component::Load(element);
    tName = node()->Find<Label>("tName");
    tLv = node()->Find<Label>("tLv");
    tMember = node()->Find<Label>("tMember");
    imgFlag = node()->Find<Image>("flag");
    btJoin = node()->Find("join");
    Expose("OnClick_Join", &UiGuildElement::OnClick_Join);
}

// Fills the cell from one search row. The id and the join action are kept because the click comes
// later, and both are replaced when the cell is reused for another search.
void UiGuildElement::SetUi(const GuildExtra& extra, const services::GuildEntry& entry, JoinAction join) {
    uid = entry.Uid;
    join_ = std::move(join);
    tName->SetText(entry.Name);
    tLv->SetText(Lan::Format("Str_Lv", GuildHelper::GetGuildLv(static_cast<int>(entry.Point))));
    tMember->SetText(Lan::Format("Str_GuildMember", entry.MemberCount, entry.MemberLimit));
    imgFlag->SetSprite(UserOption::GetCountryResource(extra.la));
    // A guild with 29 of 30 members shows the button, one with 30 of 30 does not.
    // Popup_GuildManage stores extra.l as the opposite of its open switch, so a closed guild is
    // still listed but offers no button.
    btJoin->SetActive(entry.MemberCount < entry.MemberLimit && !extra.l);
}

void UiGuildElement::OnClick_Join() {
    // A cell that SetUi has not filled holds an empty function, and calling that would throw.
    if (join_) {
        join_(uid);
    }
}

REGISTER_COMPONENT(Popup_GuildJoin);

void Popup_GuildJoin::Load(const Element& element) {
    UIPopUp::Load(element);
    inputField = node()->Find<InputField>("inputField");
    oEmpty = node()->Find("oEmpty");
    // The layout brings a single cell. SearchGuild asks ShowCell for one per row, with this vector
    // as the store.
    listElements = {node()->Find<UiGuildElement>("guild")};
    Expose("OnClick_Refresh", &Popup_GuildJoin::SearchGuild);
    Expose("OnClick_Join", &Popup_GuildJoin::OnClick_Join);
    Expose("OnClick_CreateGuild", &Popup_GuildJoin::OnClick_CreateGuild);
}

void Popup_GuildJoin::ShowUI() {
    UIPopUp::ShowUI();
    SearchGuild();
    // Points meant for a guild that the player has left since come back.
    SettlePendingDonation(this, [](bool) {});
    // Removing before adding keeps a single subscription even if the popup is shown twice without
    // being hidden between. With two, one join would run GuildJoined twice.
    EventManager::Remove_Event<UEventType::GuildJoined>(this);
    EventManager::Add_Event<UEventType::GuildJoined>(this, [this] { GuildJoined(); });
}

void Popup_GuildJoin::HideUI() {
    UIPopUp::HideUI();
    EventManager::Remove_Event<UEventType::GuildJoined>(this);
}

// Old rows are hidden before the request goes out, so no guild of the previous search can be
// pressed while the new one runs. An answer without a value is a failure and offers a retry; an
// answer with zero rows is a success and shows oEmpty.
void Popup_GuildJoin::SearchGuild() {
    HideCells(listElements);
    oEmpty->SetActive(false);
    PopUpManager::Network(true);
    ServerManager::instance().SearchGuild(this, [this](const auto& rows) {
        PopUpManager::Network(false);
        bool filled = rows.has_value();
        try {
            // `filled` is tested first in the condition, so `rows` is not dereferenced when the
            // answer holds no value.
            for (size_t i = 0; filled && i < rows->size(); ++i) {
                const services::GuildEntry& row = (*rows)[i];
                const GuildExtra extra = GuildExtra::FromJson(row.ExtraData);
                ShowCell(listElements, i)->SetUi(extra, row, [this](const std::string& uid) { Join(uid); });
            }
        } catch (const std::exception& error) {
            Log::Warning("A guild of the search is unreadable: {}", error.what());
            filled = false;
        }
        // One unreadable row discards the whole search. If the third row throws, the two cells
        // already shown are hidden again and the player gets the same retry as after a failed
        // request.
        if (!filled) {
            HideCells(listElements);
            ShopPopups::NetworkError(this, [this] { SearchGuild(); });
            return;
        }
        oEmpty->SetActive(rows->empty());
    });
}

void Popup_GuildJoin::OnClick_Join() {
    Join(inputField->text());
}

// Serves both the typed id and the cell buttons. The waiting time after an earlier guild is tested
// before the id, so a player who still has to wait sees that message even with an empty field.
void Popup_GuildJoin::Join(const std::string& guildUid) {
    const TimeSpan wait = GuildLife::TimeUntilAbleToJoin(ServerManager::GetServerTime());
    if (wait > TimeSpan::Zero()) {
        ToastManager::SetText(Lan::Format("Str_LeftTimeH", wait.Hours()));
        return;
    }
    if (guildUid.empty()) {
        ToastManager::SetText(Lan::Get("Str_JoinGuild"));
        return;
    }
    PopUpManager::Network(true);
    ServerManager::instance().JoinGuild(guildUid, NewMemberRecord(), this, [](bool joined) {
        PopUpManager::Network(false);
        if (joined) {
            // The callback captures nothing and only raises the event. This popup goes on in
            // GuildJoined because ShowUI subscribed it, and no longer does so once HideUI has
            // removed the subscription.
            EventManager::Invoke_Event<UEventType::GuildJoined>();
        } else {
            ShopPopups::NetworkError();
        }
    });
}

// Second half of a join: writes the join date, then reads the guild into the cache, and only then
// opens the hub. The retry starts from here and not from Join, because the backend already counts
// the player as a member. The network indicator stays on across both requests, so each way out has
// to switch it off.
void Popup_GuildJoin::GuildJoined() {
    ToastManager::SetText(Lan::Get("Str_GuildJoined"));
    PopUpManager::Network(true);
    API::JoinGuild(ServerManager::GetServerTime(), 0,
                   {this, [this](const ApiCallBack& result) {
                        if (!result.success) {
                            PopUpManager::Network(false);
                            ShopPopups::NetworkError(this, [this] { GuildJoined(); });
                            return;
                        }
                        ServerManager::instance().GuildInfo(this, [this](bool read) {
                            PopUpManager::Network(false);
                            if (!read) {
                                ShopPopups::NetworkError();
                                return;
                            }
                            HideUI();
                            GuildLife::CheckTicker();
                            OpenPopup(PopUpState::Popup_GuildMain);
                        });
                    }});
}

void Popup_GuildJoin::OnClick_CreateGuild() {
    if (auto* create = OpenPopup<Popup_GuildCreate>(PopUpState::Popup_GuildCreate)) {
        // Popup_GuildCreate calls this just before it hides itself, after the fee is paid and the
        // join date written. By then the hub finds no founding left to finish.
        create->onCreated = [this](bool created) {
            if (created) {
                HideUI();
                OpenPopup(PopUpState::Popup_GuildMain);
            }
        };
    }
}

REGISTER_COMPONENT(Popup_GuildCreate);

void Popup_GuildCreate::Load(const Element& element) {
    UIPopUp::Load(element);
    inputField = node()->Find<InputField>("inputField");
    tPrice = node()->Find<Label>("price/amount");
    Expose("OnClick_Create", &Popup_GuildCreate::OnClick_Create);
}

void Popup_GuildCreate::ShowUI() {
    UIPopUp::ShowUI();
    tPrice->SetText(UiTexts::SimplifyNumber(needDia));
}

void Popup_GuildCreate::OnClick_Create() {
    // Only a test: with 9999 Dia no request is sent. The Dia itself is taken in PayFounding, once
    // the guild exists, so a refused name costs nothing.
    if (!CostData::info().IsCost(RewardType::Dia, needDia)) {
        ShopPopups::NoCost();
        return;
    }
    const std::string name = inputField->text();
    if (name.empty()) {
        return;
    }
    GuildExtra extra;
    extra.la = ServerManager::Get().lan;
    extra.r = MainUiHelper::GetRandom(0, std::numeric_limits<int>::max());
    PopUpManager::Network(true);
    // A new guild starts with the member limit of level 1. Popup_GuildManage later lets the master
    // move it up to the limit of the level reached.
    ServerManager::instance().CreateGuild(
        name, extra.ToJson(), GuildHelper::GetGuildMemberLimit(1), this,
        [this](bool created, const std::string& errorCode) {
            PopUpManager::Network(false);
            if (!created) {
                ToastManager::SetText(
                    Lan::Get(errorCode == kNameTaken ? "Str_GuildAlreadyExist" : "Network_Error"));
                return;
            }
            // From here the guild exists: what follows is finished later if the player gives up now.
            GuildPending pending = GuildPending::Load();
            // Reads the new guild's id from GuildCache, so CreateGuild must have filled the cache
            // before it calls back. Replacing the whole founding part also puts memberStored back
            // to its default.
            pending.founding = {.guild = GuildCache::info()->GuildUid};
            pending.Save();
            FinishFounding(this, [this] {
                ToastManager::SetText(Lan::Get("Str_CreateGuild"));
                EventManager::Invoke_Event<UEventType::GuildCreated>();
                if (onCreated) {
                    onCreated(true);
                }
                HideUI();
            });
        });
}

// Picks the next step from the saved note. Without a founding it calls `finished` at once; with
// the member record still unwritten it writes that and then pays; otherwise it goes straight to
// the payment. It can therefore be called again at any stage.
void Popup_GuildCreate::FinishFounding(const Tracked* owner, std::function<void()> finished) {
    const GuildPending pending = GuildPending::Load();
    if (pending.founding.guild.empty()) {
        finished();
        return;
    }
    // A founder who has left, or who is now in another guild, has no record to write there, so
    // that step is skipped while the payment still runs.
    const bool stillThere =
        GuildCache::IsGuildJoined() && GuildCache::info()->GuildUid == pending.founding.guild;
    if (pending.founding.memberStored || !stillThere) {
        PayFounding(owner, std::move(finished));
        return;
    }
    PopUpManager::Network(true);
    // Through a fresh read, in case the founder's battles have written the record since.
    GuildLife::EditMyExtraData(
        owner, [](MemberExtra& mine) { mine.Create(); },
        [owner, finished = std::move(finished)](bool stored) {
            PopUpManager::Network(false);
            if (!stored) {
                ShopPopups::NetworkError(owner, [owner, finished] { FinishFounding(owner, finished); });
                return;
            }
            // Saved before the payment starts. If the payment then fails, or the game closes, the
            // next run skips the member record and only pays.
            GuildPending written = GuildPending::Load();
            written.founding.memberStored = true;
            written.Save();
            PayFounding(owner, finished);
        });
}

REGISTER_COMPONENT(Popup_GuildMain);

void Popup_GuildMain::Load(const Element& element) {
    UIPopUp::Load(element);
    tName = node()->Find<Label>("tName");
    tLv = node()->Find<Label>("tLv");
    imgIcon = node()->Find<Image>("crest");
    Expose("OnClick_Lobby", [] { OpenPopup(PopUpState::Popup_GuildLobby); });
    Expose("OnClick_Quest", [] { OpenPopup(PopUpState::Popup_GuildQuest); });
    // The shop and the dungeon ask CheckDay at each press, so they open as soon as the day is over
    // without the hub being shown again. Lobby and quests have no such wait.
    Expose("OnClick_Shop", [] {
        if (CheckDay(ServerManager::GetServerTime())) {
            OpenPopup(PopUpState::Popup_GuildShop);
        }
    });
    Expose("OnClick_Dungeon", [] {
        if (CheckDay(ServerManager::GetServerTime())) {
            OpenPopup(PopUpState::Popup_GuildDungeon);
        }
    });
}

void Popup_GuildMain::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
    EventManager::Remove_Event<UEventType::GuildCacheChanged>(this);
    EventManager::Add_Event<UEventType::GuildCacheChanged>(this, [this] { UpdateUi(); });
    // Takes up a founding that was interrupted earlier. With nothing pending it returns without a
    // request, so running it at each opening costs little.
    Popup_GuildCreate::FinishFounding(this, [] {});
}

void Popup_GuildMain::HideUI() {
    UIPopUp::HideUI();
    EventManager::Remove_Event<UEventType::GuildCacheChanged>(this);
}

void Popup_GuildMain::UpdateUi() {
    // A read that found no guild leaves the last one drawn; the guild's popups are closing by then.
    if (!GuildCache::IsGuildJoined()) {
        return;
    }
    const GuildCache& guild = *GuildCache::info();
    const int level = GuildHelper::GetGuildLv(static_cast<int>(guild.GuildPoint));
    tName->SetText(guild.GuildName);
    tLv->SetText(GuildDisplay::GetGuildLvString(level));
    imgIcon->SetSprite(GuildDisplay::GetIcon(level));
}

bool Popup_GuildMain::CheckDay(DateTime now) {
    if constexpr (Constant::IsEditor) {
        return true;
    }
    const double hours = (now - MainUiHelper::StringToDateTime(GuildData::info().l)).TotalHours();
    // Exactly 24 hours still counts as waiting. After 5.7 hours the toast says 24 - 5 = 19: the
    // elapsed time is cut to whole hours, which rounds the remaining 18.3 up.
    if (hours <= kNewcomerHours) {
        ToastManager::SetText(
            Lan::Format("Str_GuildWaitH", static_cast<int>(kNewcomerHours) - static_cast<int>(hours)));
        return false;
    }
    return true;
}

REGISTER_COMPONENT(Popup_GuildRename);

void Popup_GuildRename::Load(const Element& element) {
    UIPopUp::Load(element);
    inputField = node()->Find<InputField>("inputField");
    Expose("OnClick_Change", &Popup_GuildRename::OnClick_Change);
}

void Popup_GuildRename::ShowUI() {
    UIPopUp::ShowUI();
    // Drops a name typed at an earlier opening; OnClick_Change ignores the empty field, so a stray
    // press sends nothing.
    inputField->SetText("");
}

void Popup_GuildRename::OnClick_Change() {
    const std::string name = inputField->text();
    if (name.empty() || !GuildCache::IsGuildJoined()) {
        return;
    }
    const GuildCache& guild = *GuildCache::info();
    PopUpManager::Network(true);
    // EditGuild takes name, extra data and member limit together, so the two that stay the same
    // are sent along from the cache.
    ServerManager::instance().EditGuild(name, guild.GuildExtra.ToJson(), guild.GuildMemberLimit, this,
                                        [name](bool renamed) {
                                            PopUpManager::Network(false);
                                            // The guild may have gone while the request ran, so
                                            // the cache is tested again before it is written. The
                                            // name changes there only after the backend agreed,
                                            // and the event then redraws the hub and the lobby if
                                            // they are listening.
                                            if (!renamed || !GuildCache::IsGuildJoined()) {
                                                ShopPopups::NetworkError();
                                                return;
                                            }
                                            GuildCache::info()->GuildName = name;
                                            EventManager::Invoke_Event<UEventType::GuildCacheChanged>();
                                        });
}

}  // namespace game
