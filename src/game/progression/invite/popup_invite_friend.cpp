/*
 * Shows how many friends entered the player's code, pays the milestones they reach, and leads to
 * the popup for entering a code. The position of a milestone in ListReward ties everything
 * together: the row that shows it, the counter that marks it as claimed and the index sent with a
 * claim. UpdateUi reads all of this again from CostData, and runs on opening, after a claim, from
 * the callback of the code popup and when the countdown ends. The lock it shows is also what
 * decides whether a code may be entered.
 */
#include <array>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/scene/element.h"
#include "engine/scene/timers.h"
#include "engine/ui/label.h"
#include "game/display/ui_texts.h"
#include "game/foundation/constant.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/player/cost_data.h"
#include "game/player/server/server_manager.h"
#include "game/progression/invite/pending_invite.h"
#include "game/transactions/api.h"
#include "services/services.h"

namespace game {

namespace {

struct Milestone {
    // The number of friends from which the reward can be claimed; a higher number counts too.
    int friends;
    Reward reward;
};

// In the order of their rows.
std::array<Milestone, 6> ListReward() {
    using enum RewardType;
    // A new entry belongs at the end: one put in the middle would move those behind it to other
    // claim counters. The array size and the number of rows in the layout must grow with it.
    return {{{1, Reward::GetReward(Dia, std::int64_t{500})},
             {2, Reward::GetReward(ItemKeyA, 15, 103)},
             {4, Reward::GetReward(TowerKeyA, 5, 104)},
             {7, Reward::GetReward(Cube_Random, std::int64_t{10})},
             {10, Reward::GetReward(RandTower, 3, 2)},
             {15, Reward::GetReward(RandHero, 2, 2)}}};
}

// Milestone 0 uses Friend_Reward_1 and milestone 5 the value five above it, so these enum values
// must stay consecutive and in the same order as the rewards.
EtcType ClaimCounter(int milestone) {
    return EtcType{ToInt(EtcType::Friend_Reward_1) + milestone};
}

std::string Escaped(std::string_view text) {
    std::string out;
    // Taken as unsigned because isalnum is undefined for negative values, which a plain char can
    // give for bytes above 127.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Works byte by byte: a space becomes %20 and a line break %0A, and a letter of
            // several UTF-8 bytes becomes several such groups.
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

// The desktop has no share sheet: the invitation goes to the player's mail program, addressed to nobody yet.
bool Share(const std::string& subject, const std::string& text, const std::string& link) {
    // Text and link are joined before they are escaped, so the line break between them is escaped
    // too. The result is whatever opening the link returns.
    return services::Services::Get().links.Open("mailto:?subject=" + Escaped(subject) +
                                                "&body=" + Escaped(text + "\n" + link));
}

}  // namespace

// One milestone: how many friends it needs, what it pays, and its claim.
class UiInviteFriendRewardElement : public Component {
public:
    void Load(const Element& element) override {
        tIdx = node()->Find<Label>("tIdx");
        oBtnGet = node()->Find("oBtnGet");
        uiRewardElement = node()->FindInChildren<UiRewardElement>();
        Expose("OnClick_GetReward", &UiInviteFriendRewardElement::OnClick_GetReward);
    }

    // Sets what stays the same for the life of the row, and is called once from Load. The other
    // overload sets what changes with each update.
    void SetUi(int index, const Reward& reward, std::function<void(UiInviteFriendRewardElement*)> clicked) {
        idx = index;
        uiRewardElement->SetReward(reward);
        onClicked = std::move(clicked);
    }

    void SetUi(bool isAbleToGet, bool isAlreadyGet, int friendCnt, int needCnt) {
        oBtnGet->SetActive(isAbleToGet && !isAlreadyGet);
        // With three friends of four needed the label reads "3 / 4"; once claimed, the text for
        // completed takes its place.
        tIdx->SetText(isAlreadyGet ? Lan::Get("Str_Completed") : Format("{0} / {1}", friendCnt, needCnt));
    }

    void OnClick_GetReward() {
        if (onClicked) {
            onClicked(this);
        }
    }

    // The position in ListReward, which the claim uses to find both the reward and its counter.
    int idx = 0;

private:
    Handle<Label> tIdx;
    Handle<Node> oBtnGet;
    Handle<UiRewardElement> uiRewardElement;
    std::function<void(UiInviteFriendRewardElement*)> onClicked;
};
REGISTER_COMPONENT(UiInviteFriendRewardElement);

// The player's own friend code, the friends who entered it with their milestones, and the way to enter the
// code of the friend who invited the player, once a week.
class Popup_InviteFriend : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        tFriendCnt = node()->Find<Label>("tFriendCnt");
        tNickName = node()->Find<Label>("tNickName");
        trInvite = node()->Find("trInvite");
        oLock = node()->Find("oLock");
        tLeftTime = node()->Find<Label>("tLeftTime");
        timeFlow = node()->Find<UiTimeFlow>("timeFlow");
        for (UiInviteFriendRewardElement* row : node()->AllInChildren<UiInviteFriendRewardElement>()) {
            listElements.emplace_back(row);
        }
        // Checked once here, because the loop below and UpdateUi index the rows by milestone
        // without a check of their own. Rows beyond the milestones are allowed and are left as
        // they are.
        if (listElements.size() < ListReward().size()) {
            Fail("Popup_InviteFriend has {} milestone rows, fewer than its milestones", listElements.size());
        }
        for (size_t i = 0; i < ListReward().size(); ++i) {
            listElements[i]->SetUi(static_cast<int>(i), ListReward()[i].reward,
                                   [this](UiInviteFriendRewardElement* row) { OnClick_GetReward(row); });
        }
        Expose("OnClick_InviteFriend", &Popup_InviteFriend::OnClick_InviteFriend);
        Expose("OnClick_CopyNickName", &Popup_InviteFriend::OnClick_CopyNickName);
        Expose("OnClick_InputCode", &Popup_InviteFriend::OnClick_InputCode);
    }

    // The popup is drawn before the outstanding payment is tried, so it opens with the lock
    // already in place. The callback draws it again when that payment has been made or given up.
    void ShowUI() override {
        UIPopUp::ShowUI();
        tFriendCnt->SetText("");
        UpdateUi();
        tNickName->SetText(ServerManager::UserUniqueID());
        // A friend's code that was mailed but not yet paid for.
        PendingInvite::Claim(this, [this](bool) { UpdateUi(); });
    }

    void UpdateUi() {
        const CostData& cost = CostData::info();
        const auto friends = static_cast<int>(cost.GetReward(RewardType::InviteFriend));
        tFriendCnt->SetText(Lan::Format("Friend_Invite_Count", friends));
        const auto milestones = ListReward();
        for (size_t i = 0; i < milestones.size(); ++i) {
            // Any value above zero means claimed, whatever the number of friends is now.
            const bool claimed = cost.GetEtc(ClaimCounter(static_cast<int>(i))) > 0;
            listElements[i]->SetUi(friends >= milestones[i].friends, claimed, friends, milestones[i].friends);
        }

        // Read once, so that the lock and the time left are worked out from the same moment.
        const DateTime now = ServerManager::GetServerTime();
        // An unpaid invitation locks as well: its code has been sent, and a second one must not be
        // entered while the payment for the first is open.
        const bool locked =
            PendingInvite::Has() || CostData::info().GetTimerCount(TimerType::InviteFriend, now) != 0;
        oLock->SetActive(locked);
        // Ends the countdown of the last update even if no new one follows, so an old timer cannot
        // go on writing into the label after the lock is gone.
        timeFlow->Dispose();
        if (locked) {
            // The lock runs to Sunday night and not for seven days from its start, so a code
            // entered late in the week locks for less time.
            const TimeSpan left = MainUiHelper::GetSundayNight(now) - now;
            tLeftTime->SetText(UiTexts::GetLeftDate(left));
            // Given for both of the last two callbacks, so the lock is worked out afresh whichever
            // of them runs.
            const auto again = [this] { UpdateUi(); };
            timeFlow->SetTimer(
                this, left, [this](TimeSpan rest) { tLeftTime->SetText(UiTexts::GetLeftDate(rest)); }, again,
                again);
        }
    }

private:
    void OnClick_GetReward(const UiInviteFriendRewardElement* row) {
        // The reward is looked up by the row's index in the same table that filled the row, so
        // what is claimed is what was shown.
        API::GetInviteReward(row->idx, {ListReward().at(row->idx).reward},
                             ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
    }

    void OnClick_InputCode() {
        // Tests the lock as it is shown, so what the player sees and what a press does agree. A
        // change in the data counts from the next UpdateUi.
        if (oLock->IsActiveSelf()) {
            ToastManager::SetText(Lan::Get("Friend_Already_Invite"));
            return;
        }
        // The callback updates this popup, since a code entered there changes the lock and the
        // countdown.
        PopUpManager::Show(PopUpState::Popup_FriendCode)->AddCallBack(this, [this] { UpdateUi(); });
    }

    void OnClick_CopyNickName() {
        // Copies what the label shows, which ShowUI has set to the user's ID.
        Clipboard::Set(tNickName->text());
        ToastManager::SetText(Lan::Get("Str_CopyExplain"));
    }

    void OnClick_InviteFriend() {
        // For this store the path is copied and shown for the player to pass on, and no mail is
        // opened.
        if (Global::installerStore == InstallerStore::OneStore) {
            Clipboard::Set(Constant::PATH_GOOGLE());
            ToastManager::SetText(Lan::Get("Str_CopyExplain") + "\n" + Constant::PATH_GOOGLE());
            return;
        }
        // The work waits for the next frame. The lambda captures nothing, so it does not touch the
        // popup when it runs.
        Timer::NextFrame(this, [] {
            const bool shared =
                Share(Lan::Get("Str_DownloadLink"), Lan::Get("Str_PlayWithFriend"), Constant::STORE_URL());
            Log::Info("Share result: {}, selected app: {}", shared ? "shared" : "not shared", "mail");
        });
    }

    Handle<Label> tFriendCnt;
    Handle<Label> tNickName;
    Handle<Node> trInvite;
    Handle<Node> oLock;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> timeFlow;
    std::vector<Handle<UiInviteFriendRewardElement>> listElements;
};
REGISTER_COMPONENT(Popup_InviteFriend);

}  // namespace game
