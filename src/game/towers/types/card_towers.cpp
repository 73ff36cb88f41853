// Towers that work on the hand of cards.

#include "game/battle/cards/in_game_shop.h"
#include "game/battle/effects/gauges.h"
#include "game/battle/effects/simple_effects.h"
#include "game/foundation/event_manager.h"
#include "game/towers/armed_tower.h"
#include "game/towers/types/tower_17.h"

namespace game {

// Two towers here feed InGameShop from clocks of their own, and Tower_17 gets its duration as a
// chart value less a buff. Tower_29 leaves the timekeeping to its gauge effect, which calls back
// into FinishCook, while Tower_33 counts down in Update_Battle and uses its gauge for display.
// Both periods depend on the level, so each LvUp calls ArmedTower::LvUp before it restarts the
// gauge, and carries the progress over.
float Tower_17::GetDuration() {
    return TowerManager::GetData(UnitType::Tower_17).Value_1 -
           BuffManager::GetBuffValue(BuffType::Tower_17_Duration);
}

namespace {

// Pick Forge: forges a Break card whenever its gauge fills, and one at every level-up.
class Tower_29 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        for (Aura* aura : node()->AllInChildren<Aura>()) {
            // The buff is read whenever the lambda runs, not once at loading, so a later change of
            // the buff still counts.
            aura->SetGiver([](Aura::Loan& loan) {
                loan.GiveBonus(CrowdControl::AttUp_By_Tower29, Value(BuffType::Tower_29_NearTowerHeroUp));
            });
        }
    }

    void Build() override {
        ArmedTower::Build();
        StartCook(0);
        EventManager::Add_Event<UEventType::WaveChanged>(this, &Tower_29::WaveChanged);
    }

    void LvUp(int n) override {
        EffectBase* gauge = ef->GetEf(kGauge);
        // The fill must be read before HideEf below drops the gauge. It is kept as a fraction, so
        // a gauge half full of 20 seconds is still half full when the period becomes 18. Without a
        // gauge the forging starts from zero.
        const float ratio = gauge ? gauge->As<Ef_Loading_OnlyOne>()->GetRatio() : 0;
        ArmedTower::LvUp(n);
        InGameShop::AddShopCard(ShopGoodsType::Break);
        HideEf(kGauge);
        StartCook(ratio);
    }

    void MyDestroyed() override {
        EventManager::Remove_Event<UEventType::WaveChanged>(this);
        ArmedTower::MyDestroyed();
    }

private:
    static constexpr Ef_Type kGauge = Ef_Type::Ef_Loading_OnlyOne;

    void StartCook(float ratio) {
        // With Value_1 at 30, a buff of 3, Value_2 at 2 and level 4, the gauge takes 30 - 3 - 2 *
        // 4 = 19 seconds.
        const float seconds =
            Numbers().Value_1 - Value(BuffType::Tower_29_ReduceTimer) - Numbers().Value_2 * Level();
        auto* gauge = ShowEf<Ef_Loading_OnlyOne>(kGauge);
        gauge->StartGauge(seconds, this, [this] { FinishCook(); });
        gauge->SetRatio(ratio);
    }

    void FinishCook() {
        SetState(UnitState::Attack);
        StartCook(0);
        InGameShop::AddShopCard(ShopGoodsType::Break);
    }

    void WaveChanged() {
        if (!Chance(BuffType::Tower_29_RandCard)) {
            return;
        }
        using enum ShopGoodsType;
        const ShopGoodsType card = MainUiHelper::PickOne<ShopGoodsType>(
            {TowerRecall, Bomb, MadnessPortion, EightTonTruck, Hero_3_Skill, Hero_5_Skill});
        InGameShop::AddShopCard(card);
        ShowEf<Ef_Sprite>(Ef_Type::Ef_AcquiredSkill)->SetSprite(InGameShop::GetCardSprite({.type = card}));
        SetState(UnitState::Attack);
    }
};

// Conjurer's Hat: pulls out a card of one of the deck's towers at regular times, locked or not.
class Tower_33 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        node()->Find<Aura>("towers")->SetGiver([](Aura::Loan& loan) {
            loan.GiveBonus(CrowdControl::AttUp_By_Tower33, Value(BuffType::Tower_33_AllTowerPowerUp));
        });
    }

    void Build() override {
        ArmedTower::Build();
        InitTimer(GetSummonTime());
    }

    void LvUp(int n) override {
        ArmedTower::LvUp(n);
        // One level shortens the period by Value_2, so the same amount comes off the time left and
        // the time already waited is kept: 12 of 20 seconds left becomes 10 of 18, with 8 waited
        // in both cases. A result of zero or less brings the card at the next update.
        InitTimer(second - Numbers().Value_2);
    }

private:
    float GetSummonTime() const { return Numbers().Value_1 - Numbers().Value_2 * Level(); }

    void InitTimer(float secondsLeft) {
        second = secondsLeft;
        HideEf(Ef_Type::Ef_Gauge);
        auto* bar = ShowEf<Ef_Gauge>(Ef_Type::Ef_Gauge);
        bar->SetSkill(GetSummonTime());
        // The gauge is given the full period and then moved on by the part already waited, which
        // is zero for a fresh period.
        bar->ReduceTime(GetSummonTime() - second);
    }

    void Update_Battle() override {
        ArmedTower::Update_Battle();
        second -= Time::Delta();
        if (second > 0) {
            return;
        }
        // The timer restarts before the deck is looked at, so an empty deck costs the tower this
        // card and it waits a whole period again.
        InitTimer(GetSummonTime());
        if (const std::vector<UnitType> deck = TowerManager::GetEquips(); !deck.empty()) {
            const bool higher =
                MainUiHelper::Is_Lotto(Value(BuffType::Tower_33_LvUpByTower33) + Numbers().Value_3);
            SetState(UnitState::Attack);
            InGameShop::AddTowerCard(MainUiHelper::PickOne(deck), higher ? 1 : 0);
        }
    }

    float second = 0;  // Until the next card.
};

}  // namespace

REGISTER_COMPONENT(Tower_17);
REGISTER_COMPONENT(Tower_29);
REGISTER_COMPONENT(Tower_33);

}  // namespace game
