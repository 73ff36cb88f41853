// The heroes whose ability works on the buff cards.

#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/types/hero_15.h"
#include "game/heroes/types/hero_6.h"

namespace game {
namespace {

// Professor Hoot: mastering a buff, by picking it a third time, earns a tower card.
class Hero_2 : public Hero {
public:
    void OnCreate() override {
        Hero::OnCreate();
        EventManager::Add_Event<UEventType::BuffChanged>(this, [this](const Buff& buff) {
            if (IsBuffSpecial(buff.buffType, buff.count)) {
                AddRandomTowerCard();
            }
        });
    }

    bool IsBuffSpecial(BuffType t, int cnt) const override {
        // Picks one to nine of a buff earn one card, at the third. With Hero102_3 they earn three,
        // at the third, sixth and ninth.
        return cnt == 3 || (StatManager::IsStat(StatType::Hero102_3) && (cnt == 6 || cnt == 9));
    }
};

// Ragna: picking the same buff twice running makes her stronger, and wounds make her faster.
class Hero_12 : public Hero {
public:
    void OnCreate() override {
        Hero::OnCreate();
        EventManager::Add_Event<UEventType::BuffChanged>(this, &Hero_12::BuffChanged);
    }

    // The count plays no part. BuffChanged relies on previousSelected still naming the pick before
    // this one while the event is handled.
    bool IsBuffSpecial(BuffType t, int count) const override {
        return t == BuffManager::instance()->previousSelected();
    }

    float GetAspd(int idx) const override {
        if (!StatManager::IsStat(StatType::Hero112_1)) {
            return Hero::GetAspd(idx);
        }
        // This is the time between attacks, so smaller is faster. With Hero112_1 at 200 the floor
        // is 100 / 200 = 0.5: at 80% HP the interval shrinks to 0.8 of its length, at 30% it stops
        // at 0.5. The early return keeps the division from running without the stat.
        return Hero::GetAspd(idx) * std::max(GetHpRatio(), 100 / StatManager::GetStat(StatType::Hero112_1));
    }

    void SetHp(float hp) override {
        Hero::SetHp(hp);
        // The interval depends on HP, so the weapon has to be told whenever HP is set.
        HeroWeaponAspdChanged();
    }

private:
    void BuffChanged(const Buff& buff) {
        // Value(2) caps the number of bonuses. With 5 for Value(1) and 4 for Value(2), four
        // repeats add up to 20 and later ones add nothing.
        if (IsBuffSpecial(buff.buffType, buff.count) && static_cast<float>(cnt) < Value(2)) {
            ++cnt;
            StatManager::AddStat(StatType::Hero_AttPerUp_InGame, {ToInt(unitType), Value(1)});
        }
    }

    int cnt = 0;  // Bonuses so far.
};

}  // namespace

REGISTER_COMPONENT(Hero_2);
REGISTER_COMPONENT(Hero_6);
REGISTER_COMPONENT(Hero_12);
REGISTER_COMPONENT(Hero_15);

// Reads the indices backwards, so a stat listing 5, 20, 75 comes back as 75, 20, 5. Hero106_1 is
// tried first and wins if both stats are there; with neither, the hero's own values are used and
// the last weight is 0.
std::vector<int> Hero_6::GetFourthBuffCntPer() {
    // The stats list their weights from three buffs down.
    for (const StatType weights : {StatType::Hero106_1, StatType::Hero106_3}) {
        if (StatManager::IsStat(weights)) {
            return {WholeStat(weights, 2), WholeStat(weights, 1), WholeStat(weights, 0)};
        }
    }
    return {static_cast<int>(HeroManager::GetValue(UnitType::Hero_6, 2)),
            static_cast<int>(HeroManager::GetValue(UnitType::Hero_6, 1)), 0};
}

void Hero_6::OnCreate() {
    Hero::OnCreate();
    EventManager::Add_Event<UEventType::BuffChanged>(this, [](const Buff&, int buffsOnCard) {
        // The bonus is the same for a card of two buffs as for one of three, and it goes to all
        // units, not just to this hero.
        if (buffsOnCard > 1) {
            StatManager::AddStat(StatType::All_AttPerUp_InGame,
                                 {StatManager::ID_Static, StatManager::GetStat(StatType::Hero106_2)});
        }
    });
}

void Hero_15::Load(const Element& element) {
    Hero::Load(element);
    _find_tower = node()->Find<Trigger2D>("find_tower");
}

void Hero_15::OnCreate() {
    Hero::OnCreate();
    // Builds both callbacks of the area, one adding 1 and one taking 1 away. Colliders without the
    // tag change nothing, so cnt follows the towers alone.
    const auto count = [this](int change) {
        return [this, change](const Collider* other) { cnt += other->HasTag("Tower") ? change : 0; };
    };
    _find_tower->SetCallBack(this, count(1), count(-1));
}

void Hero_15::SetHero(const HeroSetup& setup) {
    Hero::SetHero(setup);
    _find_tower->node()->SetActive(StatManager::IsStat(StatType::Hero115_2));
    BuffManager::AddCondition(GetHeroBuffs());
}

float Hero_15::GetAtt(int idx) const {
    // Hero115_2 is a percentage for each tower: 5 with three towers near gives a factor of 1.15.
    return Hero::GetAtt(idx) *
           (1 + StatManager::GetStat(StatType::Hero115_2) * static_cast<float>(cnt) / 100);
}

std::vector<BuffType> Hero_15::GetHeroBuffs() const {
    std::vector<BuffType> buffs;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Buff)) {
        if (row.Int("Etc") == ToInt(unitType)) {
            // The row's id is taken as the enum value, so the two must stay in step.
            buffs.push_back(BuffType{row.id()});
        }
    }
    return buffs;
}

void Hero_15::WaveChanged(int wave) {
    Hero::WaveChanged(wave);
    if (wave <= 1 || !MainUiHelper::Is_Lotto(Value(1) + StatManager::GetStat(StatType::Hero115_4))) {
        return;
    }
    std::vector<BuffType> candidates = GetHeroBuffs();
    // Buffs already held as often as their "Count" allows are dropped before the draw, so they
    // take up no place in the offer.
    std::erase_if(candidates, [](BuffType buff) {
        return BuffManager::GetBuffCnt(buff) >= ChartManager::GetDataInt(Chart::Chart_Buff, buff, "Count");
    });
    std::vector<Buff_Select> offer;
    for (const int i : MainUiHelper::PickRand(static_cast<int>(candidates.size()), HeroManager::kOffers)) {
        offer.push_back({candidates[i]});
    }
    // Without a choice, even an empty offer is handed on to GetRandBuff. The choice itself is
    // opened only when there is something to pick.
    if (SkipsBuffChoice()) {
        HeroManager::GetRandBuff(HeroManager::kOffers, std::move(offer));
    } else if (!offer.empty()) {
        OpenBuffChoice(1, std::move(offer));
    }
}

}  // namespace game
