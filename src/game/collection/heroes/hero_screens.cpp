/*
 * Shows the hero selection, the page of one hero and its sheet of numbers, drawn from hero
 * records, chart rows and the inventory. The selection builds its cells once and afterwards just
 * refreshes them; a tap opens the hero page, and a callback on that page's closing decides whether
 * the selection redraws or closes too. The hero page remembers which hero it shows, redraws when
 * server data is saved and leads on to the sheet. Throughout, a null hero record means that the
 * hero is not owned.
 */
#include "game/collection/heroes/hero_screens.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/catalogue/stat_type.h"
#include "game/collection/heroes/ui_hero_preview.h"
#include "game/display/hero_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/text_format.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/lobby/battle_input.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// The ends of the range that the next and previous buttons walk by number, so each value between
// them must be a hero. A hero numbered past kLastHero is not reached by the buttons until this
// bound moves.
constexpr UnitType kFirstHero{101};
constexpr UnitType kLastHero{124};

// The hero's worn items without the empty slots; the main weapon comes first.
std::vector<ItemData::Item> WornItems(UnitType heroType) {
    std::vector<ItemData::Item> items = ItemRules::GetEquipItemDatum(heroType);
    std::erase_if(items, [](const ItemData::Item& item) { return item.t == ItemType::None; });
    return items;
}

// The result points into the caller's vector and lasts no longer than that vector. It is null when
// no main weapon is worn; with a temporary vector it can be tested within the same expression but
// not kept.
const ItemData::Item* MainWeapon(const std::vector<ItemData::Item>& items) {
    for (const ItemData::Item& item : items) {
        if (ItemHelper::GetItemSort(item.t) == ItemSort::MainWeapon) {
            return &item;
        }
    }
    return nullptr;
}

// At the top level need stays 0 and ready stays false, so max has to be tested before dividing by
// need.
struct Progress {
    int level = 0;
    int pieces = 0;
    int need = 0;
    bool max = false;
    bool ready = false;
};

Progress ProgressOf(const HeroData::Hero& hero) {
    Progress progress{.level = hero.lv, .pieces = hero.cd, .max = hero.lv >= HeroHelper::HERO_MAX_LV};
    progress.need = progress.max ? 0 : HeroHelper::GetNeedPiece(hero.lv);
    // Reaching the need exactly is enough: with a need of 10, 9 pieces are not ready and 10 are.
    progress.ready = !progress.max && hero.cd >= progress.need;
    return progress;
}

}  // namespace

REGISTER_COMPONENT(UiHeroSelectElement);
REGISTER_COMPONENT(Popup_HeroSelect);
REGISTER_COMPONENT(UiHeroAbilityElement);
REGISTER_COMPONENT(Popup_HeroInfo);
REGISTER_COMPONENT(Popup_HeroDetailInfo);

void UiHeroSelectElement::Load(const Element& /*element*/) {
    icon = node()->Find<Image>("icon");
    tLv = node()->Find<Label>("tLv");
    tExp = node()->Find<Label>("tExp");
    expGauge = node()->Find<Image>("expGauge");
    oEquip = node()->Find("oEquip");
    oInfo = node()->Find("oInfo");
    oLock = node()->Find("oLock");
    oNew = node()->Find("oNew");
    Expose("OnClick_Element", &UiHeroSelectElement::OnClick_Element);
}

// Binds the cell to a hero and must run before the overload that takes a record, because that one
// reads heroType for the selected and new marks.
void UiHeroSelectElement::SetUi(UnitType type, const Tracked* owner, Clicked clicked) {
    heroType = type;
    onClicked = Owned(owner, std::move(clicked));
    icon->SetSprite(HeroDisplay::GetHeroSelectIcon(type));
}

// Refreshes the cell from a record, or locks it when there is none. The level, piece count and
// gauge are written just for an owned hero; for the others oInfo is hidden.
void UiHeroSelectElement::SetUi(const HeroData::Hero* record) {
    oInfo->SetActive(record != nullptr);
    oLock->SetActive(record == nullptr);
    oEquip->SetActive(LocalSaving::GetInventory().e_hero == heroType);
    bool ready = false;
    if (record) {
        const Progress progress = ProgressOf(*record);
        tLv->SetText(Format("{0}", progress.level));
        tExp->SetText(progress.max ? Lan::Get("Str_Max") : Format("{0}/{1}", progress.pieces, progress.need));
        // The need is 0 at the top level, so the gauge is set full without dividing. Below it, 6
        // of 8 pieces fill 0.75.
        expGauge->SetFill(
            progress.max ? 1 : static_cast<float>(progress.pieces) / static_cast<float>(progress.need));
        ready = progress.ready;
    }
    // The mark has two causes: a level-up is ready, or the hero is still listed as new. A tap
    // clears the second one; the first lasts until the record changes.
    oNew->SetActive(ready || LocalSaving::GetBrandNew().IsHeroNew(heroType));
}

void UiHeroSelectElement::OnClick_Element() {
    if (onClicked) {
        onClicked(this);
    }
    // This changes the stored list and not the visible mark, which follows at the cell's next
    // refresh, such as the one made when the hero page closes without a new selection.
    LocalSaving::GetBrandNew().RemoveHero(heroType);
}

bool UiHeroSelectElement::IsNew() const {
    return oNew->IsActiveSelf();
}

void Popup_HeroSelect::Load(const Element& element) {
    UIPopUp::Load(element);
    listElements.emplace_back(node()->FindInChildren<UiHeroSelectElement>());
}

// The layout supplies one cell, which serves the first hero and is cloned beside itself for the
// others: three heroes make two clones. Later updates reuse these cells and do not look for added
// heroes.
void Popup_HeroSelect::OnCreate() {
    const std::vector<UnitType> heroes = HeroHelper::GetAllHeroes();
    for (size_t i = 0; i < heroes.size(); ++i) {
        if (i >= listElements.size()) {
            Node* first = listElements[0]->node();
            listElements.emplace_back(first->Clone(first->parent())->Get<UiHeroSelectElement>());
        }
        listElements[i]->SetUi(heroes[i], this,
                               [this](UiHeroSelectElement* cell) { OnClick_HeroElement(cell); });
        listElements[i]->SetUi(HeroData::info().GetHero(heroes[i]));
    }
}

void Popup_HeroSelect::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

// Records are fetched again by hero type on each refresh and not stored in the cells, so a hero
// gained since the last one unlocks here.
void Popup_HeroSelect::UpdateUi() {
    for (const Handle<UiHeroSelectElement>& cell : listElements) {
        cell->SetUi(HeroData::info().GetHero(cell->heroType));
    }
}

void Popup_HeroSelect::OnClick_HeroElement(UiHeroSelectElement* cell) {
    auto* info = PopUpManager::Show<Popup_HeroInfo>();
    // Remembered before the player can change it. When the page closes, the callback compares it
    // with the current selection to learn whether a new hero was chosen.
    const UnitType selected = LocalSaving::GetInventory().e_hero;
    info->SetUi(cell->heroType);
    info->AddCallBack(this, [this, selected] {
        if (LocalSaving::GetInventory().e_hero == selected) {
            UpdateUi();
        } else {
            // A new hero: the opener redraws when this closes too.
            HideUI();
        }
    });
}

void UiHeroAbilityElement::Load(const Element& /*element*/) {
    tNeedLv = node()->Find<Label>("tNeedLv");
    tExplain = node()->Find<Label>("tUnlock");
    oLock = node()->Find("oLock");
}

// The idx picks both the ability's text and its opening level, so it must have an entry in
// HERO_ABILITY_OPEN.
void UiHeroAbilityElement::SetUi(UnitType heroType, int level, int idx) {
    tExplain->SetText(UiTexts::ConvertDigitToColor(HeroDisplay::GetHeroAbilityExplain(heroType, idx)));
    const int need = HeroHelper::HERO_ABILITY_OPEN.at(idx);
    tNeedLv->SetText(Format("{0}", need));
    // The opening level itself counts as open: with a need of 5, level 4 is locked and level 5 is
    // not. A hero not owned comes in as level 0.
    oLock->SetActive(level < need);
}

bool UiHeroAbilityElement::IsLocked() const {
    return oLock->IsActiveSelf();
}

void Popup_HeroInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    _heroPreview = node()->Find<UiHeroPreview>("heroPreview");
    tName = node()->Find<Label>("title");
    tLv = node()->Find<Label>("tLv");
    tExplain = node()->Find<Label>("tExplain");
    tExp = node()->Find<Label>("tExp");
    tLvAtt = node()->Find<Label>("tLvAtt");
    tRarity = node()->Find<Label>("tRarity");
    expGauge = node()->Find<Image>("expGauge");
    // A row's place in this list becomes the ability index that SetUi passes on, so the order of
    // the rows in the layout matters.
    for (UiHeroAbilityElement* row : node()->Find("abilities")->AllInChildren<UiHeroAbilityElement>()) {
        listAbilityElements.emplace_back(row);
    }
    oLvUp = node()->Find("oLvUp");
    oBtSet = node()->Find("oBtSet");
    oBtnDetail = node()->Find("oBtnDetail");
    Expose("OnClick_HeroDetail", &Popup_HeroInfo::OnClick_HeroDetail);
    Expose("OnClick_Change", &Popup_HeroInfo::OnClick_Change);
    Expose("OnClick_Next", &Popup_HeroInfo::OnClick_Next);
    Expose("OnClick_Prev", &Popup_HeroInfo::OnClick_Prev);
    Expose("OnClick_LvUp", &Popup_HeroInfo::OnClick_LvUp);
}

void Popup_HeroInfo::ShowUI() {
    UIPopUp::ShowUI();
    // Removed first so that showing the popup twice without hiding it leaves one subscription, not
    // two redraws for each save.
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
    // The closure reads heroType when the event fires, so after next or previous it redraws the
    // hero now on the page.
    EventManager::Add_Event<UEventType::ServerDataSaved>(this, [this] { SetUi(heroType); });
}

void Popup_HeroInfo::HideUI() {
    UIPopUp::HideUI();
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
}

// Sets heroType first, because the overload called at the end takes just the level and pieces from
// the record and looks up the rest by heroType.
void Popup_HeroInfo::SetUi(UnitType type) {
    heroType = type;
    _heroPreview->SetUi(type, LocalSaving::GetInventory().GetEquippedSkin(type),
                        ItemRules::GetEquipItemDatum(type));
    tName->SetText(HeroDisplay::GetHeroName(type));
    tExplain->SetText(HeroDisplay::GetHeroExplain(type));
    const HeroGrade grade = HeroHelper::GetGrade(type);
    tRarity->SetText(HeroDisplay::GetHeroGradeName(grade));
    tRarity->SetColor(HeroDisplay::GetHeroGradeColor(grade));
    SetUi(HeroData::info().GetHero(type));
}

void Popup_HeroInfo::SetUi(const HeroData::Hero* record) {
    const int bonus = ChartManager::GetDataInt(Chart::Chart_Hero, heroType, "LvUpAtt");
    std::string line = Lan::Format("Str_LevelAttHpUp", bonus);
    int level = 0;
    if (record) {
        const Progress progress = ProgressOf(*record);
        level = progress.level;
        tLv->SetText(Lan::Format("Str_Lv", level));
        // At the top level the pieces have no need to be set against, so the count left over
        // stands in brackets after the maximum text.
        tExp->SetText(progress.max ? Format("{0} [{1}]", Lan::Get("Str_Max"), progress.pieces)
                                   : Format("{0}/{1}", progress.pieces, progress.need));
        expGauge->SetFill(
            progress.max ? 1 : static_cast<float>(progress.pieces) / static_cast<float>(progress.need));
        oLvUp->SetActive(progress.ready);
        oBtSet->SetActive(true);
        // The bonus counts the levels gained after the first. With 5 a level, level 4 appends
        // (+15%), while level 1 has gained nothing and keeps the plain line.
        if (level >= 2) {
            line = Format("{0}<color=#FF7F50>(+{1}%)</color>", line, bonus * (level - 1));
        }
    } else {
        tLv->SetText(Lan::Format("Str_Lv", 0));
        tExp->SetText("");
        expGauge->SetFill(0);
        oLvUp->SetActive(false);
        oBtSet->SetActive(false);
        // A hero not yet owned says how it is got, in the place of a bonus it does not give yet.
        line = Lan::Get("Str_HeroHowToGet");
    }
    tLvAtt->SetText(line);
    for (int i = 0; i < std::ssize(listAbilityElements); ++i) {
        listAbilityElements[i]->SetUi(heroType, level, i);
    }
    // The detail sheet fails for a hero that is not owned or has no main weapon, so its button
    // appears when both conditions hold. Loosening this test would let a tap reach that failure.
    oBtnDetail->SetActive(record != nullptr && MainWeapon(WornItems(heroType)) != nullptr);
}

void Popup_HeroInfo::OnClick_HeroDetail() {
    PopUpManager::Show<Popup_HeroDetailInfo>()->SetUi(heroType);
}

void Popup_HeroInfo::OnClick_Change() {
    if (!HeroData::info().GetHero(heroType)) {
        return;
    }
    // Equipping comes before hiding, since the selection's callback reads the equipped hero when
    // this page closes. In the other order it could still see the old one and stay open.
    LocalSaving::GetInventory().EquipHero(heroType);
    HideUI();
}

void Popup_HeroInfo::OnClick_Next() {
    // Wraps at the end: 110 leads to 111, and 124 leads back to 101. Heroes not owned are not
    // skipped; their page opens without the select button.
    SetUi(heroType == kLastHero ? kFirstHero : static_cast<UnitType>(ToInt(heroType) + 1));
}

void Popup_HeroInfo::OnClick_Prev() {
    SetUi(heroType == kFirstHero ? kLastHero : static_cast<UnitType>(ToInt(heroType) - 1));
}

void Popup_HeroInfo::OnClick_LvUp() {
    // Kept for the reply, because heroType may have moved on to another hero by then.
    const UnitType type = heroType;
    PopUpManager::Network(true);
    API::HeroLvUp(
        type, {this, [this, type](const ApiCallBack& result) {
                   PopUpManager::Network(false);
                   if (!result.success) {
                       // Nothing was spent: the player may try again.
                       ShopPopups::NetworkError();
                       return;
                   }
                   const HeroData::Hero* hero = HeroData::info().GetHero(type);
                   // Redraws if the page still shows the upgraded hero. Otherwise its record would
                   // be drawn under another hero's name; the sound and the offer below go ahead
                   // either way.
                   if (type == heroType) {
                       SetUi(hero);
                   }
                   Sound_Manager::Play_Sound("UpgradeSuccess");
                   const int level = hero ? hero->lv : 0;
                   // Looks for a package tied to this hero at the level just reached: Etc holds
                   // the hero's number and Etc2 the level, so hero 105 reaching level 10 needs a
                   // row with 105 and 10. The first match ends the search, and so one upgrade
                   // opens at most one offer.
                   for (const ShopID shopID : ShopHelper::GetPackageTypes(PackageType::HeroLv)) {
                       if (ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc") == ToInt(type) &&
                           ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc2") == level) {
                           ShopPopups::AddHotDealAndShowPackagePopup(shopID, ServerManager::GetServerTime());
                           break;
                       }
                   }
               }});
}

Popup_HeroDetailInfo::Numbers Popup_HeroDetailInfo::Compute(int chartHp, const ItemData::Item& w,
                                                            const StatTable& stats) {
    // The fallback matters most for All_Att_Multiply, which is a plain factor: 1 leaves the attack
    // as it is, where the default of 0 would wipe it out.
    const auto S = [&stats](StatType type, float fallback = 0) { return stats.GetStat(type, 0, fallback); };
    Numbers numbers;
    // Flat health is added before the percentage, which therefore raises it too: 1000 from the
    // chart, 200 flat and 10 percent give 1200 * 1.1 = 1320.
    numbers.hp =
        (static_cast<float>(chartHp) + S(StatType::Hero_HpUp)) * (1 + S(StatType::Hero_HpPerUp, 1) / 100);
    // The weapon's range type picks one of the two bonuses; the other has no effect on the sheet.
    const StatType weaponBonus = ItemHelper::GetRangeType(w.t) == RangeType::Melee
                                     ? StatType::Near_Weapon_AttPer
                                     : StatType::Dist_Weapon_AttPer;
    // Percentages within a bracket add up, and the brackets multiply. With a factor of 1, a weapon
    // bonus of 20, flat attack of 50, a weapon of 150, and 10 and 15 percent in the last bracket,
    // it is 1.2 * 200 * 1.25 = 300.
    numbers.att = S(StatType::All_Att_Multiply, 1) * (1 + S(weaponBonus) / 100) *
                  (S(StatType::HeroAttUp) + static_cast<float>(ItemRules::GetItemAtt(w))) *
                  (1 + (S(StatType::Hero_AttPerUp) + S(StatType::All_AttPerUp)) / 100);
    const float interval = ChartManager::GetDataFloat(Chart::Chart_Item, w.t, "AttackSpeed");
    // The chart gives the time between attacks and the sheet shows attacks a second, hence the
    // inversion. An interval of 0.5 with 25 percent speed becomes 0.4, which is 2.5 attacks a
    // second.
    numbers.aspd = 1 / (interval / (1 + S(StatType::Hero_AspdUp) / 100));
    numbers.range = ChartManager::GetDataFloat(Chart::Chart_Item, w.t, "Range");
    numbers.cri = S(StatType::Hero_CriUp);
    // The bonus loses its fraction before the base of 150 is added: 30.7 gives 180, where the
    // label's own rounding would have made it 181.
    numbers.criDmg = std::trunc(S(StatType::Hero_CriDmgUp)) + 150;
    return numbers;
}

Popup_HeroDetailInfo::Numbers Popup_HeroDetailInfo::Compute(UnitType heroType) {
    const HeroData::Hero* hero = HeroData::info().GetHero(heroType);
    const std::vector<ItemData::Item> items = WornItems(heroType);
    // Points into items, so items must stay unchanged until the final call has used the weapon.
    const ItemData::Item* weapon = MainWeapon(items);
    if (!hero || !weapon) {
        Fail("Hero {} has no stat sheet without being owned and armed", ToInt(heroType));
    }
    const HeroData& heroes = HeroData::info();
    // Gathers the lobby loadout into the same type that a battle holds, which is what StatManager
    // takes to build the stat table.
    OutGameData data;
    data._nick = ServerManager::GetNickName();
    data._hero = *hero;
    data._accountLv = heroes.GetAccountLvTuple().lv;
    data._dropItemLv = ItemRules::GetItemLvByAccountLv();
    AddWornLoadout(data, heroType);
    data.l_items = items;
    data.l_ab = heroes.l_ab3;
    data.l_sg = heroes.sg.l_i;
    return Compute(ChartManager::GetDataInt(Chart::Chart_Hero, heroType, "Hp"), *weapon,
                   StatManager::GetStat(data));
}

void Popup_HeroDetailInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    _heroPreview = node()->Find<UiHeroPreview>("heroPreview");
    tName = node()->Find<Label>("title");
    // Each row of the sheet is a node of its own with a label named "value" inside, so the rows
    // are told apart by the outer name.
    const auto value = [this](std::string_view row) { return node()->Find(row)->Find<Label>("value"); };
    tHp = value("tHp");
    tAtt = value("tAtt");
    tAspd = value("tAspd");
    tRange = value("tRange");
    tCri = value("tCri");
    tCriDmg = value("tCriDmg");
}

// In a battle the card fills itself here and needs no SetUi. In other scenes the caller has to
// follow with SetUi to fill it.
void Popup_HeroDetailInfo::ShowUI() {
    UIPopUp::ShowUI();
    if (SceneManager::sceneType() == SceneType::InGame) {
        SetInGame();
    }
}

// Fills the card from the lobby loadout. The hero must meet the conditions of Compute, which the
// hero page checks before it offers the button.
void Popup_HeroDetailInfo::SetUi(UnitType heroType) {
    const std::vector<ItemData::Item> items = WornItems(heroType);
    _heroPreview->SetUi(heroType, LocalSaving::GetInventory().GetEquippedSkin(heroType), items);
    tName->SetText(HeroDisplay::GetHeroName(heroType));
    const Numbers numbers = Compute(heroType);
    tHp->SetText(Format("{0:F0}", numbers.hp));
    tAtt->SetText(Format("{0:F0}", numbers.att));
    tAspd->SetText(Format("{0:F2}", numbers.aspd));
    tRange->SetText(Format("{0:F1}", numbers.range));
    tCri->SetText(Format("{0:F1}%", numbers.cri));
    tCriDmg->SetText(Format("{0:F0}%", numbers.criDmg));
}

// Needs a hero present in the battle. The skin and items come from the battle's own data, not the
// inventory, so the figure matches the loadout the battle holds.
void Popup_HeroDetailInfo::SetInGame() {
    const Hero* hero = HeroManager::GetHero();
    const OutGameData& battle = GameManager::_outGameData();
    _heroPreview->SetUi(hero->unitType, battle._skin, battle.l_items);
    tName->SetText(HeroDisplay::GetHeroName(hero->unitType));
    tHp->SetText(UiTexts::SimplifyNumber(hero->GetFullHp()));
    tAtt->SetText(UiTexts::SimplifyNumber(hero->GetAtt(0)));
    // The live hero's value is an interval, so it is inverted: 0.4 shows as 2.50. Numbers::aspd is
    // already a rate and is printed as it stands in SetUi.
    tAspd->SetText(Format("{0:F2}", 1 / hero->GetAspd(0)));
    tRange->SetText(Format("{0:F1}", hero->GetRange(0)));
    tCri->SetText(Format("{0:F1}%", hero->GetCri()));
    tCriDmg->SetText(Format("{0:F0}%", hero->GetCriDmg()));
}

}  // namespace game
