/*
 * Fills the upgrade and sale buttons of a detail popup and runs the requests behind them. The
 * popup supplies the request as `send`; this code adds the checks before it and the handling of
 * its answer. Show must run before Upgrade, which reads the level cap from the covers that Show
 * sets.
 */
#include "game/collection/detail_popup.h"

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/popups/ui_popup.h"

#include <fmt/format.h>

#include <utility>

namespace game::detail_popup {

void Buttons::Load(Node& popup) {
    tUpgrade_1_Count = popup.Find<Label>("tUpgrade_1_Count");
    tUpgrade_1_Gold = popup.Find<Label>("tUpgrade_1_Gold");
    tUpgrade_3_Count = popup.Find<Label>("tUpgrade_3_Count");
    tUpgrade_3_Gold = popup.Find<Label>("tUpgrade_3_Gold");
    tSell = popup.Find<Label>("tSell");
    oUpgrade_x1_lock = popup.Find("oUpgrade_x1_lock");
    oUpgrade_xn_lock = popup.Find("oUpgrade_xn_lock");
    oBtnEquip = popup.Find("oBtnEquip");
    oBtnUnEquip = popup.Find("oBtnUnEquip");
}

void Buttons::Show(int level, int max, int upOneGold, int upThreeGold, int sellGold, bool worn) {
    oBtnEquip->SetActive(!worn);
    oBtnUnEquip->SetActive(worn);
    tUpgrade_1_Count->SetText(Lan::Format("Str_Upgrade_N", 1));
    tUpgrade_1_Gold->SetText(fmt::format("-{}", upOneGold));
    tUpgrade_3_Count->SetText(Lan::Format("Str_Upgrade_N", 3));
    tUpgrade_3_Gold->SetText(fmt::format("-{}", upThreeGold));
    tSell->SetText(fmt::format("+{}", sellGold));
    // At level 8 with a maximum of 10, one step fits (9) and three do not (11), so only the second
    // cover shows.
    oUpgrade_x1_lock->SetActive(max < level + 1);
    oUpgrade_xn_lock->SetActive(max < level + 3);
}

void Upgrade(UIPopUp* popup, const Buttons& buttons, int up, const std::function<bool()>& affordable,
             const std::function<void(const ApiListener&)>& send, std::function<void()> done) {
    // Any `up` other than 1 is checked against the cover of the three-step button.
    if ((up == 1 ? buttons.oUpgrade_x1_lock : buttons.oUpgrade_xn_lock)->IsActiveSelf()) {
        return;
    }
    if (!affordable()) {
        ShopPopups::NoCost();
        return;
    }
    PopUpManager::Network(true);
    send({popup, [done = std::move(done)](const ApiCallBack& result) {
              // The wait closes before either outcome is handled, so it is gone when the error
              // shows or `done` runs.
              PopUpManager::Network(false);
              if (!result.success) {
                  ShopPopups::NetworkError();
                  return;
              }
              done();
          }});
}

namespace {

void SendSale(UIPopUp* popup, const std::function<void(const ApiListener&)>& send) {
    // The popup hides in the callback given to WaitForRewards, not as soon as the request is sent.
    send(ShopPopups::WaitForRewards(popup, [popup] { popup->HideUI(); }));
}

}  // namespace

void Sell(UIPopUp* popup, bool locked, bool ask, std::function<void(const ApiListener&)> send) {
    if (locked) {
        ToastManager::SetText(Lan::Get("Str_Warning_Lock"));
        return;
    }
    if (!ask) {
        SendSale(popup, send);
        return;
    }
    // `send` is moved into the callback because the player answers after Sell has returned.
    Popup_Common::Show(Lan::Get("Str_SellWarning"))->SetCallBack(popup, [popup, send = std::move(send)] {
        SendSale(popup, send);
    });
}

}  // namespace game::detail_popup
