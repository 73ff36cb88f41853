/*
 * Saves pictures of the popups that many screens share: dialogs, tips, the waiting screen and the
 * reward windows. A popup is opened and filled, then SaveAndClose waits a second, saves and hides
 * all popups, so that the next one does not open over the last.
 */
#include "driver/gallery.h"
#include "game/display/item_display.h"
#include "game/display/reward_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"

namespace game {
namespace {

void SaveAndClose(driver::Gallery& gallery, const std::string& name) {
    gallery.Run("wait 1");
    gallery.Save(name);
    PopUpManager::HideAll();
}

std::vector<Reward> SampleRewards() {
    std::vector<Reward> rewards;
    // The rewards case picks from this list by position: 4 is "11/2/4", 5 is "20/1/7023/3/12" and
    // 6 is "20/1/7611/7/120". New samples belong at the end.
    for (const char* text : {"1/12500", "2/40", "0/310", "3/5", "11/2/4", "20/1/7023/3/12", "20/1/7611/7/120",
                             "30/6/607", "40/1/105", "60/1/901/5", "14/1/3", "111/3"}) {
        rewards.push_back(Reward::GetReward(text));
    }
    return rewards;
}

}  // namespace

GALLERY(dialogs) {
    ShopPopups::NetworkError(&PopUpManager::instance(), {});
    ShopPopups::NoCost();
    SaveAndClose(gallery, "retry");
    gallery.Run("wait 2; popup Popup_Notice");
    SaveAndClose(gallery, "notice");
    PopUpManager::Show<Popup_Info>()->SetUi(Lan::Get("Str_Info"),
                                            {RewardDisplay::GetRewardExplain(RewardType::Ticket),
                                             RewardDisplay::GetRewardExplain(RewardType::Sotang)});
    SaveAndClose(gallery, "tips");
    PopUpManager::Network(true);
    SaveAndClose(gallery, "waiting");

    auto* picker = PopUpManager::Show<Popup_StorageChuck>();
    // Passed to the picker as a callback that takes a grade and shows its name and colour. It
    // holds a copy of the pointer, so it must not be called once the picker is gone.
    const auto showGrade = [picker](int grade) {
        picker->SetUi(ItemDisplay::GetItemGradeName(ItemGrade{grade}),
                      ItemDisplay::GetGradeColor(ItemGrade{grade}));
    };
    // The last callback is empty, so a confirmed choice discards nothing here.
    picker->SetUi(Lan::Get("Str_DiscardConfirm"), ToInt(ItemGrade::Legendary), picker, showGrade, [](int) {});
    SaveAndClose(gallery, "discard");
}

GALLERY(rewards) {
    const std::vector<Reward> rewards = SampleRewards();
    PopUpManager::Show<Popup_AcquiredItem>()->SetUi(rewards);
    SaveAndClose(gallery, "acquired");
    PopUpManager::Show<Popup_ItemPreview>()->SetReward({rewards[0], rewards[4], rewards[5]});
    SaveAndClose(gallery, "preview");
    for (const Reward& reward : {rewards[4], rewards[6]}) {
        PopUpManager::Show<Popup_RewardInfo>()->SetReward(reward);
        // Named by reward type, so the samples chosen here must differ in it.
        SaveAndClose(gallery, "about_" + EnumName(reward.rewardType));
    }
}

}  // namespace game
