/*
 * Shows the state of the hero, and picks the card bar that suits the mode. OnCreate sets the look
 * for a living hero at the first level, and from then on events alone change it. The portrait
 * panel and the danger sign each listen for HeroDead and ReviveHero, and share no state.
 */
#include "engine/animation/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/display/hero_display.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/text_format.h"

namespace game {

// The hero's portrait, level and experience, and the countdown to a fallen hero's return.
class InGameNexusInfo : public Component {
public:
    void Load(const Element& element) override {
        heroIcon = node()->Find<Image>("heroIcon");
        tReviveTime = node()->Find<Label>("tReviveTime");
        tLv = node()->Find<Label>("tLv");
        gauge = node()->Find<Image>("gauge");
        Expose("OnClick_HeroInfo", &InGameNexusInfo::OnClick_HeroInfo);
    }

    void OnCreate() override {
        heroIcon->SetSprite(HeroDisplay::GetHeroIcon(GameManager::_outGameData()._hero.t));
        // Agrees with shownLevel at 0, as levels count from 0 and are shown one higher. A first
        // ExpChanged at level 0 therefore moves the gauge without a pop.
        tLv->SetText("1");
        gauge->SetFill(0);
        ShowDead(false);
        EventManager::Add_Event<UEventType::ExpChanged>(this, &InGameNexusInfo::ExpChanged);
        EventManager::Add_Event<UEventType::HeroDead>(this, [this] { ShowDead(true); });
        EventManager::Add_Event<UEventType::ReviveHero>(this, [this] { ShowDead(false); });
        // Only writes the number; whether it is seen is up to ShowDead.
        EventManager::Add_Event<UEventType::HeroDeadUI>(
            this, [this](float seconds) { tReviveTime->SetText(Format("{0:F0}", seconds)); });
    }

private:
    void OnClick_HeroInfo() { PopUpManager::Show(PopUpState::Popup_HeroDetailInfo); }

    void ExpChanged(int level, float fill) {
        constexpr float kPopSeconds = 0.4f;
        constexpr float kFillSeconds = 0.15f;
        // Taken from the gauge as it stands, even halfway through an earlier fill, so that the bar
        // does not jump.
        float from = gauge->fill();
        if (level != shownLevel) {
            shownLevel = level;
            // A new level fills from empty: going from 0.9 to 0.3 of the next level, the bar grows
            // from 0 to 0.3 instead of sliding back.
            from = 0;
            tLv->SetText(Format("{0}", level + 1));
            // Completed, not killed: a punch cut short would leave the node stretched, and the
            // next would start from that scale.
            pop.Complete();
            pop = Tween::PunchScale(tLv->node()->parent(), {0.4f, 0.4f}, kPopSeconds).Unscaled();
        }
        // Two fills at once would both write the gauge. This one is dropped where it stands, as
        // from has already been read.
        filling.Kill();
        // Unscaled, so the bar still moves while a popup has stopped time.
        filling = Tween::Value(this, from, fill, kFillSeconds, [this](float now) {
                      gauge->SetFill(now);
                  }).Unscaled();
    }

    void ShowDead(bool dead) {
        heroIcon->SetColor(dead ? Color::Hex(0x212121) : Color::White());
        tReviveTime->node()->SetActive(dead);
    }

    Handle<Image> heroIcon;
    Handle<Label> tReviveTime;
    Handle<Label> tLv;
    Handle<Image> gauge;
    int shownLevel = 0;
    Tween pop;
    Tween filling;
};

// Shows the card bar of the mode, and the danger sign while the hero is down.
class UIManager : public Component {
public:
    void Load(const Element& element) override {
        oSignDanger = node()->Find("oSignDanger");
        oShop_Normal = node()->Find("oShop_Normal");
        oShop_AutoChess = node()->Find("oShop_AutoChess");
    }

    void OnCreate() override {
        // Just one of the two bars is switched on, and the choice is made once.
        const bool autoChess = GameManager::MapType() == MapType::AutoChess;
        oShop_Normal->SetActive(!autoChess);
        oShop_AutoChess->SetActive(autoChess);
        oSignDanger->SetActive(false);
        EventManager::Add_Event<UEventType::HeroDead>(this, [this] { oSignDanger->SetActive(true); });
        EventManager::Add_Event<UEventType::ReviveHero>(this, [this] { oSignDanger->SetActive(false); });
    }

private:
    Handle<Node> oSignDanger;
    Handle<Node> oShop_Normal;
    Handle<Node> oShop_AutoChess;
};

REGISTER_COMPONENT(InGameNexusInfo);
REGISTER_COMPONENT(UIManager);

}  // namespace game
