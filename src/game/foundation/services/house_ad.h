#pragma once

#include <functional>

#include "game/foundation/popups/ui_popup.h"
#include "services/rewarded_video.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// Stands in for an advertising network: its "video" is a card of the game's own, with a tip and a countdown.
class HouseAd : public services::RewardedVideo, private Tracked {
public:
    enum class Fault { None, Unavailable, FailsToDisplay };
    // For tests.
    static inline Fault fault = Fault::None;

    void Initialize(const std::string& sdkKey, const std::string& userId) override;
    void Load(const std::string& adUnitId) override;
    bool IsReady(const std::string& adUnitId) const override;
    void Show(const std::string& adUnitId) override;

private:
    bool ready_ = false;
    int shown_ = 0;
};

// The card. The game stands still behind it, and closing it before the countdown ends earns nothing.
class Popup_HouseAd : public UIPopUp {
public:
    void SetTip(int number);
    bool IsWatched() const { return secondsLeft_ <= 0; }

    void Load(const Element& element) override;
    void ShowUI() override;
    void OnHidden() override;
    void Tick() override;

private:
    void UpdateUi();

    std::vector<Handle<Node>> tips_;
    Handle<Label> tCountdown_;
    Handle<Image> gauge_;
    Handle<Node> oClaim_;
    float secondsLeft_ = 0;
};

}  // namespace game
