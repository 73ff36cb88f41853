/*
 * Sets how fast a battle runs. The chosen pace lives in _speed, while stops and slow motion write
 * only the time scale, so SetSpeed(_speed) brings the pace back after them. Clicks step through
 * the paces, drags arrive as GameStateChanged, and popups as ShowPopup. In coop the pace is set to
 * x2, and drags and popups other than the result leave it alone.
 */
#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle_ui/battle_ads.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/etc.h"
#include "game/player/local_saving.h"

namespace game {
namespace {

// The label is what the button says, timeScale what the battle runs at: "x3" doubles the speed.
struct Pace {
    float timeScale;
    const char* label;
    const char* icon;
};

// By BattleSpeed. The two fast ones promise more than they give.
constexpr std::array<Pace, 4> l_fast{{{0.5f, "x0.5", "Icon_Speed_1"},
                                      {1, "x1", "Icon_Speed_1"},
                                      {1.5f, "x2", "Icon_Speed_2"},
                                      {2, "x3", "Icon_Speed_3"}}};
constexpr float kSlowMotion = 0.1f;

// Popups that stop time altogether. They are looked at before timeSlow, so a Popup_CardInfo opened
// over a Popup_CardSelect leaves the scale at 0.
constexpr std::array timeStop{
    PopUpState::Popup_Tuto,        PopUpState::Popup_BuffSelect,   PopUpState::Popup_CardSelect,
    PopUpState::Popup_BonusSelect, PopUpState::Popup_Cheat_InGame, PopUpState::Popup_InGameOption,
    PopUpState::Popup_Comic,       PopUpState::Popup_GameResult,   PopUpState::Popup_HeroDetailInfo};
constexpr std::array timeSlow{PopUpState::Popup_CardInfo, PopUpState::Popup_AutoChessShop};

bool IsStopped() {
    return std::ranges::any_of(timeStop, PopUpManager::IsPopupShowing);
}

// Nobody's popups or drags may hold up a partner.
bool IsCoop() {
    return GameManager::MapType() == MapType::Multi_1;
}

}  // namespace

// The speed button, and the one writer of a battle's time scale: it also stops time behind popups, and slows
// it while a card is dragged.
class Bt_Speed : public Component {
public:
    using Speed = BattleSpeed;

    void Load(const Element& element) override {
        tSpeed = node()->Find<Label>("tSpeed");
        icon = node()->Find<Image>("speedIcon");
        oAd = node()->Find("oAd");
        oImage = node()->Find("oImage");
        Expose("OnClick_Speed", &Bt_Speed::OnClick_Speed);
    }

    void OnCreate() override {
        const OutGameData& player = GameManager::_outGameData();
        const Speed stored = LocalSaving::GetEtc().speed;
        // A stored x05 begins the battle as x1, and for a player with _noAds that x1 is saved over
        // it as well.
        SetSpeed(stored == Speed::x05 ? Speed::x1 : stored);
        node()->SetActive(player.mapType != MapType::Tuto);
        oAd->SetActive(!player._noAds && !player._speed && !IsCoop());
        oImage->SetActive(!IsCoop());
        if (IsCoop()) {
            // Comes after the stored speed, so that it wins.
            SetSpeed(Speed::x2);
        }
        EventManager::Add_Event<UEventType::GameStateChanged>(this, &Bt_Speed::GameStateChanged);
        EventManager::Add_Event<UEventType::ShowPopup>(this, &Bt_Speed::ShowPopup);
    }

    // The time scale is global and outlives this component: without the reset, what follows the
    // battle would run at its last scale, or stand still at 0.
    void OnRemove() override { Time::SetScale(1); }

private:
    void SetSpeed(Speed speed) {
        // The enum's value is the index, so the rows of l_fast must keep the order of BattleSpeed.
        // A value outside 0 to 3 makes at() throw.
        const Pace& pace = l_fast.at(static_cast<size_t>(speed));
        _speed = speed;
        Time::SetScale(pace.timeScale);
        icon->SetSprite(pace.icon);
        tSpeed->SetText(pace.label);
        // SetSpeed also runs just to restore the pace after a drag or a popup, and the comparison
        // spares a save then.
        if (GameManager::_outGameData()._noAds && LocalSaving::GetEtc().speed != speed) {
            LocalSaving::GetEtc().SaveSpeed(speed);
        }
    }

    Speed NextSpeed() const {
        // With _speed the round is x1, x2, x3, x0.5 and back to x1. Without it, x1 and x2
        // alternate.
        switch (_speed) {
        case Speed::x1:
            return Speed::x2;
        case Speed::x2:
            return GameManager::_outGameData()._speed ? Speed::x3 : Speed::x1;
        case Speed::x3:
            return Speed::x05;
        default:
            return Speed::x1;
        }
    }

    void OnClick_Speed() {
        // While oAd shows, a click asks for an ad instead. The reward hides oAd and repeats the
        // click, which now lands in this branch; later clicks then need no ad. Without a reward
        // oAd stays, and the next click asks again.
        if (!oAd->IsActiveSelf()) {
            SetSpeed(NextSpeed());
            // A popup may have opened while the ad was on its way.
            HoldForPopups();
            return;
        }
        BattleAds::ShowRewarded(this, AdType::Speed, [this](bool rewarded) {
            if (rewarded) {
                oAd->SetActive(false);
                OnClick_Speed();
            }
        });
    }

    void GameStateChanged(GameState state, GameStateDetail detail) {
        if (IsCoop()) {
            return;
        }
        const bool drag = state == GameState::TowerBuild || state == GameState::CardAction;
        // The build hint lets a drag through, and must stop time again if it stays.
        const bool hintHeld = drag && !detail.begins && IsStopped();
        // The end and a held hint come before the drag cases, since a drag that ends under a
        // stopping popup would otherwise set time running. States that are neither End nor a drag
        // leave the scale as it is.
        if (state == GameState::End || hintHeld) {
            Time::SetScale(0);
        } else if (drag && detail.begins) {
            Time::SetScale(kSlowMotion);
        } else if (drag) {
            SetSpeed(_speed);
        }
    }

    void ShowPopup(PopUpState state) {
        if (!IsCoop() || state == PopUpState::Popup_GameResult) {
            // HoldForPopups only lowers the scale and does nothing when no listed popup shows, so
            // the pace is restored first. Otherwise the 0 of a closed popup would remain.
            SetSpeed(_speed);
            HoldForPopups();
        }
    }

    static void HoldForPopups() {
        if (IsStopped()) {
            Time::SetScale(0);
        } else if (std::ranges::any_of(timeSlow, PopUpManager::IsPopupShowing)) {
            Time::SetScale(kSlowMotion);
        }
    }

    Handle<Label> tSpeed;
    Handle<Image> icon;
    Handle<Node> oAd;  // shown while a change of speed takes an ad
    Handle<Node> oImage;
    Speed _speed = Speed::x1;
};

REGISTER_COMPONENT(Bt_Speed);

}  // namespace game
