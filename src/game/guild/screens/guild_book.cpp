/*
 * Three guild popups: the quests with their rewards, the guest book, and the form that writes an
 * entry in it. Guest book entries live in the record of the member who wrote them, so the book is
 * gathered from all cached members, while writing and deleting go through
 * GuildLife::EditMyExtraData on the player's own record. The popups redraw as a whole through
 * UpdateUi, which reads the cached data and the server's time again.
 */
#include "game/guild/screens/guild_book.h"

#include <algorithm>

#include "engine/scene/element.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/catalogue/quest_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/game_page/ui_mission_element.h"
#include "game/lobby/linked_screens.h"
#include "game/player/cost_data.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_life.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

REGISTER_COMPONENT(Popup_GuildQuest);

void Popup_GuildQuest::Load(const Element& element) {
    UIPopUp::Load(element);
    // The list starts with the template's one cell; UpdateUi asks ShowCell for as many as there
    // are quests.
    listElements = {node()->Find<UiMissionElement>("quest")};
    btGetAll = node()->Find("getAll");
    tLeftTime = node()->Find<Label>("tLeftTime");
    timeFlow = node()->Find<UiTimeFlow>("timeFlow");
    Expose("OnClick_GetAllRewards", &Popup_GuildQuest::OnClick_GetAllRewards);
}

void Popup_GuildQuest::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

void Popup_GuildQuest::UpdateUi() {
    const DateTime now = ServerManager::GetServerTime();
    QuestData::Quest& quests = *QuestData::info().GetQuest(QuestSort::Guild);
    // Comes before the rows and the time left are read, so that both reflect whatever this check
    // changes, at the same `now`.
    quests.CheckTimer(now);

    HideCells(listElements);
    const std::vector<QuestType> types = QuestHelper::GetChartQuests(QuestSort::Guild);
    std::vector<UiMissionElement*> rows;
    for (size_t i = 0; i < types.size(); ++i) {
        UiMissionElement* row = ShowCell(listElements, i);
        row->SetUi(quests, quests.GetElement(types[i]));
        row->SetCallBack(
            this, [this](const UiMissionElement* claimed) { OnClickedGetReward(claimed); },
            &UiMissionElement::CloseAllAndGo);
        rows.push_back(row);
    }
    // Claimed quests sink, claimable ones rise, and the button that claims them all stays on top.
    SortClaimRows(rows, ClaimWalk::FromFirst);
    btGetAll->SetAsFirstSibling();
    // With no claimable quest, or no quests at all, the button is hidden.
    btGetAll->SetActive(std::ranges::any_of(rows, &UiMissionElement::IsGetAble));

    const auto show = [label = tLeftTime](TimeSpan left) { label->SetText(UiTexts::GetLeftDate(left)); };
    const TimeSpan left = quests.GetLeftTime(now);
    // Written by hand because SetTimer does not report the starting value, and starts nothing when
    // no time is left.
    show(left);
    // Both coming back to the app and reaching the end run UpdateUi, which starts a new countdown
    // from the server's time. With 2.5 seconds left the ticks leave 1.5, then 0.5, then nothing,
    // so the end comes about half a second early and the restart covers the rest.
    timeFlow->SetTimer(
        this, left, show, [this] { UpdateUi(); }, [this] { UpdateUi(); });
}

void Popup_GuildQuest::OnClickedGetReward(const UiMissionElement* row) {
    // The row is used only to name the quest and is not captured, because UpdateUi hides and
    // refills the cells.
    API::GetQuestElementReward(row->questSort, row->questType, ShopPopups::WaitForRewards(this, [this] {
                                   UpdateUi();
                                   GuildLife::CheckTicker();
                               }));
}

void Popup_GuildQuest::OnClick_GetAllRewards() {
    API::GetQuestAllReward(QuestSort::Guild, ShopPopups::WaitForRewards(this, [this] {
                               UpdateUi();
                               GuildLife::CheckTicker();
                           }));
}

REGISTER_COMPONENT(UiGuildGuestBookElement);

void UiGuildGuestBookElement::Load(const Element& element) {
    Component::Load(element);
    tName = node()->Find<Label>("tName");
    tText = node()->Find<Label>("tText");
    tAge = node()->Find<Label>("tAge");
    btDelete = node()->Find("delete");
    Expose("OnClick_Delete", &UiGuildGuestBookElement::OnClick_Delete);
}

void UiGuildGuestBookElement::SetUi(const std::string& nickname, DateTime now,
                                    const MemberExtra::Book& entry) {
    tName->SetText(nickname);
    tText->SetText(entry.s);
    tAge->SetText(UiTexts::GetLeftDateShort(now - MainUiHelper::StringToDateTime(entry.d)));
    // Kept for OnClick_Delete, which names the entry to remove by this number and not by its place
    // in the list.
    index = entry.i;
    // Nicknames are unique, so the player's own entries are known by it.
    btDelete->SetActive(nickname == ServerManager::GetNickName());
}

void UiGuildGuestBookElement::OnClick_Delete() {
    PopUpManager::Network(true);
    // The index is copied into the edit, since the cell may show another entry by the time the
    // record has been read.
    GuildLife::EditMyExtraData(
        this, [i = index](MemberExtra& mine) { mine.RemoveBook(i); },
        [this](bool deleted) {
            // Comes first, so that the Network(true) above is undone on failure as well as on
            // success.
            PopUpManager::Network(false);
            if (!deleted) {
                ShopPopups::NetworkError();
                return;
            }
            ToastManager::SetText(Lan::Get("Str_Completed"));
            node()->SetActive(false);
        });
}

REGISTER_COMPONENT(Popup_GuildGuestbook);

void Popup_GuildGuestbook::Load(const Element& element) {
    UIPopUp::Load(element);
    listElements = {node()->Find<UiGuildGuestBookElement>("entry")};
    oEmpty = node()->Find("oEmpty");
    Expose("OnClick_Write", &Popup_GuildGuestbook::OnClick_Write);
}

void Popup_GuildGuestbook::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

void Popup_GuildGuestbook::UpdateUi() {
    // Points into the cached members instead of copying their texts, so the lines hold only while
    // that cache is unchanged; they are not kept beyond this method.
    struct Line {
        const MemberExtra::Book* entry;
        const std::string* nickname;
        DateTime posted;
    };
    std::vector<Line> lines;
    if (const GuildCache* guild = GuildCache::info()) {
        for (const MemberExtra& member : guild->L_MemberExtra) {
            for (const MemberExtra::Book& entry : member.l_b) {
                lines.push_back({&entry, &member.n, MainUiHelper::StringToDateTime(entry.d)});
            }
        }
    }
    // Oldest entries come first, and entries with the same time keep the order in which the
    // members were walked.
    std::ranges::stable_sort(lines, {}, &Line::posted);
    const DateTime now = ServerManager::GetServerTime();
    HideCells(listElements);
    for (size_t i = 0; i < lines.size(); ++i) {
        ShowCell(listElements, i)->SetUi(*lines[i].nickname, now, *lines[i].entry);
    }
    oEmpty->SetActive(lines.empty());
}

void Popup_GuildGuestbook::OnClick_Write() {
    // OpenPopup may give null, and then there is nothing to attach to. Otherwise the book is drawn
    // again when the form calls back.
    if (UIPopUp* post = OpenPopup(PopUpState::Popup_GuildPost)) {
        post->AddCallBack(this, [this] { UpdateUi(); });
    }
}

REGISTER_COMPONENT(Popup_GuildPost);

void Popup_GuildPost::Load(const Element& element) {
    UIPopUp::Load(element);
    inputField = node()->Find<InputField>("inputField");
    // The limit comes from the same constant as the record's, so the field stops the player at the
    // length a post may have.
    inputField->SetCharacterLimit(static_cast<int>(MemberExtra::kBookPostLength));
    Expose("OnClick_Write", &Popup_GuildPost::OnClick_Write);
}

void Popup_GuildPost::ShowUI() {
    UIPopUp::ShowUI();
    // Clears what was typed the last time the form was open.
    inputField->SetText("");
}

// Checks the text and the daily timer before any request is sent. One `now` serves the check, the
// entry and the timer, so a post sent just before the day changes is counted for the day on which
// it was written.
void Popup_GuildPost::OnClick_Write() {
    const std::string text = inputField->text();
    if (text.empty()) {
        return;
    }
    const DateTime now = ServerManager::GetServerTime();
    if (CostData::info().GetTimerCount(kDailyTimer, now) > 0) {
        ToastManager::SetText(Lan::Get("Str_GuestBookWarning"));
        return;
    }
    PopUpManager::Network(true);
    // Through a fresh read of the player's own record, so that nothing else of it is lost.
    GuildLife::EditMyExtraData(
        this,
        [text, now](MemberExtra& mine) {
            mine.Check();
            mine.AddBook(text, now);
        },
        [this, now](bool posted) {
            PopUpManager::Network(false);
            if (!posted) {
                ShopPopups::NetworkError();
                return;
            }
            ToastManager::SetText(Lan::Get("Str_Completed"));
            HideUI();
            // Counted only after the server has taken the post, so a failed attempt does not use
            // up the day's entry.
            API::DoTimer(kDailyTimer, now, {});
        });
}

}  // namespace game
