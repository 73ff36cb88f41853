#include "engine/scene/component.h"
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle_ui/popups/popup_buff_select.h"
#include "game/battle_ui/popups/popup_card_info.h"
#include "game/battle_ui/popups/popup_card_select.h"
#include "game/battle_ui/popups/popup_game_result.h"
#include "game/battle_ui/popups/popup_in_game_option.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/scene_parent.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/towers/tower.h"

namespace game {
namespace {

void OfferBuffs(const BuffChoice& choice) {
    auto* popup = PopUpManager::Show<Popup_BuffSelect>();
    popup->AddBuff(choice.picks, choice.offer);
    if (choice.skippable) {
        popup->ShowSkip(true);
    }
    if (choice.title) {
        popup->SetTitle(*choice.title);
    }
    if (choice.extra) {
        popup->SetExtra(*choice.extra);
    }
}

void OfferTowerCards(const std::vector<UnitType>& towers, const Tracked* owner,
                     const std::function<void(UnitType)>& answer) {
    PopUpManager::Show<Popup_CardSelect>()->SetBuff(towers, owner, answer);
}

void ShowResult(EndResult result) {
    PopUpManager::HideAll();
    PopUpManager::Show<Popup_GameResult>()->SetUi(result);
}

void OpenAutoChessShop() {
    if (!PopUpManager::IsPopupShowing(PopUpState::Popup_AutoChessShop)) {
        PopUpManager::Show(PopUpState::Popup_AutoChessShop);
    }
}

void SayWhyRefused(TowerRefusal refusal) {
    ToastManager::SetText(
        Lan::Get(refusal == TowerRefusal::Full ? "StrWarning_TowerFull" : "Str_MergeAfterTraining"), 2);
}

// The card of a tower on the field, with its range shown while it is open.
void ShowTowerCard(Tower& tower) {
    auto* popup = PopUpManager::Show<Popup_CardInfo>();
    popup->SetTower(&tower);
    tower.ShowRange(true);
    popup->AddCallBack(&tower, [&tower] { tower.ShowRange(false); });
}

}  // namespace

// Opens over the field what the battle asks for: the choices, the menu, the result and the notices. The
// battle itself opens none of them.
class BattlePopups : public Component {
public:
    void OnCreate() override {
        EventManager::Add_Event<UEventType::OfferBuffs>(this, std::function(&OfferBuffs));
        EventManager::Add_Event<UEventType::OfferTowerCards>(this, std::function(&OfferTowerCards));
        EventManager::Add_Event<UEventType::OfferBonus>(
            this, [] { PopUpManager::Show(PopUpState::Popup_BonusSelect); });
        EventManager::Add_Event<UEventType::BattleOver>(this, std::function(&ShowResult));
        EventManager::Add_Event<UEventType::AutoC_ShopDue>(this, std::function(&OpenAutoChessShop));
        EventManager::Add_Event<UEventType::TowerRefused>(this, std::function(&SayWhyRefused));
        EventManager::Add_Event<UEventType::OnClickTower>(this, std::function(&ShowTowerCard));
    }
};

// The back key of the battle opens its menu, and so does a return to the game while the battle runs.
class BattleBackKey : public SceneParent {
public:
    void OnPause(bool paused) override {
        if (!paused && Time::scale() > 0) {
            EscPopup();
        }
    }

    void EscPopup() override { PopUpManager::Show<Popup_InGameOption>(); }
};

REGISTER_COMPONENT(BattlePopups);
REGISTER_COMPONENT(BattleBackKey);

}  // namespace game
