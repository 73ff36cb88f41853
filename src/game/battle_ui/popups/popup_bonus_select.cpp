/*
 * Offers a bundle of shop cards against one handicap, to take or leave as a whole. ShowUI draws
 * both afresh and keeps them in listShopData and handicap. OnClick_Select hands out the cards by
 * event and then adds the handicap to the stats, while a refusal just hides the popup.
 */
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/stats/stat_manager.h"
#include "game/battle_ui/hand/card_face.h"
#include "game/display/stat_display.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

struct Handicap {
    StatType stat = StatType::None;
    float value = 0;
};

// ShowUI picks one entry; its value goes unchanged into both the text and StatManager, so the
// player is told the figure that is applied.
const std::vector<Handicap> Nerfs{{StatType::MonHpUp, 10},
                                  {StatType::MonSpeedUp, 10},
                                  {StatType::ExpGainDown, 5},
                                  {StatType::BossHpUp, 20}};

std::vector<InGameShop::Card> DrawBonus() {
    constexpr int kTowerCandidates = 3;
    const std::vector<UnitType> deck = TowerManager::GetEquips();
    std::vector<StructShopCard> candidates;
    // Each turn picks from the whole deck, so a tower can be a candidate more than once. With a
    // deck there are five candidates, with per at 64, 64, 64, 4 and 2; an empty deck leaves the
    // last two.
    for (int i = 0; i < kTowerCandidates && !deck.empty(); ++i) {
        candidates.push_back({.etc = static_cast<int>(MainUiHelper::PickOne(deck)), .per = 64});
    }
    candidates.push_back({.type = ShopGoodsType::Break, .per = 4});
    candidates.push_back({.type = ShopGoodsType::TowerRecall, .per = 2});
    return InGameShop::DrawThree(std::move(candidates));
}

}  // namespace

// After a boss: three cards, for the price of a handicap that lasts the rest of the battle.
class Popup_BonusSelect : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        // The scene decides how many rows there are; each needs a tile, an icon and a tExplain for
        // ShowUI to fill.
        for (Node* row : node()->Find("offer")->children()) {
            rows.push_back(row);
        }
        _nerf = node()->Find<Label>("tNerf");
        Expose("OnClick_Select", &Popup_BonusSelect::OnClick_Select);
        Expose("OnClick_Reject", &Popup_BonusSelect::HideUI);
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        handicap = MainUiHelper::PickOne(Nerfs);
        _nerf->SetText(StatDisplay::GetStatExplain(handicap.stat, handicap.value));
        listShopData = DrawBonus();
        for (size_t i = 0; i < rows.size(); ++i) {
            // Rows beyond the draw are switched off, so a short draw leaves no old card in view.
            rows[i]->SetActive(i < listShopData.size());
            if (i < listShopData.size()) {
                const StructShopCard& card = *listShopData[i];
                rows[i]->Find<Widget>("tile")->SetBackground(InGameShopHelper::GetCardColor(card));
                rows[i]->Find<Image>("icon")->SetSprite(InGameShop::GetCardSprite(card));
                rows[i]->Find<Label>("tExplain")->SetText(InGameShopHelper::GetCardExplain(card));
            }
        }
    }

private:
    void OnClick_Select() {
        // Emptied before the events go out, so a second tap finds no cards and adds no second
        // handicap.
        const std::vector<InGameShop::Card> cards = std::exchange(listShopData, {});
        for (const InGameShop::Card& card : cards) {
            EventManager::Invoke_Event<UEventType::ModifyShopCard>(card, true);
        }
        // The handicap is added once however many cards there are, and not at all without cards.
        if (!cards.empty()) {
            StatManager::AddStat(handicap.stat, {StatManager::ID_Static, handicap.value});
        }
        HideUI();
    }

    std::vector<Handle<Node>> rows;
    Handle<Label> _nerf;
    std::vector<InGameShop::Card> listShopData;  // empty once accepted
    Handicap handicap;
};

REGISTER_COMPONENT(Popup_BonusSelect);

}  // namespace game
