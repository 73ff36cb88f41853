/*
 * Fills the cards of the buff choice from Buff_Select data. The ordinary card shows one offer with
 * its tower, picture, count and penalty; the other lies face down with its texts already written,
 * and turns over when picked. Load must run first, since it looks up the nodes that the other
 * methods write to. Dealing, taps and the final action come from ChoiceCard, which calls
 * PlaySelection and then waits for AnimationCallBack.
 */
#include "game/battle_ui/popups/buff_cards.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/stats/buff_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/heroes/hero_manager.h"

namespace game {
namespace {

// The tower that the buff is for, which its text does not name.
std::optional<UnitType> TowerImprovedBy(const Buff_Select& buff) {
    const UnitType tower = BuffHelper::GetTowerType(buff.buffType);
    // A buff that brings a new tower is left out along with one tied to no tower, so callers add a
    // name or picture only when an existing kind of tower is improved.
    if (tower == UnitType::None || BuffManager::IsNewTowerBuff(buff.buffType)) {
        return std::nullopt;
    }
    return tower;
}

// The line has no picture beside it, so a tower's buff starts with a small one.
std::string ExplainHidden(const Buff_Select& buff) {
    const std::optional<UnitType> tower = TowerImprovedBy(buff);
    return (tower ? Format("<sprite name=\"{0}\">", static_cast<int>(*tower)) : "") +
           BuffDisplay::GetExplain(buff);
}

}  // namespace

REGISTER_COMPONENT(UiInGameBuffSelectElement);
REGISTER_COMPONENT(UiInGameRandDoubleBuffSelectElement);

void UiInGameBuffSelectElement::Load(const Element& element) {
    ChoiceCard::Load(element);
    oSpecial = node()->Find("oSpecial");
    onOff = node()->Find<OnOff>("picture");
    icon = node()->Find<Image>("icon");
    icon_item = node()->Find<Image>("icon_item");
    edge = node()->Find<Image>("edge");
    tTower = node()->Find<Label>("tTower");
    tExplain = node()->Find<Label>("tExplain");
    tCount = node()->Find<Label>("tCount");
    oGoblinNerf = node()->Find("oGoblinNerf");
    tGoblinNerf = node()->Find<Label>("tGoblinNerf");
    imgNerf = node()->Find<Image>("imgNerf");
}

void UiInGameBuffSelectElement::SetUi(const Buff_Select& offer, BuffTraps traps) {
    const bool newWeapon = offer.buffType == BuffType::Hero_20_Weapon_Add;
    const int taken = BuffManager::GetBuffCnt(offer.buffType);
    const std::optional<UnitType> tower = TowerImprovedBy(offer);
    tTower->SetText(tower ? TowerDisplay::GetTowerName(*tower) : "");
    tExplain->SetText(BuffDisplay::GetExplain(offer));
    tCount->SetText(Lan::Format("Str_SelectCount", taken));
    // A first offer has nothing to count, and a new weapon hides its count however often it was
    // taken.
    tCount->node()->SetActive(taken > 0 && !newWeapon);

    const std::string picture = BuffDisplay::GetBuffElementIcon(offer);
    icon->SetSprite(picture);
    icon_item->SetSprite(picture);
    onOff->Set(!BuffHelper::IsWeapon(offer));
    // Only the new weapon gets a grade sprite, offset by two: etc2 of 1 gives Grade_3_Shop.
    edge->SetSprite(newWeapon ? Format("Grade_{0}_Shop", offer.etc2 + 2) : "");
    const Hero* hero = HeroManager::GetHero();
    // Asks about the count that this pick would bring: with two taken, about the third.
    oSpecial->SetActive(hero && hero->IsBuffSpecial(offer.buffType, taken + 1));

    // The card shows one sum for the three curses: 2, 3 and 3 read as -8. The separate values
    // reach the game through Popup_BuffSelect::OnClickCard, not from here.
    const int penalty = traps.goblinNerf + traps.heroNerf + traps.heroAspdNerf;
    oGoblinNerf->SetActive(penalty > 0);
    tGoblinNerf->SetText(Format("-{0}", penalty));
    imgNerf->SetSprite(traps.heroAspdNerf > 0 ? "EfUI_TrapCard_225" : "EfUI_TrapCard_224");
}

void UiInGameRandDoubleBuffSelectElement::Load(const Element& element) {
    ChoiceCard::Load(element);
    oRand = node()->Find("oRand");
    oSelected = node()->Find("oSelected");
    tRandCnt = node()->Find<Label>("tRandCnt");
    l_explains = {oSelected->Find<Label>("line")};
}

void UiInGameRandDoubleBuffSelectElement::SetExplain(const std::vector<Buff_Select>& buffs) {
    oRand->SetActive(true);
    oSelected->SetActive(false);
    tRandCnt->SetText(Lan::Format("Str_RandomBuffx2", "?"));
    HideCells(l_explains);
    for (size_t i = 0; i < buffs.size(); ++i) {
        ShowCell(l_explains, i)->SetText(ExplainHidden(buffs[i]));
    }
}

void UiInGameRandDoubleBuffSelectElement::PlaySelection() {
    constexpr float kReadingSeconds = 2;
    oRand->SetActive(false);
    oSelected->SetActive(true);
    // This card starts no clip, so the timer makes the call that ends a selection. OnHidden
    // cancels it, which drops a pick that is still being read.
    reading = Timer::After(
        this, kReadingSeconds, [this] { AnimationCallBack(); }, Clock::Unscaled);
}

}  // namespace game
