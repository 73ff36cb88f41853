// Towers that hurt whatever touches their flames, pools, waves and balls.

#include "game/battle/projectiles/hit_areas.h"
#include "game/towers/armed_tower.h"

namespace game {
namespace {

// Hits a monster when it enters one of its areas, and once a second from then on, in however many it stands.
class LingeringTower : public ArmedTower {
protected:
    void Watch(ProjectTile_Collider2D* area) {
        const auto leave = [this](const Monster* monster) {
            // Besides the monster that leaves, this sweeps out entries whose monster no longer
            // exists.
            std::erase_if(_dictMon,
                          [monster](const Inside& in) { return !in.monster || in.monster.Get() == monster; });
        };
        area->SetTrigger2D([this](Monster* monster) { Enter(monster); }, leave);
    }

    // Called for each hit that falls due. A tower overrides it to add an effect to the damage.
    virtual void Hurt(Monster* monster) { Hit(monster); }

private:
    struct Inside {
        UnitRef<Monster> monster;
        // Starting at 0 makes the first hit fall due in the next Update_Battle, not in the trigger
        // itself.
        float time = 0;  // Until its next hit.
    };

    void Enter(Monster* monster) {
        // One entry for each monster keeps overlapping areas from multiplying the hits.
        if (std::ranges::none_of(_dictMon,
                                 [monster](const Inside& in) { return in.monster.Get() == monster; })) {
            _dictMon.push_back({UnitRef(monster)});
        }
    }

    void Update_Battle() override {
        ArmedTower::Update_Battle();
        // The monsters are collected first and hurt after the loop, since a hit can kill one, and
        // its leaving an area would erase from _dictMon while the loop is still walking it.
        Monsters due;
        for (Inside& inside : _dictMon) {
            inside.time -= Time::Delta();
            if (inside.time <= 0 && inside.monster) {
                inside.time = 1;
                due.push_back(inside.monster.Get());
            }
        }
        for (Monster* monster : due) {
            Hurt(monster);
        }
    }

    std::vector<Inside> _dictMon;
};

// Dragonmaw: breathes fire along its row; with buffs backwards, up and down as well.
class Tower_6 : public LingeringTower {
public:
    void SetUnit(const UnitParams& parameters) override {
        LingeringTower::SetUnit(parameters);
        // The search box reaches the range to both sides, so a range of 3 makes it 6 wide. Its
        // height stays as it was.
        _findMon->SetSize(2 * GetRange(0), _findMon->GetSize().y);
    }

    int GetEtc(BattleEtc etc) const override {
        return etc == BattleEtc::Burn_Contagion && Picked(BuffType::Tower_6_BurnContagion) ? 1 : 0;
    }

private:
    void Attack() override {
        for (const Monster* target : Engage(MonsterManager::GetNearestMonster(Watched(), GetPos()))) {
            // Reset inside the loop, so without a target the cooldown is not spent.
            ResetCoolTime();
            const bool right = target->GetPos().x >= GetPos().x;
            // The <= gives one flame without the buff. Each further one adds a direction: index 1
            // is backwards, 2 up and 3 down.
            for (int i = 0; i <= BuffManager::GetBuffCnt(BuffType::Tower_6_ProjectTile); ++i) {
                auto* flame = NewShot<ProjectTile_Collider2D>(ProjectTileType::Tower_6_AtkEf);
                const bool upright = i == 2 || i == 3;
                flame->SetPos(node()->Find("trShoot")->position());
                // With the target on the left, flame 0 faces left and flame 1 right. The upright
                // flames always take the same direction, because the rotation on the next line
                // turns them.
                flame->SetDir(upright || right == (i != 1));
                flame->node()->SetLocalRotation(i == 2 ? 90.0f : i == 3 ? -90.0f : 0.0f);
                Watch(flame);
            }
            PlaySound();
        }
    }
};

// Bog Still: spills pools of poison on two of the spots around it, monsters or not.
class Tower_10 : public LingeringTower {
    static constexpr int kPools = 2;
    static constexpr float kPoolSeconds = 3;

    void Attack() override {
        SetState(UnitState::Attack);
        ResetCoolTime();
        const auto& l_trShoots = node()->Find("spots")->children();
        for (const int index : MainUiHelper::PickRand(static_cast<int>(l_trShoots.size()), kPools)) {
            auto* pool = NewShot<ProjectTile_Collider2D_Timer>(ProjectTileType::Ef_Tower_10_Atk);
            pool->SetPos(l_trShoots[static_cast<size_t>(index)]->position());
            // The tower's own buff enlarges the pool through the node's scale.
            pool->node()->SetLocalScale(BuffManager::GetBuffValue(BuffType::Tower_10_EnLarge, 0, 1));
            pool->SetDuration(kPoolSeconds);
            Watch(pool);
        }
        PlaySound();
    }

    void Hurt(Monster* monster) override {
        Hit(monster);
        // Without the buff its value is 0 and the pool only does damage. Otherwise the value at
        // index 1 is the slow's duration and the plain value its strength, applied anew with each
        // hit.
        if (const BuffType slow = BuffType::Tower_10_Slow; Value(slow) > 0) {
            monster->AddCC(CC_Slow(CrowdControl::Slow_Tower_10, ValueOnce(slow, 1), Value(slow)));
        }
    }
};

// Frost Spire: sends out a slowing wave. Buffs let it stun what comes near, and sharpen the towers around it.
class Tower_12 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        _trigger2DSlow = node()->Find<Trigger2D>("stun");
        _triggerCriUp = node()->Find<Trigger2D>("towers");
        // Touching the trigger is enough to stun, apart from any attack. SetStat keeps the trigger
        // off until the buff is picked.
        _trigger2DSlow->SetCallBack(this, [](const Collider* other) {
            if (other->HasTag("Monster")) {
                MonsterManager::GetMonster(other)->AddCC(CC_Stun(Value(BuffType::Tower_12_Stun_Near)));
            }
        });
        _triggerCriUp->SetCallBack(this, &Sharpen, &Blunt);
    }

    void SetStat() override {
        ArmedTower::SetStat();
        // Both triggers follow their buffs here, so SetStat has to run after a pick for them to
        // take effect. The radius is set before OnAndOff, which then acts on the new size.
        _trigger2DSlow->node()->SetActive(Picked(BuffType::Tower_12_Stun_Near));
        _triggerCriUp->node()->SetActive(Picked(BuffType::Tower_12_NearTower_CriUp));
        _triggerCriUp->SetRadius(Value(BuffType::Tower_12_NearTower_CriUp, 1));
        _triggerCriUp->OnAndOff();
    }

private:
    static constexpr float kSlowSeconds = 2;

    static void Sharpen(const Collider* other) {
        // Other colliders give null and are passed over, so only towers receive the bonus.
        if (Tower* tower = UnitOf<Tower>(other, "Tower")) {
            tower->AddCC(CC_Cri(CrowdControl::Tower_12_CriUp, Value(BuffType::Tower_12_NearTower_CriUp)));
            tower->SetEf(Ef_Type::Ef_TowerCriUp, true);
        }
    }

    // Leaving one spire ends the bonus of all.
    static void Blunt(const Collider* other) {
        Tower* tower = UnitOf<Tower>(other, "Tower");
        // The effect is hidden only if a bonus was really removed.
        if (tower && tower->RemoveCC(CC_Cri(CrowdControl::Tower_12_CriUp, kMaxFloat))) {
            tower->HideEf(Ef_Type::Ef_TowerCriUp);
        }
    }

    void Attack() override {
        SetState(UnitState::Attack);
        ResetCoolTime();
        auto* wave = NewShot<ProjectTile_Collider2D>(ProjectTileType::Tower_12_AtkEf);
        wave->SetPos(GetPos());
        // The wave is drawn with a radius of one unit.
        wave->node()->SetLocalScale(GetRange(0));
        wave->SetTrigger2D([this](Monster* monster) {
            Hit(monster);
            // Worked out when the wave touches a monster, not when it sets out, so a buff picked
            // in between counts. A base of 20 with an enhancement of 10 and 5 for each level gives
            // 20 + 10 + 5 * 2 = 40 percent when Level() is 2.
            const float seconds = kSlowSeconds + Value(BuffType::Tower_12_SlowLonger);
            const float percent = Numbers().Value_1 + Value(BuffType::Tower_12_SlowEnhance) +
                                  Value(BuffType::Tower_12_LvUp_SlowEnhance) * Level();
            monster->AddCC(CC_Slow(CrowdControl::Slow_Tower_12_Attack, seconds, percent));
        });
        PlaySound();
    }

    Handle<Trigger2D> _trigger2DSlow;
    Handle<Trigger2D> _triggerCriUp;
};

// One arm of an Orrery: a row of balls.
class Tower_18_Tail : public Component {
public:
    void SetTail(int ballCnt, const Trigger2D::ContactAction& onTrigger2D) {
        int index = 0;
        for (Trigger2D* ball : node()->AllInChildren<Trigger2D>()) {
            // Hidden balls get the callback as well, so they are ready when a later call shows
            // more of them. With ballCnt 3, the balls at index 0 to 2 are active.
            ball->SetCallBack(this, onTrigger2D);
            ball->node()->SetActive(index++ < ballCnt);
        }
    }
};

// Orrery: swings arms of burning balls. Its chart's attack speed is their pace in degrees per second.
class Tower_18 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        trRotate = node()->Find("trRotate");
        // The template brings the first arm. SetStat clones the others from it, so the list must
        // not be empty by then.
        listTails.emplace_back(trRotate->FindInChildren<Tower_18_Tail>());
    }

    void SetStat() override {
        ArmedTower::SetStat();
        const int balls = static_cast<int>(Numbers().Value_1 + Value(BuffType::Tower_18_AddDDong));
        const int tails = WholeShots(BuffType::Tower_18_AddLine);
        // Arms are only added, never removed. If fewer are wanted later, the surplus ones are
        // switched off below.
        while (std::ssize(listTails) < tails) {
            listTails.emplace_back(listTails.front()->node()->Clone(trRotate)->Get<Tower_18_Tail>());
        }
        int index = 0;
        for (Tower_18_Tail* tail : listTails) {
            // Spreads the active arms evenly: three stand at 0, 120 and 240 degrees. Surplus arms
            // get an angle too, but are inactive.
            tail->node()->SetLocalRotation(360.0f * static_cast<float>(index) / static_cast<float>(tails));
            tail->node()->SetActive(index++ < tails);
            tail->SetTail(balls, [this](const Collider* other) { Burn(other); });
        }
    }

private:
    // Each contact is a hit, with no timer as in LingeringTower, so the pace of the arms decides
    // how often a monster is hurt.
    void Burn(const Collider* other) {
        if (other->HasTag("Monster")) {
            Hit(MonsterManager::GetMonster(other));
            Sound_Manager::Play_Sound("HellSphere");
        }
    }

    // The balls do the damage by contact, so an attack has nothing to do but restart the cooldown.
    void Attack() override { ResetCoolTime(); }

    void Update_Battle() override {
        ArmedTower::Update_Battle();
        if (!IsLock()) {
            const float pace = Numbers().AttackSpeed.at(0);
            // GetAspd gets smaller as speed bonuses grow, because it is meant as a time between
            // attacks, so the ratio turns it back into a factor. A chart value of 90 that a 50
            // percent bonus lowers to 60 gives 90 * 1.5 = 135 degrees per second.
            const float turn = pace * (pace / GetAspd(0)) * Time::Delta();
            // The remainder keeps the angle below a full turn, so it does not grow through a long
            // battle and lose float precision.
            trRotate->SetLocalRotation(std::fmod(trRotate->localRotation() + turn, 360.0f));
        }
    }

    Handle<Node> trRotate;
    std::vector<Handle<Tower_18_Tail>> listTails;
};

}  // namespace

REGISTER_COMPONENT(Tower_6);
REGISTER_COMPONENT(Tower_10);
REGISTER_COMPONENT(Tower_12);
REGISTER_COMPONENT(Tower_18);
REGISTER_COMPONENT(Tower_18_Tail);

}  // namespace game
