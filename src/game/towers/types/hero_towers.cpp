// The towers that heroes bring with them.

#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/text_format.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/armed_tower.h"

namespace game {
namespace {

// Skull Altar: holds a random number of skulls. Each multiplies its attack, and adds to everyone's.
class Tower_Hero_11 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        // Skull nodes are numbered from 1 without gaps: the search stops at the first missing
        // number, and any node after it is ignored.
        while (Node* skull = node()->TryFind(fmt::format("skull{}", l_skulls.size() + 1))) {
            l_skulls.emplace_back(skull);
        }
    }

    // With no skulls the attack is zero, which is the case until Build has rolled a count.
    float GetAtt(int idx) const override { return ArmedTower::GetAtt(idx) * static_cast<float>(randCnt); }

    void Build() override {
        ArmedTower::Build();
        SetSkull(GetRandCnt());
    }

    void LvUp(int n) override {
        ArmedTower::LvUp(n);
        // The new roll counts only if it is higher, so a level-up never costs skulls. SetSkull
        // runs in either case and refreshes the shared stat.
        SetSkull(std::max(randCnt, GetRandCnt()));
    }

    void MyDestroyed() override {
        ArmedTower::MyDestroyed();
        // Setting the count to zero also recalculates the shared total, so this altar's share is
        // gone even if TowerManager still lists it.
        SetSkull(0);
    }

private:
    static int GetRandCnt() {
        // The index is the number of skulls. Zero has no weight, so the roll gives 1, 2 or 3 with
        // weights 18, 52 and 30, before the stat adds to it.
        const std::vector<int> l_per{0, 18, 52, 30};
        return MainUiHelper::Pick_Among_Possibility(l_per) +
               static_cast<int>(StatManager::GetStat(StatType::Hero111_1));
    }

    void SetPreview(bool on) override {
        if (on) {
            ShowSkulls(0);
        }
        ArmedTower::SetPreview(on);
    }

    void ShowSkulls(int count) {
        for (Node* skull : l_skulls) {
            // The count falls by one per node, so 2 skulls on 3 nodes show as on, on, off. A count
            // above the number of nodes shows them all, while randCnt keeps the full value for the
            // attack.
            skull->SetActive(count-- > 0);
        }
    }

    void SetSkull(int count) {
        randCnt = count;
        ShowSkulls(count);
        SkullCntChanged();
    }

    // All altars share one entry of the stat.
    void SkullCntChanged() const {
        // The total is rebuilt from all altars and not adjusted by a difference, so repeated calls
        // can't make it drift. Altars with 2 and 3 skulls at 4 percent each give 20 percent.
        int total = 0;
        for (const Tower* altar : *TowerManager::GetTowers(unitType)) {
            total += altar->node()->Get<Tower_Hero_11>()->randCnt;
        }
        const float usual = HeroManager::GetData(UnitType::Hero_11).Values.at(1);
        const float percent = StatManager::GetStat(StatType::Hero111_2, 0, usual) * static_cast<float>(total);
        EventManager::Invoke_Event<UEventType::UiBuffIconText>(InTimer::Hero11, Format("{0:F0}%", percent));
        StatManager::SetStat(StatType::All_AttPerUp_InGame, Stat(ToInt(unitType), percent));
    }

    void Attack() override {
        for (Monster* target : BeginAttack()) {
            SetDamageInfo hit = GetAttInfo(DamageType::Percent);
            if (!target->data().IsBoss) {
                // Each skull adds one percent of full health: 3 skulls against 2000 health add 60.
                // The hit is built anew for each target, so this extra doesn't carry over to the
                // next one.
                hit.dmg += target->GetFullHp() * 0.01f * static_cast<float>(randCnt);
            }
            ShowStrike(*target);
            target->GetDamage(hit);
            Sound_Manager::Play_Sound("Tower_8");
        }
    }

    std::vector<Handle<Node>> l_skulls;
    int randCnt = 0;
};

// Card Castle: stuns everything in range, and then throws fans of cards for a moment.
class Tower_Hero_14 : public ArmedTower {
public:
    void SetUnit(const UnitParams& parameters) override {
        // Ends a burst that was still running when this object was last in use.
        duration = 0;
        ArmedTower::SetUnit(parameters);
    }

    void LvUp(int n) override {
        ArmedTower::LvUp(n);
        if (StatManager::IsStat(StatType::Hero114_2)) {
            ShowEf(Ef_Type::Ef_TowerHero14_Boom);
            Splash(GetPos(), kLvUpBlastRadius, StatManager::GetStat(StatType::Hero114_2) / 100);
            Sound_Manager::Play_Sound("Tower_6");
        }
    }

private:
    static constexpr float kBurstSeconds = 1.85f;
    static constexpr float kLvUpBlastRadius = 7;
    static constexpr float kDegreesApart = 30;
    static constexpr float kCardReach = 14;
    static constexpr float kCardSeconds = 1.5f;

    void Attack() override {
        ResetCoolTime();
        if (!InRange().empty()) {
            SetState(UnitState::Attack);
        }
    }

    void AnimationCallBack() override {
        // Zero makes the first fan fly at the next unlocked update. The burst starts here, at the
        // animation's callback, and not in Attack.
        second = 0;
        duration = kBurstSeconds;
        for (Monster* monster : InRange()) {
            monster->AddCC(CC_Stun(Numbers().Value_2 + Value(BuffType::Hero_14_Tower_StunDuration)));
        }
    }

    void Update_Battle() override {
        ArmedTower::Update_Battle();
        // A lock pauses the burst and doesn't end it, since neither counter moves meanwhile.
        if (IsLock() || duration <= 0) {
            return;
        }
        duration -= Time::Delta();
        second -= Time::Delta();
        if (second <= 0) {
            // At an interval of 0.5 seconds, a burst of 1.85 throws four fans, at about 0, 0.5, 1
            // and 1.5 seconds.
            second = Numbers().Value_1 - Value(BuffType::Hero_14_Tower_ShootFast);
            ThrowFan();
        }
    }

    void ThrowFan() {
        const int cards = 2 + WholeShots(BuffType::Hero_14_Tower_ProjectileCnt);
        for (const Monster* target : Nearest()) {
            const Vec2 middle = (target->GetPos() - Muzzle()).Normalized();
            for (int i = 0; i < cards; ++i) {
                // This spreads the cards evenly around the middle: 3 cards fly at -30, 0 and 30
                // degrees, 4 cards at -45, -15, 15 and 45. The cast comes before the division by
                // 2, which would otherwise lose the halves of an even number of cards.
                const Vec2 direction =
                    middle.Rotated(static_cast<float>(1 - cards + 2 * i) / 2 * kDegreesApart);
                auto* card = NewShot<ProjectTile_Shoot>(ProjectTileType::Ef_TowerHero14_Atk);
                card->SetPos(Muzzle());
                card->Look(direction);
                card->Shoot(GetPos() + direction * kCardReach, kCardSeconds, Ease::Linear,
                            [this](Monster* monster) { Hit(monster); });
            }
        }
        Sound_Manager::Play_Sound("ThrowCard");
    }

    float second = 0;    // Until the next fan.
    float duration = 0;  // Left of the burst.
};

}  // namespace

REGISTER_COMPONENT(Tower_Hero_11);
REGISTER_COMPONENT(Tower_Hero_14);

}  // namespace game
