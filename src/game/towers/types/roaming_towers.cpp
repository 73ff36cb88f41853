// Towers whose damage travels on by itself: lightning, ghosts, balls, and tokens that seek their own monster.

#include "engine/scene/timers.h"
#include "game/battle/effects/beams.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/projectiles/hit_areas.h"
#include "game/battle/projectiles/tower_projectiles.h"
#include "game/foundation/event_manager.h"
#include "game/towers/armed_tower.h"

namespace game {
namespace {

// Holds the bolt that derived towers share. They choose where it starts, its first chance of a
// jump and its damage factor; the jumps then run on without them.
class LightningTower : public ArmedTower {
protected:
    // A bolt, which may jump on to the next monster in range. Each jump halves the chance of another.
    void Shoot(Monster* target, Vec2 from, float chainChance, float factor) {
        // Range is measured from where this bolt starts, not from the tower. A jump starts at the
        // struck monster, so a chain can travel well beyond the tower's own reach.
        if (Distance(from, target->GetPos()) > GetRange(0)) {
            return;
        }
        EffectManager::ShowEf<Ef_ChainLightning>(Ef_Type::Ef_ChainLightning, EfTr::GetTr(EfTrType::World))
            ->SetTarget(target, from, [this, chainChance, factor](Monster* struck) {
                // The chance belongs to the jump after this hit. A bolt started with 50 passes 25
                // to the next and 12.5 to the one after, while the damage factor stays the same.
                if (MainUiHelper::Is_Lotto(chainChance)) {
                    // The jump is set off before the hit below, so the position is taken before
                    // any damage is dealt. Only the monster just struck is passed along, so a
                    // later jump may return to an earlier one.
                    const Vec2 point = struck->GetPos();
                    for (Monster* next :
                         MonsterManager::GetNearestMonster(MonsterManager::GetMonsters(), point, 1, struck)) {
                        Shoot(next, point, chainChance / 2, factor);
                    }
                }
                Hit(struck, factor);
            });
    }
};

// Sparkworks: builds walking bombs, which wait around it until a monster comes near.
class Tower_11 : public LightningTower {
public:
    float GetAspd(int idx) const override {
        // The result is a waiting time, so the buff is subtracted. The floor keeps it from
        // reaching zero: 5 less 2 gives 3, but 2 less 2 gives 1.
        return std::max(LightningTower::GetAspd(idx) - Value(BuffType::Tower_11_SummonTime), 1.0f);
    }

private:
    static constexpr float kChainChance = 50;

    void Attack() override {
        // There is no check for monsters: bombs are built on every cooldown and wait for their
        // prey.
        ResetCoolTime();
        SetState(UnitState::Attack);
        for (int left = Chance(BuffType::Tower_11_Double) ? 2 : 1; left > 0; --left) {
            const Vec2 offset{MainUiHelper::GetRandom(-2.0f, 2.0f), MainUiHelper::GetRandom(-1.5f, 1.5f)};
            auto* bomb = NewShot<Tower_11_Token>(ProjectTileType::Tower_11_Token);
            bomb->SetPos(Muzzle() + offset);
            // The bomb is given the level and range of this moment.
            bomb->SetUnit(lv, GetRange(0));
            // The bomb only reports where it went off; the damage is dealt by the tower in Boom.
            bomb->SetCallBackBoom([this](const ProjectTile* token) { Boom(token->GetPos()); });
        }
    }

    void Boom(Vec2 point) {
        for (Monster* monster : Around(point, Numbers().Value_2 + Value(BuffType::Tower_11_ExplodeRange))) {
            Hit(monster);
            if (Chance(BuffType::Tower_11_ChainLightning)) {
                // Each monster in the blast draws for its own bolt, which strikes that same
                // monster again before it may jump on. A buff value of 40 makes the factor 0.4.
                Shoot(monster, point, kChainChance, Value(BuffType::Tower_11_ChainLightning, 1) / 100);
            }
        }
    }
};

// Ghost Lantern: lets out ghosts that bounce about in a square around it.
class Tower_13 : public ArmedTower {
public:
    float GetRange(int idx) const override {
        // Besides targeting, this widens the square in which the ghosts bounce, because Attack
        // passes GetRange to SetPivot.
        return ArmedTower::GetRange(idx) + Value(BuffType::Tower_13_Range);
    }

private:
    void Attack() override {
        SetState(UnitState::Attack);
        ResetCoolTime();
        auto* ghost = NewShot<Tower_13_Projectile>(ProjectTileType::Tower_13_Projectile);
        // The buff is a percentage on top of full size: 50 gives a scale of 1.5.
        ghost->node()->SetLocalScale(1 + Value(BuffType::Tower_13_Size) / 100);
        ghost->SetPos(Muzzle());
        ghost->SetPivot(Muzzle(), GetRange(0));
        ghost->SetTrigger2D([this](Monster* monster) {
            Hit(monster);
            if (const BuffType slow = BuffType::Tower_13_Slow; Picked(slow)) {
                monster->AddCC(CC_Slow(CrowdControl::Slow_Tower_13, ValueOnce(slow, 1), Value(slow)));
            }
        });
        // The drop lands where the ghost vanishes. The callback captures the ghost and not the
        // tower, so it needs nothing from the tower.
        ghost->AddHideCallBack([ghost] {
            if (Chance(BuffType::Tower_13_ExpDrop)) {
                MapObjManager::CreateMapObj(MapObjType::Exp, ghost->GetPos());
            }
        });
        PlaySound();
    }
};

// Twin Coil: chain lightning from each of two coils. With a buff, stunning lines join it to others of its
// kind.
class Tower_14 : public LightningTower {
public:
    void OnCreate() override {
        LightningTower::OnCreate();
        // It hears of its own building and removal too.
        EventManager::Add_Event<UEventType::TowerBuilt>(this, [this](const Tower& tower) {
            // Lines end at the coils of other towers of this kind, so a change to one of those can
            // move or remove this tower's lines. Other kinds don't matter.
            if (tower.unitType == unitType) {
                UpdateLightningCollider();
            }
        });
    }

    void UpdateBuff() override {
        LightningTower::UpdateBuff();
        // The lines depend on a buff, so they are laid anew here as well as when a tower is built.
        UpdateLightningCollider();
    }

private:
    static constexpr float kLineStun = 1;

    // Static, with the tower as a parameter, because it serves both this tower and the others in
    // OtherCoils. The node must have both muzzles.
    static std::array<Vec2, 2> GetShoots(const Tower& tower) {
        return {tower.node()->Find("muzzle")->position(), tower.node()->Find("muzzle2")->position()};
    }

    void Attack() override {
        // The cooldown restarts even if neither coil finds a monster; animation and sound wait for
        // a real shot.
        ResetCoolTime();
        const float chainChance = Numbers().Value_1 + Value(BuffType::Tower_14_ChainPer);
        bool shot = false;
        for (const Vec2 coil : GetShoots(*this)) {
            // Each coil searches from its own position, so both may strike the same monster.
            for (Monster* target : MonsterManager::GetNearestMonster(Around(coil, GetRange(0)), coil)) {
                Shoot(target, coil, chainChance, 1);
                shot = true;
            }
        }
        if (shot) {
            SetState(UnitState::Attack);
            PlaySound();
        }
    }

    std::vector<Vec2> OtherCoils() const {
        std::vector<Vec2> coils;
        for (const Tower* other : *TowerManager::GetTowers(unitType)) {
            // A dragged tower has no settled place, so no line is joined to it. Each remaining
            // tower adds two points.
            if (other != this && !other->_isDragging) {
                std::ranges::copy(GetShoots(*other), std::back_inserter(coils));
            }
        }
        return coils;
    }

    void UpdateLightningCollider() {
        // Old lines go first, so that the early returns below leave none standing.
        for (LightningCollider* line : std::exchange(l_Lightnings, {})) {
            line->Hide();
        }
        if (!IsActive() || _isDragging || !Picked(BuffType::Tower_14_Chain)) {
            return;
        }
        const std::vector<Vec2> others = OtherCoils();
        // std::ranges::min must not be given an empty range, so a lone tower stops here.
        if (others.empty()) {
            return;
        }
        for (const Vec2 coil : GetShoots(*this)) {
            // Each coil gets one line, to the nearest foreign coil. Squared distances give the
            // same order as true ones: from (0, 0), (1, 1) at 2 beats (3, 4) at 25.
            const Vec2 end =
                std::ranges::min(others, {}, [coil](Vec2 other) { return SqrDistance(coil, other); });
            auto* line = NewShot<LightningCollider>(ProjectTileType::LightningCollider);
            line->SetPos({});
            line->SetPositions({coil + Vec2{0, 0.1f}, end});
            line->SetTrigger2D([this](Monster* monster) {
                Hit(monster, Value(BuffType::Tower_14_Chain) / 100);
                monster->AddCC(CC_Stun(kLineStun));
            });
            l_Lightnings.emplace_back(line);
        }
    }

    std::vector<Handle<LightningCollider>> l_Lightnings;
};

// Gumballer: rolls out balls that bounce off towers, rocks and walls.
class Tower_16 : public ArmedTower {
    static constexpr float kBallInterval = 0.1f;

    void Attack() override {
        for (const Monster* target : BeginAttack()) {
            // The direction is fixed now, but the ball leaves when the animation calls back.
            // Keeping the direction and not the monster means that the target may be gone by then.
            _animCallBack = [this, direction = (target->GetTargetPos() - Muzzle()).Normalized()] {
                Roll(direction, Shots(BuffType::Tower_16_ProjectTile));
                PlaySound();
                TryHasten(BuffType::Tower_16_AspdUp, true);
            };
        }
    }

    // Rolls one ball and leaves the rest to a timer. With three balls they start at about 0, 0.1
    // and 0.2, all in the same direction but from wherever the muzzle is by then.
    void Roll(Vec2 direction, int balls) {
        auto* ball = NewShot<Tower_16_Projectile>(ProjectTileType::Tower_16_Projectile);
        ball->SetPos(Muzzle());
        ball->SetProjectTile(direction, Numbers().Value_1 + Value(BuffType::Tower_16_ExistLonger),
                             [this](Monster* monster) { Hit(monster); });
        if (balls > 1) {
            // The tower may be gone when the timer fires, so it is held by a UnitRef and tested
            // first.
            Timer::After(this, kBallInterval, [self = UnitRef(this), direction, balls] {
                if (self) {
                    self->Roll(direction, balls - 1);
                }
            });
        }
    }
};

// Slime Jar: keeps a few slimes around it, which jump at monsters and burst.
class Tower_37 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        node()->Find<Aura>("monsters")->SetGiver([](Aura::Loan& loan) {
            loan.GiveSlow(CrowdControl::Slow_By_Tower37, Value(BuffType::Tower_37_Slow));
            loan.GiveBleed(Value(BuffType::Tower_37_ExtraDmg));
        });
    }

    // The slimes of a jar that stood before stay on the field, but are not this one's.
    void SetUnit(const UnitParams& parameters) override {
        // Otherwise IsFull would count the old slimes against the new jar's limit. When an old one
        // bursts, Boom finds no entry to erase and still splashes.
        listTokens.clear();
        ArmedTower::SetUnit(parameters);
    }

    void LvUp(int n) override {
        ArmedTower::LvUp(n);
        // Slimes already out rise with the jar; later ones get their level in Summon.
        for (Tower_37_Token* slime : listTokens) {
            slime->SetLv(lv);
        }
    }

    // Nothing hastens it.
    float GetAspd(int) const override { return Numbers().Value_2; }

private:
    bool IsFull() const {
        // Both parts are cut to whole numbers before they are added, so 2.5 and 1.5 allow 3
        // slimes, not 4.
        const int max =
            static_cast<int>(Numbers().Value_1) + static_cast<int>(Value(BuffType::Tower_37_SlimeMax));
        return std::ssize(listTokens) >= max;
    }

    void TimeFlow() override {
        // While the jar is full the base class's clock stands still, and it runs on once a burst
        // makes room.
        if (!IsFull()) {
            ArmedTower::TimeFlow();
        }
    }

    void Attack() override {
        ResetCoolTime();
        if (!IsFull()) {
            SetState(UnitState::Attack);
            Summon();
        }
    }

    void Summon() {
        // The two nodes are opposite corners of the rectangle in which a slime may appear.
        const Vec2 low = node()->Find("tr_LD")->position();
        const Vec2 high = node()->Find("tr_RU")->position();
        auto* slime = NewShot<Tower_37_Token>(ProjectTileType::Tower_37_Token);
        slime->SetPos({MainUiHelper::GetRandom(low.x, high.x), MainUiHelper::GetRandom(low.y, high.y)});
        slime->SetLv(lv);
        slime->SetCallBackBoom([this](const ProjectTile* token) { Boom(token); });
        listTokens.emplace_back(slime);
    }

    void Boom(const ProjectTile* token) {
        // Erasing the entry makes room for a new slime, which lets TimeFlow run again.
        std::erase_if(listTokens, [token](const Tower_37_Token* slime) { return slime == token; });
        Splash(token->GetPos(), kSplashRadius);
    }

    std::vector<Handle<Tower_37_Token>> listTokens;
};

}  // namespace

REGISTER_COMPONENT(Tower_11);
REGISTER_COMPONENT(Tower_13);
REGISTER_COMPONENT(Tower_14);
REGISTER_COMPONENT(Tower_16);
REGISTER_COMPONENT(Tower_37);

}  // namespace game
