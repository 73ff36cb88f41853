/*
 * Fills the popup with one card for each tower on offer and hands the picked tower to a callback.
 * Load gathers the cards that the layout already holds; SetBuff fills and deals as many as there
 * are towers, then begins the offer through the base class. Picking a card gives the answer first,
 * then lifts the block and hides the popup.
 */
#include "game/battle_ui/popups/popup_card_select.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/buff_type.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/cell_list.h"

namespace game {

// One tower on offer. It reads like the buff card that grants a tower.
class UiInGameCardSelectElement : public ChoiceCard {
public:
    void SetUi(UnitType tower) {
        // The text of Tower_1 serves for every tower; only the name put into it changes.
        const std::string key = ChartManager::GetData(Chart::Chart_Buff, BuffType::Tower_1, "Explain");
        tExplain->SetText(UiTexts::ConvertDigitToColor(Lan::Format(key, TowerDisplay::GetTowerName(tower))));
        icon->SetSprite(TowerDisplay::GetTowerIcon(tower));
    }

    void Load(const Element& element) override {
        ChoiceCard::Load(element);
        icon = node()->Find<Image>("icon");
        tExplain = node()->Find<Label>("tExplain");
    }

private:
    Handle<Image> icon;
    Handle<Label> tExplain;
};

REGISTER_COMPONENT(UiInGameCardSelectElement);
REGISTER_COMPONENT(Popup_CardSelect);

void Popup_CardSelect::Load(const Element& element) {
    ChoicePopup::Load(element);
    for (UiInGameCardSelectElement* card : node()->AllInChildren<UiInGameCardSelectElement>()) {
        listElements.push_back(card);
    }
}

void Popup_CardSelect::ShowUI() {
    constexpr float kBlockSeconds = 0.5f;
    UIPopUp::ShowUI();
    Open(kBlockSeconds);
}

void Popup_CardSelect::SetBuff(const std::vector<UnitType>& listUnits, const Tracked* owner,
                               const std::function<void(UnitType)>& callBack) {
    if (listUnits.empty()) {
        HideUI();
        return;
    }
    std::vector<Handle<ChoiceCard>> dealt;
    // Without this, an offer of two after one of three could leave the third card showing.
    HideCells(listElements);
    for (size_t i = 0; i < listUnits.size(); ++i) {
        // No card is cloned here, so the list must not be longer than listElements: `at` throws
        // beyond it.
        UiInGameCardSelectElement* card = listElements.at(i);
        card->SetUi(listUnits[i]);
        // The tower is copied into the closure, because `listUnits` need not outlive this call.
        card->Deal(i, [this, tower = listUnits[i], answer = Owned(owner, callBack)]() mutable {
            answer(tower);
            Block(false);
            HideUI();
        });
        dealt.push_back(card);
    }
    BeginOffer(std::move(dealt));
}

}  // namespace game
