/*
 * Shows how many claims of an advertisement reward are left and passes taps on while there are
 * some. UpdateAD works out the state from the player's timer record, and once the claims are used
 * up it starts a countdown that ends by calling UpdateAD again. Taps do nothing until UpdateAD has
 * run and SetCallBack has supplied a handler.
 */
#include "game/lobby_pages/shop/ui_shop_ad.h"

#include "engine/ui/label.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/player/cost_data.h"
#include "game/player/server/server_manager.h"

namespace game {

REGISTER_COMPONENT(UiShopAd);

void UiShopAd::Load(const Element& element) {
    BaseComponent::Load(element);
    tAdCount = node()->Find<Label>("tAdCount");
    tAd = node()->Find<Label>("tAd");
    _uiFlow = node()->Get<UiTimeFlow>();
    Expose("OnClick_Ads", &UiShopAd::OnClick_Ads);
}

void UiShopAd::UpdateAD(TimerType timerType, DateTime now, int max) {
    available = true;
    // Stops a countdown left from an earlier call, which would go on overwriting tAdCount.
    _uiFlow->Dispose();
    const CostData::Timer* held = CostData::info().GetTimer(timerType);
    if (!held) {
        tAd->SetText(Lan::Get("Str_AD"));
        tAdCount->SetText(fmt::format("{}/{}", max, max));
        return;
    }
    // A period that has ended counts nothing; the record itself learns it at its next claim.
    CostData::Timer timer = *held;
    timer.CheckDay(now);
    // With max 3 and timer.c at 1, the label reads 2/3.
    tAdCount->SetText(fmt::format("{}/{}", max - timer.c, max));
    if (timer.c < max) {
        tAd->SetText(Lan::Get("Str_AD"));
        return;
    }
    tAd->SetText(Lan::Get("Str_Ready"));
    available = false;
    // Asks for the server time afresh, as the captured now would still lie in the old period.
    const auto again = [this, timerType, max] { UpdateAD(timerType, ServerManager::GetServerTime(), max); };
    _uiFlow->SetTimer(
        this, timer.GetLeftTimeToNextDay(now),
        [this](TimeSpan left) { tAdCount->SetText(UiTexts::GetLeftDate3(left)); }, again, again);
}

void UiShopAd::SetCallBack(const Tracked* owner, std::function<void()> onClickAds) {
    onClickAD = Owned(owner, std::move(onClickAds));
}

void UiShopAd::OnClick_Ads() {
    if (available && onClickAD) {
        onClickAD();
    }
}

}  // namespace game
