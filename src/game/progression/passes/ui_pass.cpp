/*
 * Shows passes as pages of rungs, each rung with a reward cell per track, and sends the claims and
 * purchases made on them. A page works in two stages: Setting binds one row to each pass id and
 * loads its fixed data from the charts, then UpdateUi, through ShowRows, lays the player's score
 * and claimed rewards over those rows. A press on a claimable cell runs the callback its row gave
 * it, which calls the API with the cell's track and id. The page classes mostly supply the pass
 * kind and the product to sell.
 */
#include "game/progression/passes/ui_pass.h"

#include <limits>

#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/quest_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/display/hero_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/lobby/lobby.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/catalogue.h"
#include "game/player/quest_rules.h"
#include "game/player/reward_tables.h"
#include "game/progression/passes/pass_pages.h"
#include "game/transactions/api.h"

namespace game {

// Cells.

REGISTER_COMPONENT(UiPassReward);

void UiPassReward::Load(const Element& element) {
    UiRewardElement::Load(element);
    sort = PassSort{element.Int("sort", 0)};
    oBtnGet = node()->Find("oBtnGet");
    oComplete = node()->Find("oComplete");
    oLock = node()->Find("oLock");
    bgLv = node()->TryFind<Image>("bgLv");
    Expose("OnClick_Reward", &UiPassReward::OnClick_Reward);
}

void UiPassReward::SetLock(bool on) {
    locked = on;
    oLock->SetActive(on);
}

// The two nodes double as the cell's state: IsAbleToGet reads them back instead of keeping flags.
// The callback is replaced at each refresh.
void UiPassReward::SetReward(bool isAbleToGet, bool isComplete, std::function<void(UiPassReward*)> onClick) {
    oBtnGet->SetActive(isAbleToGet);
    oComplete->SetActive(isComplete);
    onClickGet = std::move(onClick);
}

void UiPassReward::SetPassGrade(int grade) {
    if (bgLv) {
        bgLv->SetColor(grade == 2   ? Color::Hex(0x784C89)
                       : grade == 1 ? Color::Hex(0x827A3A)
                                    : Color::Hex(0x544D4A));
    }
}

bool UiPassReward::IsAbleToGet() const {
    return oBtnGet->IsActiveSelf() && !oComplete->IsActiveSelf();
}

// A cell that is locked, already claimed or without a callback falls back to the ordinary element
// click.
void UiPassReward::OnClick_Reward() {
    if (!IsAbleToGet() || !onClickGet) {
        OnClick_Element();
        return;
    }
    // Shown claimed at once; the next refresh shows the truth.
    oBtnGet->SetActive(false);
    // Changing these nodes before the callback also makes IsAbleToGet false, so a second press
    // before the next refresh does not send the claim again.
    oComplete->SetActive(true);
    ShowEf(true);
    onClickGet(this);
}

// Rows.

REGISTER_COMPONENT(UiPassElement);

void UiPassElement::Load(const Element& element) {
    normal = node()->Find<UiPassReward>("normal");
    battle = node()->TryFind<UiPassReward>("battle");
    dark = node()->TryFind<UiPassReward>("dark");
    lockBattle = node()->TryFind("lockBattle");
    lockDark = node()->TryFind("lockDark");
    lockLv = node()->Find<Image>("lockLv");
    tPassLv = node()->Find<Label>("tPassLv");
    tPassScore = node()->TryFind<Label>("tPassScore");
    oBtnUnLock = node()->TryFind("oBtnUnLock");
    Expose("UnLockSeasonPass", &UiPassElement::UnLockSeasonPass);
}

// Must run before the other overload, which relies on the id, lv, maxLv and needScore stored here.
void UiPassElement::SetPass(int passID) {
    id = passID;
    for (UiPassReward* cell : {normal.Get(), battle.Get(), dark.Get()}) {
        if (!cell) {
            continue;
        }
        cell->SetPassID(passID);
        const std::vector<Reward> rewards = RewardTables::GetReward(cell->sort, passID);
        // A track without a reward on this rung hides its whole cell. Of several rewards only the
        // first is shown.
        cell->node()->SetActive(!rewards.empty());
        if (!rewards.empty()) {
            cell->SetReward(rewards.front());
        }
    }
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_Pass, passID);
    lv = row.Int("PassLv");
    maxLv = row.Int("Max");
    needScore = row.Int("Score");
    tPassLv->SetText(Format("{0}", lv));
    if (tPassScore) {
        tPassScore->SetText(Lan::Format("Str_Point", needScore));
    }
}

void UiPassElement::SetPass(const QuestData::Pass& pass, PassKind passKind, int passLv, int score) {
    if (oBtnUnLock) {
        oBtnUnLock->SetActive(passLv == lv && lv != maxLv);
    }
    // Reaching the score opens the normal track alone; the other two also need their flag on the
    // pass. With needScore 100, a score of 120, isB false and isD true, normal and dark are open
    // and battle is locked.
    const bool reached = score >= needScore;
    const struct {
        UiPassReward* cell;
        bool unlocked;
    } cells[] = {{normal, reached}, {battle, reached && pass.isB}, {dark, reached && pass.isD}};
    for (const auto& [cell, unlocked] : cells) {
        if (!cell) {
            continue;
        }
        const bool claimed = pass.IsClaimed(cell->sort, id);
        cell->SetLock(!unlocked);
        // A claimed reward is not offered again and keeps its mark whatever the lock says. The
        // callback captures only the pass kind and gets the cell as its argument, so it holds no
        // pointer to the row.
        cell->SetReward(!claimed && unlocked, claimed,
                        [passKind](UiPassReward* claimedCell) { Claim(claimedCell, passKind); });
    }
    if (lockBattle) {
        lockBattle->SetActive(!pass.isB);
    }
    if (lockDark) {
        lockDark->SetActive(!pass.isD);
    }
    // With no chart row after this one, the next score counts as the largest int, which leaves the
    // bar of a last rung practically empty.
    const int next = ChartManager::IsIDExist(Chart::Chart_Pass, id + 1)
                         ? ChartManager::GetDataInt(Chart::Chart_Pass, id + 1, "Score")
                         : std::numeric_limits<int>::max();
    // The bar runs from this rung's score to the next one's: with 100 and 200, a score of 150
    // gives 50 / 100 = 0.5. When the next row needs 0 there is no higher score to aim at, so
    // needScore is the span: with 500, a score of 750 gives 250 / 500 = 0.5.
    const double span = next == 0 ? needScore : static_cast<double>(next) - needScore;
    // A rung that needs 0 takes the raw score, so the clamp shows it full from a score of 1.
    // Scores below needScore come out negative and clamp to 0.
    const double fill = needScore == 0 ? score : (score - needScore) / span;
    lockLv->SetFill(static_cast<float>(std::clamp(fill, 0.0, 1.0)));
}

void UiPassElement::SetPassGrade(int grade) {
    for (UiPassReward* cell : {normal.Get(), battle.Get(), dark.Get()}) {
        if (cell) {
            cell->SetPassGrade(grade);
        }
    }
}

void UiPassElement::UnLockSeasonPass() {
    PopUpManager::Show(PopUpState::Popup_SPassBuyScore);
}

void UiPassElement::Claim(UiPassReward* cell, PassKind passKind) {
    API::GetPassReward(cell->sort, passKind, cell->PassID, ShopPopups::WaitForRewards(cell));
}

// Pages.

void UiPassParent::Load(const Element& element) {
    uiPassElement = node()->FindInChildren<UiPassElement>();
    listElements.emplace_back(uiPassElement);
    oBtnBuyBattle = node()->TryFind("oBtnBuyBattle");
    // tPrice is set only together with the buy button, so UpdateUi checks the button before using
    // either.
    tPrice = oBtnBuyBattle ? oBtnBuyBattle->Find<Label>("tPrice") : nullptr;
    oBtnGetAll = node()->Find("oBtnGetAll");
    Expose("OnClick_GetAllReward", &UiPassParent::OnClick_GetAllReward);
    Expose("OnClick_Super", &UiPassParent::OnClick_Super);
}

int UiPassParent::GetScore() const {
    return QuestRules::GetPassScore(passKind());
}

// Hiding every row first lets this run again for another pass kind, as Pass_Hero::SetUi does,
// without leaving surplus rows of a longer pass on show.
void UiPassParent::Setting() {
    HideCells(listElements);
    size_t shown = 0;
    for (const int id : QuestHelper::GetPassIds(passKind())) {
        ShowCell(listElements, shown++)->SetPass(id);
    }
}

void UiPassParent::Show() {
    node()->SetActive(true);
    UpdateUi();
}

void UiPassParent::Hide() {
    node()->SetActive(false);
}

void UiPassParent::ShowRows(std::initializer_list<PassSort> claimAllTracks) {
    const int score = GetScore();
    const QuestData::Pass& pass = QuestData::info().GetPass(passKind());
    for (const Handle<UiPassElement>& row : listElements) {
        // Hidden rows may still be bound to rungs of an earlier Setting, so they are skipped.
        if (row->node()->IsActiveSelf()) {
            row->SetPass(pass, passKind(), score, score);
        }
    }
    oBtnGetAll->SetActive(std::ranges::any_of(claimAllTracks, [&](PassSort track) {
        return !pass.GetRewardAbleIds(passKind(), track, score).empty();
    }));
}

void UiPassParent::UpdateUi() {
    ShowRows({PassSort::Normal, PassSort::Battle});
    if (oBtnBuyBattle) {
        oBtnBuyBattle->SetActive(!QuestData::info().GetPass(passKind()).isB);
        tPrice->SetText(shopID() == ShopID::None ? "" : ShopHelper::GetInAppPrice(shopID()));
    }
}

void UiPassParent::OnClick_GetAllReward() {
    API::GetAllPassReward(passKind(), GetScore(), ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
}

void UiPassParent::BuyPass(ShopID id) {
    // A failed purchase changes nothing on the page. A successful one refreshes it even without
    // rewards, because the buy button and the track locks follow the pass record.
    Page_Shop::BuyInApp(id, this, [this](const ApiCallBack& bought) {
        if (!bought.success) {
            return;
        }
        if (!bought.listRewards.empty()) {
            ShopPopups::ShowRewardPopup(bought.listRewards);
        }
        UpdateUi();
    });
}

// The pass of the normal stages.
class Pass_NormalStage : public UiPassParent {
public:
    PassKind passKind() const override { return PassKind::NormalStage; }
    ShopID shopID() const override { return ShopID::Pass_NormalStage; }
};
REGISTER_COMPONENT(Pass_NormalStage);

// The pass of the account's level.
class Pass_LevelPass : public UiPassParent {
public:
    PassKind passKind() const override { return PassKind::Level; }
    ShopID shopID() const override { return ShopID::Pass_AccountLv; }
};
REGISTER_COMPONENT(Pass_LevelPass);

REGISTER_COMPONENT(Pass_EventPass);

void Pass_EventPass::Load(const Element& element) {
    // Kind and product come from the scene element, so one class serves several event passes.
    _passKind = PassKind{element.Int("passKind")};
    _shopID = ShopID{element.Int("shopID")};
    UiPassParent::Load(element);
    Expose("OnClick_Tip", &Pass_EventPass::OnClick_Tip);
}

void Pass_EventPass::OnClick_Tip() {
    const std::string title = _passKind == PassKind::Medusa    ? Lan::Get("Str_MedusaPass")
                              : _passKind == PassKind::Penguin ? Lan::Get("Str_PenguinPass")
                                                               : std::string();
    PopUpManager::Show<Popup_Info>()->SetUi(title, {Lan::Get("Str_PassEx_1")});
}

REGISTER_COMPONENT(Pass_Hero);

void Pass_Hero::Load(const Element& element) {
    UiPassParent::Load(element);
    tName = node()->Find<Label>("tTitle");
    hero = node()->Find<Image>("hero");
}

// Setting comes last because it lists the rungs by passKind(). It binds only their fixed data; the
// player's progress appears with the next UpdateUi, which Show calls.
void Pass_Hero::SetUi(UnitType heroType, ShopID shop, PassKind kind) {
    _unitType = heroType;
    _shopID = shop;
    _passKind = kind;
    tName->SetText(Lan::Format("Str_HeroPassName", HeroDisplay::GetHeroName(heroType)));
    hero->SetSprite(HeroDisplay::GetHeroLobby(heroType, 0));
    Setting();
}

// The beginner's pass, paid in advertisements watched.
class Pass_Newbie : public UiPassParent {
public:
    PassKind passKind() const override { return PassKind::Ad; }
    // Offers claim-all for the normal track alone and leaves out the base class's handling of the
    // buy button.
    void UpdateUi() override { ShowRows({PassSort::Normal}); }
};
REGISTER_COMPONENT(Pass_Newbie);

}  // namespace game
