/*
 * Creates the player's hero at the start of a battle and turns experience into levels and buff
 * choices. OnCreate reads the level and hero charts and signs up for events, so the tables are
 * ready when OnBegin builds the hero from the loadout. From then on events drive it: experience,
 * picked-up objects, death and revival, and cards that hasten the hero. The static calls reach the
 * manager through `current`.
 */
#include "game/heroes/hero_manager.h"

#include "game/battle/cards/shop_card.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/effects/ability_effects.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/objects/map_obj.h"
#include "game/catalogue/item_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_units.h"

namespace game {
namespace {

constexpr int kValueColumns = 7;
constexpr float kReviveSeconds = 15;
constexpr float kPotionShare = 0.05f;

Handle<HeroManager> current;

// The share of a level that an experience orb is worth.
float OrbShare(int lv) {
    return lv < 100 ? 0.1f : lv < 200 ? 0.05f : 0.025f;
}

// Some weapons bring a buff card of their own.
void UnlockWeaponBuffs() {
    if (constexpr StatType kStat = StatType::Item_Buff_ProjectTileUp; StatManager::IsStat(kStat)) {
        // The same number is the card's limit and the second of its values, so the two cannot
        // drift apart.
        const int picks = WholeStat(kStat, 1, 5);
        BuffManager::AddCondition({BuffType::WeaponProjectTileUp});
        BuffManager::SetMaxCnt(BuffType::WeaponProjectTileUp, picks);
        BuffManager::SetValues(BuffType::WeaponProjectTileUp,
                               {StatManager::GetStat(kStat, 0, 5), static_cast<float>(picks),
                                static_cast<float>(WholeStat(kStat, 2))});
    }
    if (StatManager::IsStat(StatType::Item_7081)) {
        BuffManager::AddCondition({BuffType::ClawProjectTileUp});
        BuffManager::SetMaxCnt(BuffType::ClawProjectTileUp, WholeStat(StatType::Item_7081, 1, 3));
    }
}

}  // namespace

REGISTER_COMPONENT(HeroManager);

HeroManager* HeroManager::instance() {
    return current;
}

Hero* HeroManager::GetHero() {
    // The result can be null, both without a manager and before OnBegin has made the hero.
    return current ? current->_hero.Get() : nullptr;
}

const HeroManager::Data& HeroManager::GetData(UnitType heroType) {
    // Needs a live manager, unlike GetHero. A hero that the chart does not have makes at() throw.
    return current->_dictData.at(heroType);
}

float HeroManager::GetValue(UnitType heroType, int column) {
    // Columns count from 1, so column 2 reads index 1, which holds Value_2. Column 0 would wrap to
    // a huge index, and at() would throw.
    return GetData(heroType).Values.at(static_cast<size_t>(column - 1));
}

int HeroManager::GetLv() {
    return current->lv;
}

void HeroManager::ExpUp(float exp) {
    // Adds to the total only, without bonus, event or buff choice. The next AddExp counts from the
    // new total, so a level passed here earns no choice.
    current->exp += exp;
}

void HeroManager::GetRandBuff(int count, std::optional<std::vector<Buff_Select>> offer) {
    const std::vector<Buff_Select> buffSelects = offer ? std::move(*offer) : BuffManager::GetRandBuff(count);
    // Late in a long battle every card may be used up.
    if (buffSelects.empty()) {
        return;
    }
    const Buff_Select pick = MainUiHelper::PickOne(buffSelects);
    ShowBonus(pick);
    EventManager::Invoke_Event<UEventType::OnClickBuff>(pick);
}

void HeroManager::ShowBonus(const Buff_Select& buff) {
    Ef_BonusSkill* banner = EffectManager::GetEfBonus();
    // A banner that is still showing takes the new bonus too, so several in a row share one
    // banner.
    if (!banner || !banner->IsActive()) {
        banner = EffectManager::ShowEf<Ef_BonusSkill>(Ef_Type::Ef_BonusSkill, EfTr::GetTr(EfTrType::WorldUI));
    }
    banner->AddBonus(buff);
}

ItemType HeroManager::GetEquipWeapon() {
    for (const ItemData::Item& item : GameManager::_outGameData().l_items) {
        if (item.t != ItemType::None && ItemHelper::GetItemSort(item.t) == ItemSort::MainWeapon) {
            return item.t;
        }
    }
    return ItemType::None;
}

void HeroManager::Load(const Element& element) {
    trHero = node();
}

void HeroManager::OnCreate() {
    current = this;
    const char* column = GameManager::MapType() == MapType::AutoChess ? "InGame_Exp2" : "InGame_Exp";
    int total = 0;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Lv)) {
        l_NeedExp.push_back(row.Int(column));
        total += l_NeedExp.back();
        // Needs of 10, 20 and 30 stack up to 10, 30 and 60: entry i is the total at which level i
        // ends.
        l_StackExp.push_back(total);
    }
    InitData();

    EventManager::Add_Event<UEventType::AddExp>(this, &HeroManager::AddExp);
    EventManager::Add_Event<UEventType::LvUp>(this, &HeroManager::LvUp);
    EventManager::Add_Event<UEventType::BuffChanged>(this, &HeroManager::BuffChanged);
    EventManager::Add_Event<UEventType::HeroStatChanged>(this, &HeroManager::HeroStatChanged);
    EventManager::Add_Event<UEventType::EatMapObj>(this, &HeroManager::EatMapObj);
    EventManager::Add_Event<UEventType::HeroDead>(this, &HeroManager::HeroDead);
    EventManager::Add_Event<UEventType::ReviveHero>(this, &HeroManager::ReviveHero);
    EventManager::Add_Event<UEventType::GameStateChanged>(this, &HeroManager::CardHeld);
    EventManager::Add_Event<UEventType::CardAction>(this, &HeroManager::CardAction);
}

void HeroManager::InitData() {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Hero)) {
        Data data{.Values = {}, .Hp = row.Float("Hp"), .Speed = row.Float("Speed")};
        for (int column = 1; column <= kValueColumns; ++column) {
            data.Values.push_back(row.Float(Format("Value_{0}", column)));
        }
        _dictData.emplace(UnitType{row.id()}, std::move(data));
    }
}

void HeroManager::OnBegin() {
    CreateHero();
    UnlockWeaponBuffs();
}

void HeroManager::CreateHero() {
    const OutGameData& loadout = GameManager::_outGameData();
    HeroSetup setup{loadout._hero.t, loadout._hero.lv, loadout.l_items, {}, loadout.l_pets};
    for (const auto& [stat, entries] : StatManager::GetAllStats()) {
        // Only the types go along; the values stay in StatManager, where the hero's code looks
        // them up.
        setup.listStats.push_back(stat);
    }
    _hero = HeroUnits::InstantiateHero(setup.unitType, trHero, loadout._skin);
    _hero->SetHero(setup);
    MainCamera::SetTarget(_hero->node());
}

// With the totals 10, 30 and 60, an experience of 35 passes the first two and gives level 2.
// Reaching a total exactly is enough. Starting from 0, the result is at most the number of rows.
int HeroManager::GetNexusLv(int currentLv, float currentExp) const {
    int level = currentLv;
    while (level < std::ssize(l_StackExp) && static_cast<float>(l_StackExp[level]) <= currentExp) {
        ++level;
    }
    return level;
}

float HeroManager::GetNextNeedExp(int level) const {
    // Past the last row there is no need to look up, and the experience gathered so far stands in
    // for it.
    return level < std::ssize(l_NeedExp) ? static_cast<float>(l_NeedExp[level]) : exp;
}

void HeroManager::AddExp(float amount) {
    if (!GameManager::_gameStart) {
        return;
    }
    const int before = GetNexusLv(0, exp);
    const float bonus =
        StatManager::GetStat(StatType::ExpGainUp) - StatManager::GetStat(StatType::ExpGainDown);
    // With 30 for ExpGainUp and 10 for ExpGainDown the bonus is 20, so an amount of 50 adds 60.
    exp += amount * (1 + bonus / 100);
    const int after = GetNexusLv(before, exp);
    // Beyond the last row there is no next level to measure. The total has grown, but no event
    // goes out and lv keeps its value.
    if (after >= std::ssize(l_StackExp)) {
        return;
    }

    // With the totals 10, 30 and 60 and an experience of 35, level 2 has 35 - 30 = 5 of the 30 it
    // needs, and the event carries about 0.17.
    const float intoLevel = exp - static_cast<float>(after > 0 ? l_StackExp[after - 1] : 0);
    EventManager::Invoke_Event<UEventType::ExpChanged>(after, intoLevel / GetNextNeedExp(after));
    if (after > before) {
        if (SkipsBuffChoice()) {
            GetRandBuff(kOffers);
        } else if (cardHeld_ || cardTouched_) {
            picksAfterDrop_ += after - before;
        } else {
            OpenBuffChoice(after - before);
        }
    }
    lv = after;
}

// A level gained while a card is touched or held waits for the card to be dropped, so that the choice does
// not snatch it out of the player's fingers.
void HeroManager::CardHeld(GameState state, GameStateDetail detail) {
    if (state != GameState::TowerBuild && state != GameState::CardAction) {
        return;
    }
    // `begins` tells the start of either state from its end, so the end is what lets the waiting
    // choices through.
    cardHeld_ = detail.begins;
    OfferHeldBackChoices();
}

void HeroManager::SetCardTouched(bool touched) {
    // Without a manager the touch is ignored.
    if (current) {
        current->cardTouched_ = touched;
        current->OfferHeldBackChoices();
    }
}

void HeroManager::OfferHeldBackChoices() {
    if (!cardHeld_ && !cardTouched_ && picksAfterDrop_ > 0 && GameManager::_gameStart) {
        // The count is emptied before the choice opens, so a state change that the opening causes
        // cannot offer the same levels again.
        OpenBuffChoice(std::exchange(picksAfterDrop_, 0));
    }
}

void HeroManager::HeroStatChanged() {
    // A map may deal its first buffs before the hero exists; the hero then starts with them.
    if (_hero) {
        _hero->UpdateBuff();
    }
}

void HeroManager::EatMapObj(const MapObj& object) {
    if (object.mapObjType() == MapObjType::HpPortion) {
        // At 300 of 2000 HP this asks for 300 + 2000 * 0.05 = 400.
        _hero->SetHp(_hero->GetHp() + _hero->GetFullHp() * kPotionShare);
    } else if (object.mapObjType() == MapObjType::Exp) {
        // At level 150, with 1000 needed for the next, an orb gives 1000 * 0.05 = 50. It goes
        // through AddExp, so the gain bonuses apply on top.
        AddExp(GetNextNeedExp(lv) * OrbShare(lv));
    }
}

void HeroManager::HeroDead() {
    // A countdown that is already running goes on; another death event must not start it afresh.
    if (_heroRevive.IsActive()) {
        return;
    }
    // The time left lives inside the lambda, which must be mutable to count it down from frame to
    // frame.
    _heroRevive = Timer::EveryFrame(this, [this, left = kReviveSeconds]() mutable {
        left -= Time::Delta();
        EventManager::Invoke_Event<UEventType::HeroDeadUI>(left);
        if (left <= 0) {
            _heroRevive.Cancel();
            EventManager::Invoke_Event<UEventType::ReviveHero>();
        }
    });
}

void HeroManager::ReviveHero() {
    // The soul lamp can send this event while the countdown still runs. Left alone, the countdown
    // would revive the hero a second time.
    _heroRevive.Cancel();
    _hero->Revive();
}

void HeroManager::CardAction(const std::shared_ptr<StructShopCard>& card) {
    if (card->type == ShopGoodsType::Hero_3_Skill) {
        // The duration and the percent come from the chart row of Hero_3, whichever hero is in the
        // battle.
        _hero->Hasten(CrowdControl::Hero_3_AspdUp, GetValue(UnitType::Hero_3, 2),
                      GetValue(UnitType::Hero_3, 3));
    } else if (card->type == ShopGoodsType::MadnessPortion) {
        _hero->Hasten(CrowdControl::MadnessPortion_AspdUp, StatManager::GetStat(StatType::Item_7408, 0, 5),
                      StatManager::GetStat(StatType::Item_7408, 1, 50));
    }
}

}  // namespace game
