/*
 * Shows the guild from the inside: its level and notice, its members, donations, and the master's
 * settings. Popup_GuildLobby reads the guild first and the member rows second; each row's cell
 * opens a Popup_GuildMemberInfo whose buttons run actions the lobby supplied. A donation is taken
 * from the player first, noted in GuildPending and then sent to the guild, so
 * SettlePendingDonation can send it again or give the points back. Popup_GuildManage edits copies
 * of the settings and sends them in one request when it closes. GuildCache is the state these
 * popups share, and GuildCacheChanged tells them to redraw.
 */
#include "game/guild/screens/guild_lobby.h"

#include "engine/platform/device.h"
#include "engine/scene/element.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/catalogue/guild_helper.h"
#include "game/collection/shop/popup_reward_buy.h"
#include "game/display/hero_display.h"
#include "game/display/reward_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/lists.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/guild/guild_display.h"
#include "game/guild/screens/guild_entry.h"
#include "game/guild/screens/guild_pending.h"
#include "game/lobby/linked_screens.h"
#include "game/player/cost_data.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_life.h"
#include "game/player/server/server_manager.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// Any other grade shows the master's mark in the member list.
constexpr int kOrdinaryMember = 1;
// Has to match the number of Str_GuildInfo_ texts that OnClick_Tip shows.
constexpr int kGuildTips = 4;
// The hand-over is for good, so its question is asked in red.
constexpr Color kWarningRed{211 / 255.f, 47 / 255.f, 47 / 255.f, 1};

// The toast of a request that the backend turned down or that did not arrive.
void Refused() {
    ToastManager::SetText(Lan::Get("Network_Error"));
}

// Null both without a guild and when the member list has no entry for the player, so callers must
// test it. The result points into the cache's own list: use it at once and do not hold it across a
// request that may read the members again.
const MemberExtra* FindMine() {
    const GuildCache* guild = GuildCache::info();
    return guild ? FindEntry(guild->L_MemberExtra, &MemberExtra::uid, ServerManager::UserUniqueID())
                 : nullptr;
}

}  // namespace

REGISTER_COMPONENT(UiGuildMemberElement);

void UiGuildMemberElement::Load(const Element& element) {
    Component::Load(element);
    imgHero = node()->Find<Image>("hero");
    imgFlag = node()->Find<Image>("flag");
    oMaster = node()->Find("oMaster");
    tName = node()->Find<Label>("tName");
    tPoint = node()->Find<Label>("tPoint");
    tLastLogin = node()->Find<Label>("tLastLogin");
    Expose("OnClick_Info", &UiGuildMemberElement::OnClick_Info);
}

// Draws one member and keeps what the info card needs later. Cells are reused when the list is
// read again, so each field and each visibility is set every time, whatever the cell showed
// before.
void UiGuildMemberElement::SetUi(const services::GuildMember& row, MemberActions actions) {
    uid = row.Uuid;
    isMe = GuildLife::IsMe(uid);
    actions_ = std::move(actions);
    const MemberExtra member = GuildLife::ReadMember(row);
    imgHero->SetSprite(HeroDisplay::GetHeroIcon(member.h));
    // Set in both directions, because a cell whose last member had no known language must show its
    // flag again for the next one.
    imgFlag->node()->SetActive(member.la != SystemLanguage::Unknown);
    if (member.la != SystemLanguage::Unknown) {
        imgFlag->SetSprite(UserOption::GetCountryResource(member.la));
    }
    oMaster->SetActive(row.Grade != kOrdinaryMember);
    // The name is escaped before the gold tags go round it; escaping afterwards would hit these
    // tags too. From here on `nickname` is finished markup, and the info card draws it as it is.
    nickname = isMe ? Format("<b><color=#FFD700>{0}</color></b>",
                             EscapeMarkup(row.Nickname + " " + Lan::Get("Str_Me")))
                    : EscapeMarkup(row.Nickname);
    tName->SetText(nickname);
    point = row.Point;
    tPoint->SetText(
        Lan::Format("Str_DonatePoint", UiTexts::SimplifyNumber(static_cast<std::int64_t>(point))));
    // Kept as the raw date and not as the text drawn, since the info card formats it again when it
    // opens.
    lastLogin = row.LastLoginDate;
    tLastLogin->SetText(GuildDisplay::GetLastDate(lastLogin));
}

void UiGuildMemberElement::OnClick_Info() {
    if (auto* card = OpenPopup<Popup_GuildMemberInfo>(PopUpState::Popup_GuildMemberInfo)) {
        // Hands over the values of the last SetUi without a new request. The points appear in full
        // on the card, while the list shows them shortened.
        card->SetUi(uid, nickname, lastLogin, point, actions_);
    }
}

REGISTER_COMPONENT(Popup_GuildMemberInfo);

void Popup_GuildMemberInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    tName = node()->Find<Label>("tName");
    tLastLogin = node()->Find<Label>("tLastLogin");
    tPoint = node()->Find<Label>("tPoint");
    btBan = node()->Find("ban");
    btMaster = node()->Find("master");
    btExit = node()->Find("exit");
    Expose("OnClick_Ban", &Popup_GuildMemberInfo::OnClick_Ban);
    Expose("OnClick_Master", &Popup_GuildMemberInfo::OnClick_Master);
    Expose("OnClick_Exit", &Popup_GuildMemberInfo::OnClick_Exit);
}

void Popup_GuildMemberInfo::SetUi(const std::string& memberUid, const std::string& nickname,
                                  const std::string& lastLogin, double point, MemberActions actions) {
    uid = memberUid;
    // Replaced at each opening, because the one card serves all members and must act on the member
    // shown now.
    actions_ = std::move(actions);
    tName->SetText(nickname);
    tLastLogin->SetText(GuildDisplay::GetLastDate(lastLogin));
    tPoint->SetText(Lan::Format("Str_DonatePoint", static_cast<std::int64_t>(point)));
    // The master sees ban and hand-over on other members' cards and no button on their own. An
    // ordinary member sees exit on their own card and nothing on others. A master therefore has to
    // hand the guild over before the exit button appears.
    const bool master = GuildCache::info() && GuildCache::info()->IsGuildMaster();
    const bool mine = GuildLife::IsMe(uid);
    btBan->SetActive(master && !mine);
    btMaster->SetActive(master && !mine);
    btExit->SetActive(!master && mine);
}

// Shared by the three buttons: asks first, and acts only when the dialog is confirmed.
void Popup_GuildMemberInfo::Confirm(const char* warning, std::optional<Color> color,
                                    const std::function<void()>& action) {
    Popup_Common* dialog = Popup_Common::Show(Lan::Get(warning));
    if (color) {
        dialog->SetColor(*color);
    }
    // The lambda holds a copy of the action, so it still runs the right one if SetUi replaces
    // actions_ in the meantime. The card closes before the action starts, since what it shows may
    // no longer hold afterwards.
    dialog->SetCallBack(this, [this, action] {
        HideUI();
        if (action) {
            action();
        }
    });
}

void Popup_GuildMemberInfo::OnClick_Ban() {
    Confirm("Str_WarningBanMember", std::nullopt, actions_.onBanned);
}

void Popup_GuildMemberInfo::OnClick_Master() {
    Confirm("Str_WarningGuildMaster", kWarningRed, actions_.onMaster);
}

void Popup_GuildMemberInfo::OnClick_Exit() {
    Confirm("Str_GuildExitWarning", std::nullopt, actions_.onExit);
}

REGISTER_COMPONENT(Popup_GuildLobby);

void Popup_GuildLobby::Load(const Element& element) {
    UIPopUp::Load(element);
    tName = node()->Find<Label>("tName");
    tLv = node()->Find<Label>("tLv");
    tMember = node()->Find<Label>("tMember");
    tGuildID = node()->Find<Label>("tGuildID");
    tExp = node()->Find<Label>("tExp");
    imgGauge = node()->Find<Image>("gauge");
    imgIcon = node()->Find<Image>("crest");
    tExplain = node()->Find<Label>("tExplain");
    inputExplain = node()->Find<InputField>("inputExplain");
    btManage = node()->Find("manage");
    listElements = {node()->Find<UiGuildMemberElement>("member")};
    // Leaving the notice field is what saves it; there is no separate button for that.
    inputExplain->editEnded.Add(this, [this](const std::string& text) { OnEndEdit(text); });
    Expose("OnClick_Donate", &Popup_GuildLobby::OnClick_Donate);
    Expose("OnClick_Copy", &Popup_GuildLobby::OnClick_Copy);
    Expose("OnClick_Explanation", &Popup_GuildLobby::OnClick_Explanation);
    Expose("OnClick_Tip", &Popup_GuildLobby::OnClick_Tip);
    Expose("OnClick_GuestBook", [] { OpenPopup(PopUpState::Popup_GuildGuestbook); });
    Expose("OnClick_Ranking", [] { OpenPopup(PopUpState::Popup_GuildRanking); });
    Expose("OnClick_Manage", [] { OpenPopup(PopUpState::Popup_GuildManage); });
}

// The first drawing comes from the answer to RefreshGuildInfo and not from the event, so it does
// not depend on the subscription made after it.
void Popup_GuildLobby::ShowUI() {
    UIPopUp::ShowUI();
    RefreshGuildInfo();
    EventManager::Remove_Event<UEventType::GuildCacheChanged>(this);
    EventManager::Add_Event<UEventType::GuildCacheChanged>(this, [this] { UpdateUi(); });
}

void Popup_GuildLobby::HideUI() {
    UIPopUp::HideUI();
    EventManager::Remove_Event<UEventType::GuildCacheChanged>(this);
}

// Reads the guild, then the members, one request after the other. The member list is asked for
// only once the guild itself could be read.
void Popup_GuildLobby::RefreshGuildInfo() {
    HideCells(listElements);
    PopUpManager::Network(true);
    ServerManager::instance().GuildInfo(this, [this](bool read) {
        PopUpManager::Network(false);
        if (!read) {
            // Without the guild's own word there is nothing to show, and nothing safe to donate to.
            Refused();
            HideGuildPopups();
            return;
        }
        UpdateUi();
        UpdateMemberUi();
    });
}

// Redraws the header from the cache without any request, which makes it fit to run on each
// GuildCacheChanged. The member cells are left alone.
void Popup_GuildLobby::UpdateUi() {
    if (!GuildCache::IsGuildJoined()) {
        return;
    }
    const GuildCache& guild = *GuildCache::info();
    const int point = static_cast<int>(guild.GuildPoint);
    const int level = GuildHelper::GetGuildLv(point);
    const auto [held, need] = GuildHelper::GetGuildNeedPoint(point);
    tExp->SetText(Format("{0} / {1}", held, need));
    // With 300 points held of 1200 needed the gauge stands at 0.25. A need of zero leaves it empty
    // instead of dividing by zero.
    imgGauge->SetFill(need > 0 ? static_cast<float>(held) / static_cast<float>(need) : 0);
    tName->SetText(guild.GuildName);
    tMember->SetText(Lan::Format("Str_GuildMember", guild.GuildMemberCount, guild.GuildMemberLimit));
    tLv->SetText(GuildDisplay::GetGuildLvString(level));
    tGuildID->SetText(Lan::Format("Text_GuildID", guild.GuildUid));
    imgIcon->SetSprite(GuildDisplay::GetIcon(level));

    const bool master = guild.IsGuildMaster();
    const std::string& notice = guild.GuildExtra.ex;
    // Hides the parent, so the label's surroundings go with it. The master gets the input field in
    // its place.
    tExplain->node()->parent()->SetActive(!master);
    inputExplain->node()->SetActive(master);
    tExplain->SetText(notice.empty() ? Lan::Get("Str_NoExplain") : notice);
    // While the master is typing the field is left alone; otherwise a cache change arriving in
    // between would overwrite the unfinished text.
    if (master && !inputExplain->IsFocused()) {
        inputExplain->SetText(notice);
    }
    btManage->SetActive(master);
}

// Reads the member rows and fills one cell for each, then looks for a donation still waiting, then
// moves the player's own cell to the top.
void Popup_GuildLobby::UpdateMemberUi() {
    HideCells(listElements);
    PopUpManager::Network(true);
    GuildLife::ReadMemberRows(this, [this](const GuildLife::MemberRows& rows) {
        PopUpManager::Network(false);
        if (!rows) {
            Refused();
            return;
        }
        for (size_t i = 0; i < rows->size(); ++i) {
            const services::GuildMember& row = (*rows)[i];
            // Copied, because the actions run long after this callback, when the row they came
            // from may be gone.
            const std::string memberUid = row.Uuid;
            UiGuildMemberElement* cell = ShowCell(listElements, i);
            cell->SetUi(row, {.onBanned = [this, memberUid] { Ban(memberUid); },
                              .onMaster = [this, memberUid] { HandOver(memberUid); },
                              .onExit = [this] { Exit(); }});
            // Puts the cells back in the order of the rows. The previous run moved the player's
            // own cell to the front, and cells are reused.
            cell->node()->SetSiblingIndex(static_cast<int>(i));
        }
        // A good moment for points that did not arrive earlier: the members have just been read,
        // and SettlePendingDonation needs the player's own record.
        if (GuildPending::Load().donation.point > 0) {
            SendPendingDonation();
        }
        // Runs after all cells have their place, since moving one during the loop would upset the
        // indices set after it. Rows A, B, me end up as me, A, B. Hidden cells are skipped because
        // isMe may still be set from a longer list.
        for (const Handle<UiGuildMemberElement>& cell : listElements) {
            if (cell->node()->IsActiveSelf() && cell->isMe) {
                cell->node()->SetAsFirstSibling();
            }
        }
    });
}

void Popup_GuildLobby::Ban(const std::string& memberUid) {
    PopUpManager::Network(true);
    ServerManager::instance().GuildMemberBan(GuildCache::info()->GuildUid, memberUid, this,
                                             [this](bool done) {
                                                 PopUpManager::Network(false);
                                                 if (!done) {
                                                     Refused();
                                                     return;
                                                 }
                                                 // The member is gone from the backend's rows, so the
                                                 // list is read again instead of hiding a single
                                                 // cell.
                                                 UpdateMemberUi();
                                             });
}

void Popup_GuildLobby::HandOver(const std::string& memberUid) {
    PopUpManager::Network(true);
    ServerManager::instance().GuildMemberChangeMaster(GuildCache::info()->GuildUid, memberUid, this,
                                                      [this](bool done) {
                                                          PopUpManager::Network(false);
                                                          if (!done) {
                                                              Refused();
                                                              return;
                                                          }
                                                          // Reads the guild as well as the members: the manage
                                                          // button and the notice field depend on who is
                                                          // master, and that has just changed.
                                                          RefreshGuildInfo();
                                                      });
}

void Popup_GuildLobby::Exit() {
    PopUpManager::Network(true);
    ServerManager::instance().GuildPersonalWithdraw(this, [](bool done) {
        PopUpManager::Network(false);
        if (!done) {
            Refused();
            return;
        }
        // The cache is told of the exit first, so CheckTicker and the closing popups work with its
        // state after leaving.
        GuildCache::info()->Exit();
        GuildLife::CheckTicker();
        PopUpManager::HideAll();
    });
}

void Popup_GuildLobby::OnClick_Donate() {
    const int held = static_cast<int>(CostData::info().GetReward(RewardType::GuildPoint));
    // An amount of zero is enough, as this reward only supplies the name, text and icon for the
    // dialog.
    const Reward point = Reward::GetReward(RewardType::GuildPoint, std::int64_t{0});
    if (auto* dialog = OpenPopup<Popup_RewardBuy>(PopUpState::Popup_RewardBuy)) {
        dialog
            ->SetUi(RewardDisplay::GetName(point), RewardDisplay::GetExplain(point),
                    RewardDisplay::GetIcon(point))
            ->SetAction(Lan::Get("Str_Donate"))
            ->SetUi(held, 1, 10, RewardType::GuildPoint, [this](int n) { Donate(n); });
    }
}

// Asks, reads the members, spends the points, notes them, then sends them. Spending and sending
// are two requests, and the note saved between them keeps the points from being lost if the second
// one fails.
void Popup_GuildLobby::Donate(int n) {
    if (n <= 0) {
        return;
    }
    Popup_Common::Show(Lan::Get("Str_WarningDonate"))->SetCallBack(this, [this, n] {
        PopUpManager::Network(true);
        // The member record goes with the points, so it is read first: a failed read spends nothing.
        GuildLife::ReadMembers(this, [this, n](bool read) {
            // Fixed before the points are spent, so the note names the guild the player was in
            // when confirming, even if the cache changes during the request.
            const std::string guildUid = GuildCache::IsGuildJoined() ? GuildCache::info()->GuildUid : "";
            if (!read || !FindMine()) {
                PopUpManager::Network(false);
                Refused();
                return;
            }
            // Compared with the balance after the call, because a successful answer alone does not
            // prove that points were spent. Giving 10 out of 30 leaves 20 and goes on; giving 10
            // out of 5, or a balance that did not fall, ends in NoCost.
            const std::int64_t before = CostData::info().GetReward(RewardType::GuildPoint);
            API::DonatePoint(n, {this, [this, n, before, guildUid](const ApiCallBack& result) {
                                     const std::int64_t after =
                                         CostData::info().GetReward(RewardType::GuildPoint);
                                     if (!result.success) {
                                         PopUpManager::Network(false);
                                         Refused();
                                         return;
                                     }
                                     // The rule spends nothing when the points are not held.
                                     if (before < n || after >= before) {
                                         PopUpManager::Network(false);
                                         ShopPopups::NoCost();
                                         return;
                                     }
                                     GuildPending pending = GuildPending::Load();
                                     if (pending.donation.guild != guildUid) {
                                         pending.donation = {.guild = guildUid};
                                     }
                                     // Adds to what is still waiting for this guild: 20 unsent
                                     // points and 5 new ones go out together as 25.
                                     pending.donation.point += n;
                                     // Has to be saved before the sending starts, as
                                     // SettlePendingDonation loads the note afresh and does not
                                     // take the amount from here.
                                     pending.Save();
                                     PopUpManager::Network(false);
                                     SendPendingDonation();
                                 }});
        });
    });
}

// Deals with the noted points in one of two ways: back to the player when the guild they were
// meant for is no longer theirs, otherwise on to the guild. `sent` is called only after a sending
// attempt, with its result; with nothing noted, with points given back, or without the player's
// own record, it is not called.
void SettlePendingDonation(const Tracked* owner, std::function<void(bool)> sent) {
    const GuildPending pending = GuildPending::Load();
    if (pending.donation.point <= 0) {
        return;
    }
    // Loads the note again when the answer comes and empties only the donation, so a founding in
    // the same note is kept.
    const auto cleared = [] {
        GuildPending done = GuildPending::Load();
        done.donation = {};
        done.Save();
    };
    // The guild is gone or is a different one. The whole noted sum returns as a reward, and the
    // note is cleared only on success, so a failed attempt is repeated at the next call.
    if (!GuildCache::IsGuildJoined() || GuildCache::info()->GuildUid != pending.donation.guild) {
        PopUpManager::Network(true);
        API::GetOnlyRewards({Reward::GetReward(RewardType::GuildPoint, std::int64_t{pending.donation.point})},
                            {owner, [cleared](const ApiCallBack& result) {
                                 PopUpManager::Network(false);
                                 if (result.success) {
                                     cleared();
                                 }
                             }});
        return;
    }
    const MemberExtra* mine = FindMine();
    if (!mine) {
        // Sent with the record that the next member read brings.
        return;
    }
    PopUpManager::Network(true);
    // Sends the member record together with the points, which is why a missing record stops the
    // sending above.
    ServerManager::instance().GuildPersonalAddPoint(pending.donation.point, mine->ToJson(), owner,
                                                    [cleared, sent = std::move(sent)](bool added) {
                                                        PopUpManager::Network(false);
                                                        // The note is cleared before `sent` runs. The lobby
                                                        // answers with RefreshGuildInfo, which leads back to
                                                        // UpdateMemberUi and its look at the same note;
                                                        // points still noted there would be sent twice.
                                                        if (added) {
                                                            cleared();
                                                        }
                                                        sent(added);
                                                    });
}

// After a success the guild and its members are read again to show the new points. After a failure
// the retry sends the full noted sum and spends nothing further from the player.
void Popup_GuildLobby::SendPendingDonation() {
    SettlePendingDonation(this, [this](bool sent) {
        if (sent) {
            RefreshGuildInfo();
        } else {
            ShopPopups::NetworkError(
                this, [this] { SendPendingDonation(); }, {}, "Str_RetryExplain");
        }
    });
}

void Popup_GuildLobby::OnEndEdit(const std::string& text) {
    // An empty text keeps the old notice, and an unchanged one sends no request, so merely leaving
    // the field costs nothing.
    if (text.empty() || !GuildCache::IsGuildJoined() || text == GuildCache::info()->GuildExtra.ex) {
        return;
    }
    GuildCache& guild = *GuildCache::info();
    // Set in the cache first, because the request is built from the cache's whole extra data.
    guild.GuildExtra.ex = text;
    PopUpManager::Network(true);
    ServerManager::instance().EditGuild(guild.GuildName, guild.GuildExtra.ToJson(), guild.GuildMemberLimit,
                                        this, [](bool done) {
                                            PopUpManager::Network(false);
                                            if (!done) {
                                                Refused();
                                            }
                                        });
}

// Copies the bare id, which is what the input field of Popup_GuildJoin expects, and not the
// label's formatted text.
void Popup_GuildLobby::OnClick_Copy() {
    if (GuildCache::IsGuildJoined()) {
        Clipboard::Set(GuildCache::info()->GuildUid);
        ToastManager::SetText(Lan::Get("Str_CopyExplain"));
    }
}

void Popup_GuildLobby::OnClick_Explanation() {
    if (GuildCache::IsGuildJoined()) {
        Clipboard::Set(GuildCache::info()->GuildExtra.ex);
        ToastManager::SetText(Lan::Get("Str_CopyExplain"));
    }
}

void Popup_GuildLobby::OnClick_Tip() {
    Popup_Info::ShowNumbered("Str_GuildInfo", "Str_GuildInfo_{0}", kGuildTips);
}

REGISTER_COMPONENT(Popup_GuildManage);

void Popup_GuildManage::Load(const Element& element) {
    UIPopUp::Load(element);
    tLimit = node()->Find<Label>("tLimit");
    onOff = node()->Find<Toggle>("onOff");
    Expose("OnClick_Minus", &Popup_GuildManage::OnClick_Minus);
    Expose("OnClick_Plus", &Popup_GuildManage::OnClick_Plus);
    Expose("OnClick_OnOff", &Popup_GuildManage::OnClick_OnOff);
    Expose("OnClick_ChangeName", &Popup_GuildManage::OnClick_ChangeName);
    Expose("OnClick_DeleteGuild", &Popup_GuildManage::OnClick_DeleteGuild);
}

// Takes working copies of the settings. The buttons change only these, and the cache stays as it
// is until HideUI writes them.
void Popup_GuildManage::ShowUI() {
    UIPopUp::ShowUI();
    changed = false;
    if (!GuildCache::IsGuildJoined()) {
        return;
    }
    const GuildCache& guild = *GuildCache::info();
    limit = guild.GuildMemberLimit;
    open = !guild.GuildExtra.l;
    // The highest member limit that the guild's present level allows; OnClick_Plus stops there.
    cap = GuildHelper::GetGuildMemberLimit(GuildHelper::GetGuildLv(static_cast<int>(guild.GuildPoint)));
    ShowLimit();
    // Sets the switch without raising its change event. A notification here could reach
    // OnClick_OnOff, which flips `open` and marks the settings as changed.
    onOff->SetOnWithoutNotify(open);
}

void Popup_GuildManage::ShowLimit() {
    tLimit->SetText(Format("{0} / {1}", limit, cap));
}

// Closing is what saves. Without changes the popup closes at once; with changes it stays open
// until the backend accepts them. Five presses on plus, from 20 to 25, thus make one request with
// 25.
void Popup_GuildManage::HideUI() {
    if (!changed || !GuildCache::IsGuildJoined()) {
        UIPopUp::HideUI();
        return;
    }
    GuildCache& guild = *GuildCache::info();
    guild.GuildExtra.l = !open;
    guild.GuildMemberLimit = limit;
    PopUpManager::Network(true);
    ServerManager::instance().EditGuild(guild.GuildName, guild.GuildExtra.ToJson(), limit, this,
                                        [this](bool done) {
                                            PopUpManager::Network(false);
                                            if (!done) {
                                                // Closing again tries again; the cache holds the new values
                                                // meanwhile.
                                                Refused();
                                                return;
                                            }
                                            changed = false;
                                            EventManager::Invoke_Event<UEventType::GuildCacheChanged>();
                                            // Calls the base class by name. The popup's own HideUI
                                            // is the function that started this request, and only
                                            // the base does the actual closing.
                                            UIPopUp::HideUI();
                                        });
}

void Popup_GuildManage::OnClick_Minus() {
    // The limit can go from 2 down to 1 and no lower.
    if (limit < 2) {
        return;
    }
    --limit;
    changed = true;
    ShowLimit();
}

void Popup_GuildManage::OnClick_Plus() {
    // Also holds when the limit already lies above the cap: it can then only be lowered.
    if (limit >= cap) {
        return;
    }
    ++limit;
    changed = true;
    ShowLimit();
}

void Popup_GuildManage::OnClick_OnOff() {
    open = !open;
    // Keeps the switch in step with `open`, which is the value that gets saved, and again raises
    // no second change event.
    onOff->SetOnWithoutNotify(open);
    changed = true;
}

void Popup_GuildManage::OnClick_ChangeName() {
    OpenPopup(PopUpState::Popup_GuildRename);
}

void Popup_GuildManage::OnClick_DeleteGuild() {
    if (!GuildCache::IsGuildJoined()) {
        return;
    }
    // Only a guild whose master is its last member can be deleted; with 2 or more members the
    // toast explains this and no question is asked.
    if (GuildCache::info()->GuildMemberCount != 1) {
        ToastManager::SetText(Lan::Get("Str_GuildDeleteWarning"));
        return;
    }
    // The request goes out only after the dialog is confirmed. A refusal leaves the popup open,
    // with the unsaved changes still marked.
    Popup_Common::Show(Lan::Get("Str_WarningGuildExit"))->SetCallBack(this, [this] {
        PopUpManager::Network(true);
        ServerManager::instance().GuildDelete(GuildCache::info()->GuildUid, this, [this](bool done) {
            PopUpManager::Network(false);
            if (!done) {
                Refused();
                return;
            }
            // Nothing is left to write the changes to.
            changed = false;
            PopUpManager::HideAll();
        });
    });
}

}  // namespace game
