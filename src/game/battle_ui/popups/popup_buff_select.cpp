/*
 * Works through a queue of owed buff picks, one offer on the screen at a time. AddBuff queues
 * picks, CheckLefT moves the front one into open and deals its cards, and OnClickCard reports the
 * chosen buffs by event and calls CheckLefT again, until the queue is empty and the popup closes.
 * Show the popup before calling AddBuff, because ShowUI may drop the queue and returns early while
 * an offer is open. The caption setters come after AddBuff, which marks the pick they edit.
 */
#include "game/battle_ui/popups/popup_buff_select.h"

#include "engine/ui/label.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/stats/buff_display.h"
#include "game/battle_ui/battle_ads.h"
#include "game/battle_ui/tutorial/tuto_manager.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/heroes/hero_manager.h"

namespace game {
namespace {

constexpr int kCards = 3;
constexpr float kBlockSeconds = 0.6f;

// One curse's penalties, for the cards in random order; none while the curse is not in the hand.
std::vector<int> Scatter(ShopGoodsType curse, std::vector<int> penalties) {
    // Each list must hold kCards values, as LayTraps reads one per card.
    return InGameShop::GetCardCount(curse) > 0 ? MainUiHelper::Shuffle(penalties) : std::vector<int>(kCards);
}

std::vector<BuffTraps> LayTraps() {
    const int slowing = InGameShop::GetCardCount(ShopGoodsType::Nerf_26);
    const std::vector<int> goblin = Scatter(ShopGoodsType::Nerf_24, {2, 3, 0});
    const std::vector<int> hero = Scatter(ShopGoodsType::Nerf_25, {3, 0, 0});
    // The number of curses held decides how many cards are hit: two give 3, 3 and 0 before
    // shuffling.
    const std::vector<int> aspd =
        Scatter(ShopGoodsType::Nerf_26, {3, slowing > 1 ? 3 : 0, slowing > 2 ? 3 : 0});
    // Each curse is shuffled on its own, so penalties can meet on one card, up to 3 + 3 + 3 = 9.
    std::vector<BuffTraps> traps;
    for (size_t i = 0; i < kCards; ++i) {
        traps.push_back({goblin[i], hero[i], aspd[i]});
    }
    return traps;
}

}  // namespace

int Popup_BuffSelect::RESET_CNT() {
    constexpr int kUsualRerolls = 3;
    return GameManager::_outGameData().rerollCnt + kUsualRerolls;
}

void Popup_BuffSelect::Load(const Element& element) {
    ChoicePopup::Load(element);
    tTitle = node()->Find<Label>("tTitle");
    tExtra = node()->Find<Label>("tExtra");
    oReroll = node()->Find("oReroll");
    tRerollCnt = node()->Find<Label>("tRerollCnt");
    oSkip = node()->Find("oSkip");
    canvasGroup = node()->Get<Widget>();
    for (UiInGameBuffSelectElement* card : node()->AllInChildren<UiInGameBuffSelectElement>()) {
        listElements.push_back(card);
    }
    randDoubleBuffSelectElement = node()->FindInChildren<UiInGameRandDoubleBuffSelectElement>();
    Expose("OnClick_Reset", &Popup_BuffSelect::OnClick_Reset);
    Expose("OnClick_Skip", &Popup_BuffSelect::HideUI);
    Expose("OnClick_ShowBuff", [] { PopUpManager::Show(PopUpState::Popup_BuffDetail); });
    Expose("Btn_OnMouseOver", [this] { Peek(true); });
    Expose("Btn_OnMouseUp", [this] { Peek(false); });
}

void Popup_BuffSelect::ShowUI() {
    UIPopUp::ShowUI();
    // Showing the popup again in mid-offer must not restart the blocker, stop the countdown or
    // bring back the reroll button.
    if (open) {
        return;
    }
    // Leftover picks survive from one showing to the next while the battle handle holds; once it
    // is empty they are dropped.
    if (!battle) {
        owed.clear();
        battle = GameManager::instance();
    }
    Open(kBlockSeconds);
    const BuffManager* buffs = BuffManager::instance();
    oReroll->SetActive(buffs && buffs->reroll < RESET_CNT() && !TutoManager::IsTuto() &&
                       GameManager::MapType() != MapType::Multi_1);
    // A Peek cut short by closing may have left the popup transparent.
    fade.Kill();
    canvasGroup->SetOpacity(1);
}

// While the battle stands still anyway, it now and then lets go of the monsters that wait in the pool.
void Popup_BuffSelect::OnAnimFinished() {
    constexpr int kOpeningsPerCleanUp = 6;
    // Only finished openings within a battle are counted; the 6th, 12th and so on clean up.
    if (IsActive() && battle && ++seldom % kOpeningsPerCleanUp == 0) {
        MonsterManager::instance()->RemoveInActive();
    }
}

void Popup_BuffSelect::AddBuff(int cnt, std::optional<Offer> buffs) {
    // Only one pick may be marked, or the caption setters could dress an older one.
    EditNewest([](Pick& pick) { pick.newest = false; });
    // A negative cnt counts as 0. Then no pick is marked, and a closed popup goes on to the picks
    // left over, or hides if there are none.
    std::vector<Pick> picks(static_cast<size_t>(std::max(cnt, 0)));
    if (!picks.empty()) {
        picks.front().offer = std::move(buffs);
        picks.front().newest = true;
    }
    // Picks left over from a skip give way to the one that opens the popup.
    owed.insert(open ? owed.end() : owed.begin(), picks.begin(), picks.end());
    if (!open) {
        CheckLefT();
    }
}

void Popup_BuffSelect::ShowSkip(bool show) {
    EditNewest([show](Pick& pick) { pick.skippable = show; });
}

void Popup_BuffSelect::SetTitle(const std::string& text) {
    EditNewest([&text](Pick& pick) { pick.title = text; });
}

void Popup_BuffSelect::SetExtra(const std::string& text) {
    EditNewest([&text](Pick& pick) { pick.extra = text; });
}

void Popup_BuffSelect::EditNewest(const std::function<void(Pick&)>& edit) {
    // The marked pick is either open or still waiting. Once it has been replaced on the screen,
    // nothing is marked and the edit has no effect.
    if (open && open->newest) {
        edit(*open);
        ShowCaptions();
    } else if (const auto pick = std::ranges::find_if(owed, &Pick::newest); pick != owed.end()) {
        edit(*pick);
    }
}

void Popup_BuffSelect::ShowCaptions() {
    tTitle->SetText(open->title.value_or(Lan::Get("Str_SelectBuff")));
    tExtra->SetText(open->extra);
    oSkip->SetActive(open->skippable);
}

void Popup_BuffSelect::CheckLefT() {
    while (!owed.empty()) {
        open = std::move(owed.front());
        owed.pop_front();
        ShowCaptions();
        // Copied before the event, so the offer can still be read if a handler closes the popup,
        // which resets open.
        const std::optional<Offer> preset = open->offer;
        EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::BuffSelect);
        // With a limit of 5 and 2 used, it reads [3/5].
        tRerollCnt->SetText(Format("[{0}/{1}]", RESET_CNT() - BuffManager::instance()->reroll, RESET_CNT()));
        const Offer offer = preset ? *preset : BuffManager::GetRandBuff(kCards);
        // An empty offer uses up its pick, and the loop tries the next one instead of showing a
        // popup without cards.
        if (!offer.empty()) {
            SetBuff(offer);
            SetExtraBuff(BuffManager::GetRandBuff(BuffManager::GetFourthBuffCnt()));
            return;
        }
    }
    HideUI();
}

void Popup_BuffSelect::SetBuff(const Offer& list) {
    const std::vector<BuffTraps> traps = LayTraps();
    std::vector<Handle<ChoiceCard>> dealt;
    HideCells(listElements);
    for (size_t i = 0; i < list.size(); ++i) {
        // An offer may hold three cards at most: traps has kCards entries, and at() throws past
        // the last card node.
        UiInGameBuffSelectElement* card = listElements.at(i);
        card->SetUi(list[i], traps[i]);
        // The buff and its trap are captured by value, because the action runs after the clip,
        // when list is gone.
        card->Deal(i, [this, buff = list[i], trap = traps[i]] { OnClickCard({buff}, trap); });
        dealt.push_back(card);
    }
    BeginOffer(std::move(dealt));
}

void Popup_BuffSelect::SetExtraBuff(const Offer& list) {
    const Hero* hero = HeroManager::GetHero();
    randDoubleBuffSelectElement->node()->SetActive(false);
    if (hero && hero->IsDoubleRandBuff() && !list.empty()) {
        randDoubleBuffSelectElement->SetExplain(list);
        // This card is not among those given to BeginOffer, so auto-play never picks it. It slides
        // in last and carries no penalties.
        randDoubleBuffSelectElement->Deal(kCards, [this, list] { OnClickCard(list, {}); });
    }
}

void Popup_BuffSelect::OnClickCard(const Offer& buffs, BuffTraps traps) {
    for (const Buff_Select& buff : buffs) {
        // One event per buff, each with the size of the whole pick: a fourth card with two buffs
        // sends two events that both say 2.
        EventManager::Invoke_Event<UEventType::OnClickBuff>(
            buff, static_cast<int>(buffs.size()), traps.goblinNerf, traps.heroNerf, traps.heroAspdNerf);
    }
    // A buff may have ended the battle.
    if (open) {
        CheckLefT();
    }
    // Lifts the block that OnSelectCard set, so that the next offer can be tapped.
    Block(false);
}

void Popup_BuffSelect::OnClick_Reset() {
    oReroll->SetActive(false);
    BattleAds::ShowRewarded(this, AdType::Buff_Reroll, [this](bool rewarded) {
        // The offer may have been closed or picked during the ad. Then, as without a reward, no
        // reroll is counted and the button comes back.
        if (!rewarded || !open || IsPicked()) {
            oReroll->SetActive(true);
            return;
        }
        // Counted before CheckLefT, which prints the rerolls left. The button now stays hidden
        // until the popup is next opened.
        ++BuffManager::instance()->reroll;
        // A blank pick at the front replaces the open one: random cards, the usual title and no
        // skip button.
        owed.emplace_front();
        CheckLefT();
    });
}

void Popup_BuffSelect::Peek(bool atField) {
    constexpr float kFadeSeconds = 0.1f;
    fade.Kill();
    fade = Tween::Fade(canvasGroup, atField ? 0.0f : 1.0f, kFadeSeconds).Unscaled();
}

// The buffs taken so far in this battle.
class Popup_BuffDetail : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        listElements = {node()->Find<UiSimple2>("row")};
        oEmpty = node()->Find("oEmpty");
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        HideCells(listElements);
        size_t rows = 0;
        for (const Buff& buff : BuffManager::GetBuff()) {
            // Wrapped as an offer, so that the text and picture come from the same helpers as on
            // the choice cards.
            const Buff_Select card{buff.buffType, buff.etc, buff.etc2};
            ShowCell(listElements, rows++)
                ->SetUi(BuffDisplay::GetExplain(card), buff.count > 0 ? Format("X{0}", buff.count) : "",
                        BuffDisplay::GetBuffElementIcon(card));
        }
        oEmpty->SetActive(rows == 0);
    }

private:
    std::vector<Handle<UiSimple2>> listElements;
    Handle<Node> oEmpty;
};

REGISTER_COMPONENT(Popup_BuffSelect);
REGISTER_COMPONENT(Popup_BuffDetail);

}  // namespace game
