/*
 * Shows the hand as a strip of cards and, while one is held, swaps it for a panel that explains
 * the card. Each ShopCardModified rebuilds the strip: ShowHand notes where the cards stood,
 * refills the views, arranges the rows and lets every card slide from its old place. With
 * auto-play on, an added card then starts a pass that builds towers. Pressing or releasing a card
 * raises InTowerExplain, the only link between the strip and the panel.
 */
#include "game/battle_ui/hand/card_bar.h"

#include <algorithm>

#include "engine/scene/element.h"
#include "engine/scene/timers.h"
#include "engine/ui/label.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/map_auto_chess.h"
#include "game/battle_ui/auto_play.h"
#include "game/battle_ui/hand/card_face.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/tower_display.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_simple.h"

namespace game {
namespace {

constexpr size_t kMostNamedCards = 5;
// Beyond this many kinds of card a hand takes two rows, so that every card stays wide enough to be read.
constexpr size_t kMostInOneRow = 8;

// In screen units, so places in different rows can be compared.
float ScreenX(const UiShopCard& view) {
    return view.node()->Get<Widget>()->ScreenRect().Centre().x;
}

}  // namespace

void InGameShop_Parent::Load(const Element& element) {
    _canvasGroup = node()->Find<Widget>("cards");
    listCards = {node()->Find<UiShopCard>("card")};
    // The second row is optional. Without it rows_ stays empty, ArrangeRows does nothing, and the
    // two heights are not read.
    if (Node* second = node()->TryFind("row2")) {
        rows_ = {listCards.front()->node()->parent(), second};
        heights_ = {element.Float("oneRow"), element.Float("twoRows")};
    }
}

void InGameShop_Parent::ArrangeRows(size_t cards) {
    if (!rows_) {
        return;
    }
    const bool twoRows = cards > kMostInOneRow;
    // The first row takes the odd card: 9 cards split into 5 and 4, while 8 still fit in one row.
    const size_t inFirstRow = twoRows ? (cards + 1) / 2 : cards;
    // In the order of the hand, row by row.
    for (size_t i = 0; i < cards; ++i) {
        Node* view = listCards[i]->node();
        Node* row = i < inFirstRow ? &*rows_->first : &*rows_->second;
        if (view->parent() != row) {
            view->SetParent(row);
        }
        // Moving each view to the end in turn leaves every row sorted in the order of the hand.
        view->SetAsLastSibling();
    }
    rows_->second->SetActive(twoRows);
    node()->Get<Widget>()->SetHeight(twoRows ? heights_.second : heights_.first);
}

void InGameShop_Parent::OnShown() {
    EventManager::Add_Event<UEventType::ShopCardModified>(this, &InGameShop_Parent::ShopCardModified);
    ShowHand();
}

void InGameShop_Parent::OnHidden() {
    EventManager::Remove_Event<UEventType::ShopCardModified>(this);
}

void InGameShop_Parent::ShowHand() {
    // Noted before the views are refilled, since a view may show another card afterwards.
    std::vector<std::pair<Card, float>> placesBefore;
    for (const Handle<UiShopCard>& view : listCards) {
        if (view->node()->IsActiveSelf() && view->card()) {
            placesBefore.emplace_back(view->card(), ScreenX(*view));
        }
    }

    const std::vector<Card>& hand = InGameShop::GetList();
    HideCells(listCards);
    for (size_t i = 0; i < hand.size(); ++i) {
        UiShopCard* view = ShowCell(listCards, i);
        view->SetUi(hand[i], [this](const Card& card, bool down) { OnPointerCard(card, down); });
        // Names appear with up to 5 cards and vanish from all of them at the sixth.
        view->ShowName(hand.size() <= kMostNamedCards);
    }
    // Must come before the slides, which measure each view at its new place.
    ArrangeRows(hand.size());

    // A new card rises from below, and the others make way.
    for (size_t i = 0; i < hand.size(); ++i) {
        UiShopCard& view = *listCards[i];
        // Matches the same card object, not an equal one, so a second card of the same kind counts
        // as new.
        const auto before = std::ranges::find(placesBefore, hand[i], &std::pair<Card, float>::first);
        // The offset leads back to the old place, in canvas units: from 300 to 200 on the screen
        // at a scale of 2 gives 50. A new card starts one strip height away instead.
        view.SlideFrom(before == placesBefore.end()
                           ? Vec2{0, -_canvasGroup->Size().y}
                           : Vec2{(before->second - ScreenX(view)) / Canvas::Scale(), 0});
    }
}

void InGameShop_Parent::ShopCardModified(const Card& card, bool add) {
    ShowHand();
    // A removal needs only the redraw; the flash and auto-play follow additions.
    if (!add) {
        return;
    }
    // Only the first match flashes. Inactive views are passed over, as they may still hold a card
    // from an earlier hand.
    const auto highlighted = std::ranges::find_if(listCards, [&](const Handle<UiShopCard>& view) {
        return view->node()->IsActiveSelf() && IsHighlighted(view->card(), card);
    });
    if (highlighted != listCards.end()) {
        (*highlighted)->ShowEf();
    }
    if (IsAutoPlay()) {
        AutoPlay();
    }
}

void InGameShop_Parent::AutoPlay() {
    for (const Card& card : InGameShop::GetShopCards(ShopGoodsSort::Tower)) {
        // A build may grant a card, whose own pass then spends the cards that this one has yet to reach.
        const bool inHand = std::ranges::count(InGameShop::GetList(), card) > 0;
        // Nerf cards and cards that are still ripening stay in the hand.
        if (inHand && InGameShop::IsNotSort(card->type, ShopGoodsSort::Nerf) &&
            !InGameShop::IsRipening(*card)) {
            EventManager::Invoke_Event<UEventType::OnClickShopUI>(ShopGoodsType::Tower, card);
        }
    }
}

void InGameShop_Parent::OnPointerCard(const Card& card, bool down) {
    // The card is used on the press alone; the release just brings the strip back and closes the
    // panel.
    if (down) {
        EventManager::Invoke_Event<UEventType::OnClickShopUI>(card->type, card);
    }
    // The views stay active at opacity 0, so a ShowHand in the meantime still finds their old
    // places.
    _canvasGroup->SetOpacity(down ? 0.0f : 1.0f);
    const std::string text = card->type == ShopGoodsType::Tower
                                 ? TowerDisplay::GetTowerExplain(static_cast<UnitType>(card->etc))
                                 : InGameShopHelper::GetColoredExplain(*card, "#8B0000");
    EventManager::Invoke_Event<UEventType::InTowerExplain>(text, down, TowerToSell(card));
}

// The card bar of every mode but auto-chess. It fades away while the hand is empty.
class InGameShop_Normal : public InGameShop_Parent {
public:
    void OnCreate() override {
        _canvasGroup_main = node()->Get<Widget>();
        // Starts unseen, so that the first card fades the bar in.
        _canvasGroup_main->SetOpacity(0);
    }

private:
    void ShowHand() override {
        constexpr float kFadeSeconds = 0.1f;
        InGameShop_Parent::ShowHand();
        // A fade still running towards the other value would fight the new one.
        fade.Kill();
        fade = Tween::Fade(_canvasGroup_main, InGameShop::GetList().empty() ? 0.0f : 1.0f, kFadeSeconds)
                   .Unscaled();
    }

    bool IsHighlighted(const Card& shown, const Card& added) const override {
        // Compares the content and not the object, so the flash lands on the first card of that
        // kind, even if the hand holds several.
        return shown->type == added->type && shown->etc == added->etc;
    }

    Handle<Widget> _canvasGroup_main;
    Tween fade;
};

// Takes the cards' place while one is held, and explains it. In auto-chess it also has the sell area.
class InGameTowerPanel : public Component {
public:
    void Load(const Element& element) override {
        oImage = node()->Find("oImage");
        onOff = oImage->Get<OnOff>();
        // One label for each half of the switch; both get the text, so it doesn't matter which
        // half is showing.
        tTowerExplain = {node()->Find<Label>("oOn/tTowerExplain"), node()->Find<Label>("oOff/tTowerExplain")};
        tCoin = node()->Find<Label>("tCoin");
    }

    void OnCreate() override {
        onOff->Set(GameManager::MapType() != MapType::AutoChess);
        oImage->SetActive(false);
        EventManager::Add_Event<UEventType::InTowerExplain>(this, &InGameTowerPanel::InTowerExplain);
        EventManager::Add_Event<UEventType::ShowPopup>(this, [this](PopUpState, bool shown) {
            if (shown) {
                // A popup closes the panel at once, which leaves nothing for a pending hide to do.
                hiding.Cancel();
                oImage->SetActive(false);
            }
        });
    }

private:
    void InTowerExplain(const std::string& text, bool show, std::optional<UnitType> tower) {
        for (const Handle<Label>& label : tTowerExplain) {
            label->SetText(text);
        }
        // The dash stands for a card that has no selling price, which is any card on a bar that
        // doesn't override TowerToSell.
        tCoin->SetText(
            tower ? Format("+{0}", Map_AutoChess::SellPrice(TowerHelper::GetAutoChessGrade(*tower))) : "-");
        // Without this, a hide left from a release would close the panel on a card pressed right
        // after it.
        hiding.Cancel();
        if (show) {
            oImage->SetActive(true);
        } else {
            // What was dropped asks later in this frame whether it landed on the sell area.
            hiding = Timer::NextFrame(this, [this] { oImage->SetActive(false); });
        }
    }

    Handle<Node> oImage;
    Handle<OnOff> onOff;
    std::vector<Handle<Label>> tTowerExplain;
    Handle<Label> tCoin;
    Timer hiding;
};

REGISTER_COMPONENT(InGameShop_Normal);
REGISTER_COMPONENT(InGameTowerPanel);

}  // namespace game
