#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/catalogue/shop_types.h"
#include "game/foundation/singleton.h"
#include "services/rewarded_video.h"

namespace game {

// Rewarded videos: keeps one loaded, shows it on request, and tells the caller whether it was watched.
class Brevanto : public Singleton_Generate<Brevanto> {
public:
    // Starts the game's own stand-in, or the given network. Only the first call does anything.
    void Init(std::unique_ptr<services::RewardedVideo> network = nullptr);
    bool IsInitialized() const { return initialized; }

    // Calls back exactly once: true in the frame after a video was watched to its end, false when it was
    // closed early or could not be shown. With none ready it shows a toast and calls back at once.
    void ShowRewarded(AdType id, const Tracked* owner, std::function<void(bool)> callBack);

    void Tick() override;

private:
    enum class State { Wait, Rewarded, Closed };

    void InitializeRewardedAds();
    void LoadRewardedAd();
    void LoadFailed();
    void Ended();

    std::unique_ptr<services::RewardedVideo> service;
    std::string adUnitId;
    // Failures since the last video loaded. It starts high, so that an offline start is patient.
    int retryAttempt = 3;
    State state = State::Wait;
    std::function<void(bool)> onRewareded;
    bool initialized = false;
};

}  // namespace game
