// The heroes with attacks of their own beside their weapon's.

#include "game/battle/cards/in_game_shop.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/hero_projectiles.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero.h"
#include "game/heroes/hp_bar_hero.h"

namespace game {
namespace {

// Burr: shoots spines all round whenever he stops. They leave a mark on what they hit.
class Hero_10 : public Hero {
public:
    // With Hero110_3 he also tries on each tick, so the gauge alone sets the pace and he need not
    // be dragged.
    void Tick() override {
        Hero::Tick();
        if (StatManager::IsStat(StatType::Hero110_3)) {
            TryShoot();
        }
    }

private:
    static constexpr float kCooldown = 1;
    static constexpr float kSpineSpeed = 5;

    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        if (RollStat(StatType::Hero110_4)) {
            AddRandomTowerCard();
        }
    }

    void PadEndDrag() override {
        Hero::PadEndDrag();
        TryShoot();
    }

    // The skill gauge is his cooldown.
    void TryShoot() {
        // Tick and PadEndDrag share this one gauge. It is restarted before the volley, so the next
        // call finds it running and a drag that ends during the cooldown adds no spines.
        if (_hpBar->IsSkill()) {
            ShowSkillBar(kCooldown);
            Shoot();
        }
    }

    void Shoot() {
        for (const Vec2 direction : Constant::DIR_8) {
            auto* spine = ProjectTileManager::CreateProjectTile<Hero_10_Ability_Projectile>(
                ProjectTileType::Hero_10_Ability_Projectile);
            spine->SetPos(GetPos());
            // Hero110_4 does double duty: it is rolled for a tower card in WaveChanged, and its
            // mere presence changes how the spine is set up here.
            spine->SetTarget(direction, kSpineSpeed, StatManager::IsStat(StatType::Hero110_4));
            spine->SetTrigger(Owned(this, [this](Monster* monster) {
                // The damage is worked out when a spine hits, not when it leaves, so a change of
                // his attack in between counts.
                monster->GetDamage(GetAttInfo());
                monster->AddCC(CC(CrowdControl::Ef_Hero10_Debuff, 0, Value(1)));
            }));
        }
    }
};

// Ace: throws playing cards that stun, slow or heal, and builds Card Castles.
class Hero_14 : public Hero {
public:
    void Load(const Element& element) override {
        Hero::Load(element);
        trFire = node()->Find("trCards");
    }

    void SetUnit(const UnitParams& parameters) override {
        Hero::SetUnit(parameters);
        Timer::After(this, kFirstCardDelay, [] { InGameShop::AddTowerCard(UnitType::Tower_Hero_14); });
    }

    void SetHero(const HeroSetup& setup) override {
        using enum BuffType;
        Hero::SetHero(setup);
        BuffManager::AddCondition({Hero_14_Tower_ProjectileCnt, Hero_14_Tower_ShootFast,
                                   Hero_14_Tower_StunDuration, Hero_14_Tower_Add, Hero_14_Tower_AttUp,
                                   Hero_14_Tower_AspdUp});
    }

    void Tick() override {
        Hero::Tick();
        second -= Time::Delta();
        // The countdown starts at 0, so the first tick after creation already throws.
        if (second > 0) {
            return;
        }
        // Restarted before the search for targets, so a turn that finds nobody is spent. With
        // Value(2) at 3, an empty look is followed by the next one three seconds later, not on the
        // next tick.
        second = Value(2);
        const Monsters targets = NearestMonsters(GetPos(), kThrowRange, WholeStat(StatType::Hero114_4, 0, 1));
        // One sound for the whole volley, however many cards fly, and none when nobody is in
        // range.
        if (!targets.empty()) {
            Sound_Manager::Play_Sound("Mine");
        }
        for (Monster* target : targets) {
            Throw(target);
        }
    }

private:
    using Card = Hero14Card_Projectile::Card;

    static constexpr float kThrowRange = 6;
    static constexpr float kCardSpeed = 8;
    static constexpr float kBurstRadius = 2;
    static constexpr float kSlowSeconds = 2;

    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        if (IsEveryNth(wave, StatManager::GetStat(StatType::Hero114_1))) {
            InGameShop::AddTowerCard(UnitType::Tower_Hero_14);
        }
    }

    void Throw(Monster* target) {
        auto* shot = ProjectTileManager::CreateProjectTile<Hero14Card_Projectile>(
            ProjectTileType::Hero14Card_Projectile);
        // The card is drawn once, before the flight. The shot shows it and the callback captures
        // it, so what is seen and what takes effect agree.
        const Card card = Hero14Card_Projectile::GetRand();
        shot->SetCard(card);
        shot->SetTarget(target, trFire->position(), {}, kCardSpeed,
                        Owned(this, [this, card, aim = UnitRef(target)] {
                            // The target may be gone by the time the card arrives. Then the card
                            // does nothing at all, since even the area cards need its position as
                            // their centre.
                            if (aim) {
                                Play(card, *aim.Get());
                            }
                        }));
    }

    // Gold and Red strike everything round the target through Burst. The remaining cards hit the
    // target alone and heal him by a share of his full HP: with 200 full HP and Value(7) at 5,
    // that is 10.
    void Play(Card card, Monster& target) {
        if (card == Card::Gold) {
            Burst(target, 100, CC_Stun(Value(3)));
            Sound_Manager::Play_Sound("Coin");
        } else if (card == Card::Red) {
            Burst(target, Value(4), CC_Slow(CrowdControl::Slow_By_Hero14RedCard, kSlowSeconds, Value(5)));
            Sound_Manager::Play_Sound("WispDamaged");
        } else {
            target.GetDamage(GetAttInfo().Scaled(Value(6) / 100));
            SetHp(GetHp() + GetFullHp() * Value(7) / 100);
            Sound_Manager::Play_Sound("Hammer");
        }
    }

    // The percentage is turned into a factor, so Gold's 100 deals his plain attack. The centre
    // gets no hit of its own; it is hurt as one of the monsters found within the radius.
    void Burst(const Monster& centre, float percent, const CC& effect) {
        for (Monster* monster : MonsterManager::GetRangeMonster(centre.GetPos(), kBurstRadius)) {
            monster->GetDamage(GetAttInfo().Scaled(percent / 100));
            monster->AddCC(effect);
        }
    }

    Handle<Node> trFire;
    float second = 0;  // Until the next throw.
};

// Kestrel: every fifth attack adds a stunning blade and every ninth an executing one. Her card quickens her,
// and makes her deadlier to bosses.
class Hero_24 : public Hero {
public:
    void OnCreate() override {
        Hero::OnCreate();
        EventManager::Add_Event<UEventType::CardAction>(this, &Hero_24::CardAction);
    }

    void SetHero(const HeroSetup& setup) override {
        Hero::SetHero(setup);
        BuffManager::AddCondition({BuffType::Hero_24_Boss});
    }

    void AttackMonster(const Monsters& monsters) override {
        Hero::AttackMonster(monsters);
        // Counted before the tests, so the blades come with attacks 5, 10, 15 and 9, 18, 27.
        // Attack 45 throws both kinds.
        ++atkCnt;
        if (atkCnt % kStunBladePeriod == 0) {
            // This one is drawn pointing up.
            ThrowBlades(ProjectTileType::Ef_Hero124_Skill_1, -90, &Hero_24::StunningCut);
        }
        if (atkCnt % kFinalBladePeriod == 0) {
            ThrowBlades(ProjectTileType::Ef_Hero124_Skill_2, 0, &Hero_24::FinalCut);
        }
    }

    void Cheat() override { InGameShop::AddShopCard(ShopGoodsType::Hero_24_Skill); }

private:
    static constexpr int kStunBladePeriod = 5;
    static constexpr int kFinalBladePeriod = 9;
    static constexpr float kBladeRange = 4;
    static constexpr float kPushSeconds = 0.08f;

    Monsters GetNear() const {
        // The stat counts extra blades: at 0 there is still one, at 2 there are up to three, each
        // for a different monster.
        return NearestMonsters(GetPos(), kBladeRange, WholeStat(StatType::ProjectTileCnt) + 1);
    }

    // The target only gives the direction. The cut runs on whatever monster the blade's trigger
    // reports, so it must not assume that this is the one aimed at. With nobody near no blade
    // appears, though the attack has been counted.
    void ThrowBlades(ProjectTileType type, float turn, void (Hero_24::*cut)(Monster&)) {
        for (const Monster* target : GetNear()) {
            auto* blade = ProjectTileManager::CreateProjectTile<ProjectTile_Collider2D>(type);
            blade->SetPos(GetPos());
            blade->SetRot((target->GetPos() - GetPos()).Angle() + turn);
            blade->SetTrigger2D(Owned(this, [this, cut](Monster* monster) { (this->*cut)(*monster); }));
        }
    }

    void StunningCut(Monster& monster) {
        // Hero124_2 is used here as a plain factor, not as a percentage: 1.5 means half as much
        // again. Its index 1 serves this blade and index 2 the final one.
        monster.GetDamage(GetAttInfo().Scaled(StatManager::GetStat(StatType::Hero124_2, 1, 1)));
        KnockBack(monster, GetPos(), kPushSeconds);
        // Rolled for each monster hit, so one blade may stun some and spare others.
        if (MainUiHelper::Is_Lotto(Value(1))) {
            monster.AddCC(CC_Stun(Value(2)));
        }
    }

    void FinalCut(Monster& monster) {
        SetDamageInfo hit = GetAttInfo().Scaled(StatManager::GetStat(StatType::Hero124_2, 2, 1));
        // Taking the larger value keeps a better execution threshold that the hit already has: 10
        // against a Value(3) of 5 stays 10.
        hit.execution_underHp = std::max(hit.execution_underHp, Value(3));
        monster.GetDamage(hit);
        KnockBack(monster, GetPos(), kPushSeconds);
    }

    void CardAction(const InGameShop::Card& card) {
        // The event reports other cards too, so they are filtered out first.
        if (card->type != ShopGoodsType::Hero_24_Skill) {
            return;
        }
        const InGameShop::Data& skill = InGameShop::GetData(card->type);
        // A revival takes the stacks away before their time is up.
        if (!IsCC(CrowdControl::AspdUp_Hero24)) {
            ClearStacks();
        }
        // The test for more than 0 lets the first card count even when Hero124_4 is 0. With a
        // limit of 3, cards one to three each add haste and boss damage; the fourth passes a haste
        // of 0 and adds neither.
        if (cardCnt > 0 && cardCnt >= WholeStat(StatType::Hero124_4)) {
            AddCC(CC_ASPD(CrowdControl::AspdUp_Hero24, skill.Value_1, 0));
        } else {
            ++cardCnt;
            AddCC(CC_ASPD(CrowdControl::AspdUp_Hero24, skill.Value_1, skill.Value_2, true));
            StatManager::AddStat(StatType::Hero_BossDmgUp, {ToInt(unitType), skill.Value_3});
        }
        // The gauge only shows the time: other effects restart it.
        ShowSkillBar(skill.Value_1);
        // Only the latest card may end the skill. With ten seconds a card, played at 0 and at 6,
        // the first timer would otherwise clear both stacks at 10 instead of 16.
        skillEnd_.Cancel();
        skillEnd_ = Timer::After(this, skill.Value_1, [this, haste = skill.Value_2] { EndSkill(haste); });
    }

    // Sets the boss bonus to 0 rather than subtracting, so any number of stacks goes at once. Any
    // other bonus kept under this unit's key would go with them.
    void ClearStacks() {
        cardCnt = 0;
        StatManager::SetStat(StatType::Hero_BossDmgUp, {ToInt(unitType), 0.0f});
    }

    void EndSkill(float haste) {
        ClearStacks();
        RemoveCC(CC_ASPD(CrowdControl::AspdUp_Hero24, 0, haste));
        if (RollStat(StatType::Hero124_2)) {
            InGameShop::AddShopCard(ShopGoodsType::Hero_24_Skill);
        }
    }

    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        // The roll is made only on the waves that pass the first test; index 0 holds the interval
        // and index 1 the chance.
        if (IsEveryNth(wave, StatManager::GetStat(StatType::Hero124_1)) && RollStat(StatType::Hero124_1, 1)) {
            InGameShop::AddShopCard(ShopGoodsType::Hero_24_Skill);
        }
        // Added anew with each wave, so it grows: a Hero124_3 of 2 makes 20 after ten waves.
        StatManager::AddStat(StatType::Hero_AttPerUp_InGame,
                             {ToInt(unitType), StatManager::GetStat(StatType::Hero124_3)});
    }

    Timer skillEnd_;
    int cardCnt = 0;  // Stacks of her card.
    int atkCnt = 0;
};

}  // namespace

REGISTER_COMPONENT(Hero_10);
REGISTER_COMPONENT(Hero_14);
REGISTER_COMPONENT(Hero_24);

}  // namespace game
