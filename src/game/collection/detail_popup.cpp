#include "game/collection/detail_popup.h"

#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/shop_helper.h"

#include <utility>

namespace game::detail_popup {

void Upgrade(UIPopUp* popup, bool blocked, const std::function<bool()>& affordable,
             const std::function<void(const ApiListener&)>& send, std::function<void()> done) {
    if (blocked) {
        return;
    }
    if (!affordable()) {
        ShopHelper::NoCost();
        return;
    }
    PopUpManager::Network(true);
    send({popup, [done = std::move(done)](const ApiCallBack& result) {
              PopUpManager::Network(false);
              if (!result.success) {
                  ShopHelper::NetworkError();
                  return;
              }
              done();
          }});
}

namespace {

void SendSale(UIPopUp* popup, const std::function<void(const ApiListener&)>& send) {
    PopUpManager::Network(true);
    send({popup, [popup](const ApiCallBack& result) {
              PopUpManager::Network(false);
              if (!result.success) {
                  ShopHelper::NetworkError();
                  return;
              }
              ShopHelper::ShowRewardPopup(result.listRewards);
              popup->HideUI();
          }});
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
    Popup_Common::Show(Lan::Get("Str_SellWarning"))->SetCallBack(popup, [popup, send = std::move(send)] {
        SendSale(popup, send);
    });
}

}  // namespace game::detail_popup
