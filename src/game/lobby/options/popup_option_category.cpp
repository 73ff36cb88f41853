/*
 * Runs the lobby's menu popup: buttons open other popups, the community link or the question
 * before quitting. Visibility is worked out anew in ShowUI, from the link settings for the
 * community button and from the player's data for the bonus mark. OnClick_FeedBack ties the two
 * together, opening the link and then claiming the bonus if IsFeedBackBonus still allows it.
 */
#include "game/lobby/options/popup_option_category.h"

#include "engine/ui/label.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/lobby/linked_screens.h"
#include "game/player/cost_data.h"
#include "game/player/quest_data.h"
#include "game/transactions/api.h"
#include "services/services.h"

namespace game {

namespace {

// Used for both the label and the grant, so the amount promised is the amount paid.
constexpr int kBonusDia = 100;
// The bonus is offered after more normal stages than this.
constexpr int kBattlesBeforeBonus = 5;

}  // namespace

REGISTER_COMPONENT(Popup_OptionCategory);

std::string Popup_OptionCategory::CommunityLink() {
    const services::Settings& settings = services::Services::Get().settings;
    std::string invitation;
    if (Global::GetLanguage() == SystemLanguage::Korean) {
        invitation = settings.communityUrlKorean;
    } else if (Global::GetLanguage() == SystemLanguage::Portuguese) {
        invitation = settings.communityUrlPortuguese;
    }
    // A language without an invitation of its own, or whose own one is empty, falls back to the
    // general link. The result is empty only if that one is empty too.
    return invitation.empty() ? settings.communityUrl : invitation;
}

void Popup_OptionCategory::Discord() {
    services::Services::Get().links.Open(CommunityLink());
}

bool Popup_OptionCategory::IsFeedBackBonus() {
    const QuestData::Map* stages = QuestData::info().GetMap(MapType::Stage_1);
    // The bonus needs a zero FeedbackBonus count and an entry for the normal stages, which can be
    // null. With p at 5 there is no bonus yet; at 6 there is.
    return CostData::info().GetEtc(EtcType::FeedbackBonus) == 0 && stages && stages->p > kBattlesBeforeBonus;
}

void Popup_OptionCategory::Load(const Element& element) {
    UIPopUp::Load(element);
    oFeedbackBonus = node()->Find("oFeedbackBonus");
    oFeedbackBonus->Find<Label>("amount")->SetText(Format("+{0}", kBonusDia));
    trGrid = node()->Find("trGrid");
    Expose("OnClick_Option", [] { OpenPopup(PopUpState::Popup_LobbyOption); });
    Expose("OnClick_Account", [] { OpenPopup(PopUpState::Popup_Account); });
    Expose("OnClick_Post", [] { OpenPopup(PopUpState::Popup_Post); });
    Expose("OnClick_Notice", [] { OpenPopup(PopUpState::Popup_Notice); });
    Expose("OnClick_Story", [] { OpenPopup(PopUpState::Popup_Comic); });
    Expose("OnClick_Rank", &Popup_OptionCategory::OnClick_Rank);
    Expose("OnClick_FeedBack", &Popup_OptionCategory::OnClick_FeedBack);
    Expose("OnClick_Quit", &Popup_OptionCategory::OnClick_Quit);
}

void Popup_OptionCategory::ShowUI() {
    UIPopUp::ShowUI();
    // A build without a community to send players to has no button for it.
    node()->Find("community")->SetActive(!CommunityLink().empty());
    oFeedbackBonus->SetActive(IsFeedBackBonus());
    AnimateGridChildren();
}

void Popup_OptionCategory::AnimateGridChildren() {
    constexpr Vec2 kOffstage{500, 0};
    constexpr float kSeconds = 0.3f;
    constexpr float kStagger = 0.02f;
    float delay = 0;
    for (Node* button : trGrid->children()) {
        // Opening the menu again during a slide would leave the old tween pulling at the same
        // button, so it is ended before the button is moved out.
        Tween::KillAll(button);
        button->SetLocalPosition(kOffstage);
        // The delays grow by 0.02 s: the third button starts at 0.04 s and rests at 0.34 s.
        // Unscaled time keeps the slide going while the game's time is stopped.
        Tween::LocalMove(button, {0, 0}, kSeconds).SetDelay(delay).SetEase(Ease::OutBack).Unscaled();
        delay += kStagger;
    }
}

void Popup_OptionCategory::OnClick_Rank() {
    if (auto* ranking = OpenPopup<RankingScreen>(PopUpState::Popup_Ranking)) {
        ranking->ShowRank(RankType::Stage_Normal_1);
    }
}

void Popup_OptionCategory::OnClick_FeedBack() {
    // The link opens whether or not a bonus is due; the claim below does not depend on what the
    // player does there.
    Discord();
    if (!IsFeedBackBonus()) {
        return;
    }
    const auto answered = [this](const ApiCallBack& result) {
        // Input is given back before the result is looked at, so a failure cannot leave the menu
        // blocked. After a failure the bonus mark stays, and another tap can try again.
        PopUpManager::Network(false);
        if (result.success) {
            oFeedbackBonus->SetActive(false);
            ShopPopups::ShowRewardPopup(result.listRewards);
        }
    };
    // The transaction tests nothing, so a second tap must not get through before its answer.
    PopUpManager::Network(true);
    API::DoEtc(EtcType::FeedbackBonus, 1, {Reward::GetReward(RewardType::Dia, kBonusDia)}, {this, answered});
}

void Popup_OptionCategory::OnClick_Quit() {
    Popup_Common::Show(Lan::Get("Str_ExitConfirm"))->SetCallBack(this, MainUiHelper::Quit);
}

}  // namespace game
