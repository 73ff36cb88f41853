/*
 * Lists the player's mail and claims it one at a time or all at once. UpdateUI asks the server for
 * the inbox, fills one row per mail and gathers the mail keys in l_keys, which the claim-all
 * button hands to ConsumeItem. ConsumeItem takes the mail off the server, stores what it held in
 * PendingPost, has it granted from there and then loads the list anew. Both server requests are
 * bracketed by PopUpManager::Network(true) and Network(false).
 */
#include "engine/core/log.h"
#include "engine/scene/element.h"
#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/red_dots.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/player/server/server_manager.h"
#include "game/progression/mail/post_claim.h"

namespace game {

// One mail: what it holds first, its title and its claim button. Titles are written by whoever sent the
// mail, so the row draws them as they are.
class UiPostElement : public Component {
public:
    void Load(const Element& element) override {
        tMessage = node()->Find<Label>("tMessage");
        _uiRewardElement = node()->FindInChildren<UiRewardElement>();
        Expose("OnClick_GetReward", &UiPostElement::OnClick_GetReward);
    }

    void SetUi(const Reward& reward, const std::string& title, std::function<void()> onClick) {
        _uiRewardElement->SetReward(reward);
        if (reward.rewardType == RewardType::InviteFriend) {
            tMessage->SetText(Lan::Format("Str_InviteTitle", title));
        } else {
            // A title that is a known text key is shown translated; other titles appear just as
            // they were sent.
            tMessage->SetText(Lan::Has(title) ? Lan::Get(title) : title);
        }
        onClickGet = std::move(onClick);
    }

    void OnClick_GetReward() {
        // A row that SetUi has not filled has no handler, and calling an empty std::function would
        // throw.
        if (onClickGet) {
            onClickGet();
        }
    }

private:
    Handle<Label> tMessage;
    Handle<UiRewardElement> _uiRewardElement;
    std::function<void()> onClickGet;
};
REGISTER_COMPONENT(UiPostElement);

// The inbox. Claimed mail leaves the inbox first and is granted after; what the game could not grant then
// is granted the next time the inbox or the lobby opens.
class Popup_Post : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        _uiPostElement = node()->Find("list")->FindInChildren<UiPostElement>();
        listElements.emplace_back(_uiPostElement);
        tEmpty = node()->Find<Label>("tEmpty");
        oBtnGetAll = node()->Find("oBtnGetAll");
        // The lambda reads l_keys at the click, so it claims the mails of the latest answer.
        Expose("OnClick_GetAllItem", [this] { ConsumeItem(l_keys); });
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        UpdateUI();
        if (!PendingPost::Get().empty()) {
            PendingPost::Grant(this, [this](bool granted) {
                if (granted) {
                    UpdateUI();
                }
            });
        }
    }

    void UpdateUI() {
        // Emptied before the request, so that after a failed load the claim-all button is hidden
        // and there are no old keys left to claim.
        l_keys.clear();
        oBtnGetAll->SetActive(false);
        tEmpty->node()->SetActive(false);
        HideCells(listElements);
        PopUpManager::Network(true);
        ServerManager::instance().InboxItems(
            this, [this](const std::optional<std::vector<services::Mail>>& mails) {
                PopUpManager::Network(false);
                if (!mails) {
                    ShopPopups::NetworkError();
                    return;
                }
                for (size_t i = 0; i < mails->size(); ++i) {
                    const services::Mail& mail = (*mails)[i];
                    l_keys.push_back(mail.ItemKey);
                    // The key is copied into the handler, because the reply it comes from is not
                    // kept after this callback.
                    ShowCell(listElements, i)
                        ->SetUi(RowReward(mail),
                                mail.Messages.empty() ? std::string() : mail.Messages.front().title,
                                [this, key = mail.ItemKey] { ConsumeItem({key}); });
                }
                tEmpty->node()->SetActive(mails->empty());
                oBtnGetAll->SetActive(!mails->empty());
                // The red dot follows the same answer: three mails turn it on, none turns it off,
                // and a failed request leaves it as it was.
                RedDots::SetTicker(TickerType::Post, !mails->empty());
            });
    }

    void ConsumeItem(const std::vector<std::string>& keys) {
        if (keys.empty()) {
            return;
        }
        PopUpManager::Network(true);
        ServerManager::instance().InboxConsumeMultiItem(
            keys, this, [this](const std::optional<std::vector<services::MailItem>>& items) {
                PopUpManager::Network(false);
                if (!items) {
                    ShopPopups::NetworkError();
                    return;
                }
                // Kept first: from here on the inbox no longer holds them.
                PendingPost::Add(PostClaim::FromItems(*items));
                // The result is ignored on purpose: the mails have left the inbox whether or not
                // the grant succeeded, so the rows must be loaded again.
                PendingPost::Grant(this, [this](bool) { UpdateUI(); });
            });
    }

private:
    // What a row shows of its mail: the first item, or 100 gold for a code that is no number.
    static Reward RowReward(const services::Mail& mail) {
        // For drawing alone: a mail with three items shows the first one, while a claim reads all
        // of them through PostClaim::FromItems.
        if (mail.Items.empty()) {
            return Reward::GetReward(RewardType::Gold, std::int64_t{100});
        }
        const services::MailItem& item = mail.Items.front();
        const std::optional<int> code = PostClaim::ParseCode(item.item_code);
        if (!code) {
            Log::Warning("A mail item whose code is no number: '{}'", item.item_code);
            return Reward::GetReward(RewardType::Gold, std::int64_t{100});
        }
        // FromItems uses the same conversion for codes that are not priced packages, so the row
        // and the claim agree on those.
        return PostClaim::GetPostRewardByItemCode(*code, item.item_count);
    }

    Handle<UiPostElement> _uiPostElement;
    std::vector<Handle<UiPostElement>> listElements;
    std::vector<std::string> l_keys;
    Handle<Label> tEmpty;
    Handle<Node> oBtnGetAll;
};
REGISTER_COMPONENT(Popup_Post);

}  // namespace game
