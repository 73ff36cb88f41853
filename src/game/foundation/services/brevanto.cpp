/*
 * Keeps a rewarded video loaded and carries its outcome back to whoever asked for it. The
 * network's signals only set state; Tick later turns this into the one call of onRewareded and
 * puts state back to Wait. Each ending, shown or not, loads the next video, and a failed load is
 * tried again after a growing pause.
 */
#include "game/foundation/services/brevanto.h"

#include "engine/scene/timers.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/services/house_ad.h"
#include "services/services.h"

namespace game {

void Brevanto::Init(std::unique_ptr<services::RewardedVideo> network) {
    if (service) {
        return;
    }
    const services::Settings& settings = services::Services::Get().settings;
    adUnitId = settings.adUnitId;
    service = network ? std::move(network) : std::make_unique<HouseAd>();
    service->initialized.Add(this, [this] { InitializeRewardedAds(); });
    service->Initialize(settings.adSdkKey, "USER_ID");
}

void Brevanto::InitializeRewardedAds() {
    initialized = true;
    service->loaded.Add(this, [this] { retryAttempt = 0; });
    service->loadFailed.Add(this, [this] { LoadFailed(); });
    service->displayFailed.Add(this, [this] { Ended(); });
    service->hidden.Add(this, [this] { Ended(); });
    service->rewarded.Add(this, [this] { state = State::Rewarded; });
    service->revenuePaid.Add(this, [](std::optional<double> revenue) {
        if (revenue) {
            AnalyticsManager::AdRevenue("Brevanto", *revenue);
        }
    });
    LoadRewardedAd();
}

void Brevanto::LoadRewardedAd() {
    service->Load(adUnitId);
}

void Brevanto::LoadFailed() {
    constexpr int kMostDoublings = 6;
    // The pause doubles up to 64 seconds. From the starting value 3 the first failure makes 4 and
    // waits 16 seconds, then 32, then 64 from there on; after a successful load has reset the
    // count, the first wait is 2 seconds.
    const auto seconds = static_cast<float>(1 << std::min(++retryAttempt, kMostDoublings));
    Timer::After(
        this, seconds, [this] { LoadRewardedAd(); }, Clock::Real);
}

void Brevanto::Ended() {
    // A reward already noted must not be turned into Closed by the hiding that follows it. If Tick
    // has answered in the meantime, onRewareded is empty and state stays at Wait.
    if (state == State::Wait && onRewareded) {
        state = State::Closed;
    }
    LoadRewardedAd();
}

void Brevanto::ShowRewarded(AdType id, const Tracked* owner, std::function<void(bool)> callBack) {
    // A request made while another is still unanswered is refused too, and leaves the first
    // callback in place.
    if (!initialized || onRewareded || !service->IsReady(adUnitId)) {
        ToastManager::SetText(Lan::Get("NoAds"));
        callBack(false);
        return;
    }
    // Stored before Show, since a network may report a display failure from within that call, as
    // HouseAd does, and Ended looks for the callback.
    onRewareded = Owned(owner, std::move(callBack));
    service->Show(adUnitId);
}

void Brevanto::Tick() {
    if (state == State::Wait) {
        return;
    }
    const bool watched = std::exchange(state, State::Wait) == State::Rewarded;
    // Emptied before the call, so that the callback can itself ask for another video.
    if (const auto callBack = std::exchange(onRewareded, {})) {
        callBack(watched);
    }
}

}  // namespace game
