/*
 * Sells the goods on offer, new offers and shop experience for the shop's coins. The offer itself
 * belongs to the card bar: the popup copies it into its slots when shown and again after each
 * AutoC_ShopReRolled. A purchase goes from the slot's button to Buy, which checks the hand, takes
 * the coins, adds a card to the hand and has the bar mark the good as sold. Price labels listen to
 * the coins on their own and recolour themselves.
 */
#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/maps/map_auto_chess.h"
#include "game/battle_ui/auto_chess/in_game_shop_auto_chess.h"
#include "game/battle_ui/hand/card_face.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/popups/ui_popup.h"

namespace game {
namespace {

// Shop experience is bought one for one: 4 coins bring 4 points.
constexpr int kExpPrice = 4;
constexpr int kExpBought = 4;
constexpr int kRerollPrice = 2;
// A curse makes room for itself.
constexpr int kHandLimit = 6;

void Warn(std::string_view key) {
    constexpr float kToastSpeed = 2;
    ToastManager::SetText(Lan::Get(key), kToastSpeed);
}

bool TryPay(int price) {
    // Takes the whole price or nothing, so callers hand over the goods only on true. Exactly 2
    // coins still pay for a new offer.
    if (Map_AutoChess::GetCoin() < price) {
        Warn("Str_Warning_NoCoin");
        return false;
    }
    Map_AutoChess::UseCoin(price);
    return true;
}

}  // namespace

// A price in the shop's coins, which is red while it cannot be paid.
class UiAutoChessCoin : public Component {
public:
    void SetCost(int price) {
        // Stored first, because CoinChanged compares the coins with it.
        cost = price;
        tCost->SetText(Format("{0}", cost));
        CoinChanged(Map_AutoChess::GetCoin());
    }

    void OnCreate() override {
        tCost = node()->Get<Label>();
        // Must be read before CoinChanged first turns the label red, or the normal colour would be
        // lost.
        origin = tCost->color();
    }

    void OnShown() override {
        // Coin changes are not heard while hidden, so the colour is brought up to date here.
        CoinChanged(Map_AutoChess::GetCoin());
        EventManager::Add_Event<UEventType::AutoC_CoinChanged>(this, &UiAutoChessCoin::CoinChanged);
    }

    void OnHidden() override { EventManager::Remove_Event<UEventType::AutoC_CoinChanged>(this); }

private:
    void CoinChanged(int coins) { tCost->SetColor(coins < cost ? Color::Hex(0xFF0000) : origin); }

    Handle<Label> tCost;
    int cost = 0;
    Color origin;
};

// One of the shop's three goods.
class UiAutoChessGoods : public Component {
public:
    void SetUi(const StructShopCard& good, std::function<void()> buy) {
        const bool tower = good.type == ShopGoodsType::Tower;
        // Goods other than towers use the edge of grade 1.
        const int grade = tower ? TowerHelper::GetAutoChessGrade(static_cast<UnitType>(good.etc)) : 1;
        icon->SetSprite(InGameShop::GetCardSprite(good));
        edge->SetSprite(Format("Grade_{0}_Shop", grade));
        tName->SetText(InGameShopHelper::GetTitle(good));
        // Levels count from 0: a tower at lv 1 is shown as level 2, and one at lv 0 shows no level
        // at all.
        oLv->SetActive(tower && good.lv > 0);
        tLv->SetText(Lan::Format("Str_Lv", good.lv + 1));
        _uiCoin->SetCost(good.coin);
        onClicked = std::move(buy);
    }

    void Load(const Element& element) override {
        icon = node()->Find<Image>("icon");
        edge = node()->Find<Image>("edge");
        tName = node()->Find<Label>("tName");
        oLv = node()->Find("oLv");
        tLv = node()->Find<Label>("tLv");
        _uiCoin = node()->Find<UiAutoChessCoin>("tCost");
        Expose("OnClick_Buy", &UiAutoChessGoods::OnClick_Buy);
    }

private:
    // Calls a copy, so the running function stays alive even if SetUi replaces onClicked during
    // the purchase.
    void OnClick_Buy() { std::function{onClicked}(); }

    Handle<Image> icon;
    Handle<Image> edge;
    Handle<Label> tName;
    Handle<Node> oLv;
    Handle<Label> tLv;
    Handle<UiAutoChessCoin> _uiCoin;
    std::function<void()> onClicked;
};

// The auto-chess shop: three goods, a new offer, and shop experience.
class Popup_AutoChessShop : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        for (UiAutoChessGoods* slot : node()->AllInChildren<UiAutoChessGoods>()) {
            // The order found here decides which good a slot shows, since ShowOffer matches the
            // two lists by index.
            listGoods.push_back(slot);
        }
        Expose("OnClick_BuyExp", &Popup_AutoChessShop::OnClick_BuyExp);
        Expose("OnClick_Reroll", &Popup_AutoChessShop::OnClick_Reroll);
        Expose("OnClick_Close", &Popup_AutoChessShop::HideUI);
    }

    void Init() override {
        node()->Find<UiAutoChessCoin>("buyExp/tCost")->SetCost(kExpPrice);
        node()->Find<UiAutoChessCoin>("reroll/tCost")->SetCost(kRerollPrice);
    }

    void OnShown() override {
        // Offers drawn while the popup was hidden were not heard, so the slots are filled anew.
        ShowOffer();
        EventManager::Add_Event<UEventType::AutoC_ShopReRolled>(this, &Popup_AutoChessShop::ShowOffer);
    }

    void OnHidden() override { EventManager::Remove_Event<UEventType::AutoC_ShopReRolled>(this); }

private:
    void ShowOffer() {
        constexpr float kFlipSeconds = 0.2f;
        const InGameShop_AutoChess* bar = InGameShop_AutoChess::instance();
        // Without a bar nothing is filled. There must be at least as many slots as goods, because
        // at() throws beyond the last one.
        for (size_t i = 0; bar && i < bar->offer().size(); ++i) {
            // Copying the pointer lets the button's function keep this good alive after the bar
            // replaces its offer.
            const InGameShop::Card good = bar->offer()[i];
            Node* slot = listGoods.at(i)->node();
            listGoods[i]->SetUi(*good, [slot, good] { Buy(good, *slot); });
            // A good that was already bought stays hidden when the shop is opened again.
            slot->SetActive(good->count > 0);
            // An unfinished flip would go on changing the scale against the new one.
            Tween::KillAll(slot);
            slot->SetLocalScale({0.1f, 1});
            Tween::Scale(slot, 1, kFlipSeconds).SetEase(Ease::OutBack).Unscaled();
        }
    }

    static void Buy(const InGameShop::Card& good, Node& slot) {
        // The limit is 6 cards, or 7 with a Nerf card in the hand, however many of those there
        // are. So a hand of 6 that includes one can still take a card.
        const int limit = kHandLimit + (InGameShop::GetCardCount(ShopGoodsSort::Nerf) > 0 ? 1 : 0);
        // Checked before TryPay, so a full hand costs no coins.
        if (InGameShop::GetCardCount() >= limit) {
            Warn("Str_Warning_InShopFull");
        } else if (TryPay(good->coin)) {
            slot.SetActive(false);
            // The hand gets its own copy with the count still intact, because BuyShopCard then
            // sets the count of the offer's good to 0.
            EventManager::Invoke_Event<UEventType::ModifyShopCard>(std::make_shared<StructShopCard>(*good),
                                                                   true);
            InGameShop_AutoChess::instance()->BuyShopCard(good);
        }
    }

    void OnClick_BuyExp() {
        // At the top level the purchase is refused before any coins are taken.
        if (Map_AutoChess::GetShopLv(Map_AutoChess::GetExp()).level >= Map_AutoChess::MAX_LV) {
            Warn("Str_Warning_ShopMaxLv");
        } else if (TryPay(kExpPrice)) {
            Map_AutoChess::AddExp(kExpBought);
        }
    }

    void OnClick_Reroll() {
        if (TryPay(kRerollPrice)) {
            // The card bar draws the new offer and answers with AutoC_ShopReRolled, which brings
            // control back to ShowOffer.
            EventManager::Invoke_Event<UEventType::AutoC_ReRoll>();
        }
    }

    std::vector<Handle<UiAutoChessGoods>> listGoods;
};

REGISTER_COMPONENT(UiAutoChessCoin);
REGISTER_COMPONENT(UiAutoChessGoods);
REGISTER_COMPONENT(Popup_AutoChessShop);

}  // namespace game
