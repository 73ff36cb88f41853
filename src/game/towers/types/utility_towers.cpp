// What stands on the grid like a tower without fighting: the maps' stones and switches, and the cook's pot.

#include "game/towers/types/utility_towers.h"

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/effects/gauges.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower_areas.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

constexpr float kSwitchSeconds = 5;

// A bar is drawn full at a scale of 1.
void SetBar(Node* bar, float fill) {
    bar->SetLocalScale({Clamp01(fill), 1});
}

// Sends a monster down the route, as strong as those of the present wave.
void SummonWithWave(UnitType type, float hpFactor) {
    const MapManager::Wave& wave = MapManager::GetNormalWave();
    const bool isBoss = MonsterManager::GetData(type).IsBoss;
    EventManager::Invoke_Event<UEventType::SummonMonster>(
        type, MapManager::GetMonHp(wave.GetAverageHp(), isBoss) * hpFactor,
        MapManager::GetMonAtk(wave.GetAverageAtk()), MapManager::GetMonSpeed(wave.moveSpeed, isBoss));
}

// Hex Stone: weakens every unit next to it.
class Ob_CrazyStone : public UtilityTower {
public:
    void Load(const Element& element) override {
        UtilityTower::Load(element);
        node()->Find<Aura>("units")->SetGiver([](Aura::Loan& loan) {
            loan.GiveBonus(CrowdControl::Crazystone_AttDown,
                           -InGameShop::GetData(ShopGoodsType::Nerf_10).Value_2);
        });
    }
};

// Stew Pot: starts to cook when the hero visits it, and scatters experience when the stew is done.
class Tower_701 : public UtilityTower {
public:
    void Load(const Element& element) override {
        UtilityTower::Load(element);
        node()->Find<Trigger2D>("visit")->SetCallBack(this, [this](Collider*) {
            if (!cooking_) {
                StartCook();
            }
        });
    }

private:
    static constexpr float kScatterRadius = 3;

    static const std::vector<float>& Recipe() { return HeroManager::GetData(UnitType::Hero_7).Values; }

    // A direction in space as seen from above, so orbs land all over the circle rather than on its rim.
    static Vec2 RandomSpot() {
        const float height = MainUiHelper::GetRandom(-1.0f, 1.0f);
        return Vec2::FromAngle(MainUiHelper::GetRandom(0.0f, 360.0f)) * std::sqrt(1 - height * height);
    }

    // The gauge also ends when the pot is removed, which serves the stew early.
    void StartCook() {
        cooking_ = true;
        PlayAnimation("Cook");
        auto* gauge = ShowEf<Ef_Loading>(Ef_Type::Ef_Loading);
        gauge->AddGauge(0, Recipe().at(0) - StatManager::GetStat(StatType::Hero107_1));
        gauge->AddCallBack(this, [this] { FinishCook(); });
    }

    void FinishCook() {
        cooking_ = false;
        PlayAnimation("Idle");
        const int most =
            static_cast<int>(Recipe().at(2)) + static_cast<int>(StatManager::GetStat(StatType::Hero107_3));
        for (int left = MainUiHelper::GetRandom(static_cast<int>(Recipe().at(1)), most + 1); left > 0;
             --left) {
            Node* orb = MapObjManager::CreateMapObj(MapObjType::Exp, GetPos())->node();
            Tween::Jump(orb, GetPos() + RandomSpot() * kScatterRadius, 2, 1, 0.6f).SetEase(Ease::OutQuad);
        }
        StatManager::AddStat(StatType::All_AttPerUp_InGame,
                             Stat(StatManager::ID_Static, StatManager::GetStat(StatType::Hero107_3, 1)));
    }

    bool cooking_ = false;
};

// A den of the enemy's: its attack is one more monster, until the final wave.
class SummonTower : public Tower {
    static constexpr float kHpFactor = 0.66f;

    void PlayAnimation(std::string_view anim) override { GetAnimator()->Play(anim); }

    void Attack() override {
        SetState(UnitState::Attack);
        ResetCoolTime();
        if (!MapManager::IsFinalWave()) {
            SummonWithWave(TowerManager::GetData(unitType).MonID, kHpFactor);
        }
    }
};

// Glimmer Stone: lets out monsters that are rich in experience, twice as fast while the hero stands by it.
class Ob_ExpMonStone : public Tower {
public:
    void Load(const Element& element) override {
        Tower::Load(element);
        _find_hero = node()->Find<Trigger2D>("visit");
        trLoading = node()->Find("trBar");
    }

private:
    static constexpr float MAX = 6;

    bool IsHeroNear() const {
        return std::ranges::any_of(_find_hero->GetContacts(),
                                   [](const Collider* other) { return other->HasTag("Hero"); });
    }

    void Update_Battle() override {
        Tower::Update_Battle();
        if (!GameManager::_gameStart || MapManager::IsFinalWave()) {
            return;
        }
        leftTime -= Time::Delta() * (IsHeroNear() ? 2.0f : 1.0f);
        SetBar(trLoading, leftTime / MAX);
        if (leftTime <= 0) {
            leftTime = MAX;
            SetState(UnitState::Attack);
            SummonWithWave(UnitType::ExpToken, 1);
        }
    }

    Handle<Trigger2D> _find_hero;
    Handle<Node> trLoading;
    float leftTime = MAX;
};

}  // namespace

REGISTER_COMPONENT(Ob_CrazyStone);
REGISTER_COMPONENT(Ob_G1);
REGISTER_COMPONENT(Tower_701);
REGISTER_COMPONENT(SummonTower);
REGISTER_COMPONENT(Ob_ExpMonStone);

void UtilityTower::PlayAnimation(std::string_view anim) {
    GetAnimator()->Play(anim);
}

void Ob_G1::Load(const Element& element) {
    UtilityTower::Load(element);
    _find_hero = node()->Find<Trigger2D>("visit");
    oBar = node()->Find("oBar");
    trBar = oBar->Find("trBar");
}

void Ob_G1::OnCreate() {
    UtilityTower::OnCreate();
    const auto onHero = [this](bool inside) {
        return [this, inside](const Collider* other) {
            if (other->HasTag("Hero")) {
                second = kSwitchSeconds;
                oBar->SetActive(inside && state == State::Activated);
            }
        };
    };
    _find_hero->SetCallBack(this, onHero(true), onHero(false));
}

void Ob_G1::OnBegin() {
    SetObState(state);
}

void Ob_G1::Tick() {
    UtilityTower::Tick();
    if (oBar->IsActiveSelf()) {
        second -= Time::Delta();
        SetBar(trBar, second / kSwitchSeconds);
        if (second <= 0) {
            SetObState(State::Disabled);
        }
    }
}

void Ob_G1::SetObState(State newState) {
    state = newState;
    PlayAnimation(state == State::Activated ? "On" : "Off");
    onActivated(state);
    oBar->SetActive(false);
    // A hero who stands here already starts the countdown.
    _find_hero->OnAndOff();
}

}  // namespace game
