/*
 * Sends deer down the field and turns each catch into a stun, a charge and a new deer. Hero_21
 * summons the deer on a timer and gives each two callbacks, one for the monsters it touches and
 * one for the catch. Hero_21_Object moves itself and reports its catch once. With the right stat a
 * catch also raises buffCnt, the stack count that attack and critical damage read. Catches and
 * timer ends both change that count through SetBuff.
 */
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/scene/element.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/battle_manager.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/map_obj.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/projectiles/hit_areas.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/text_format.h"
#include "game/heroes/abilities.h"
#include "game/heroes/types/hovering_hero.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

// A deer that runs down the field. Once the hero has caught it, it charges off at the nearest monster.
class Hero_21_Object : public ProjectTile_Collider2D {
public:
    void Load(const Element& element) override {
        ProjectTile_Collider2D::Load(element);
        animator = node()->Get<Animator>();
        pace_ = element.Float("pace");
    }

    // Resets everything a run depends on: uncaught, facing right, and due to hide after three
    // seconds unless a catch cancels that timer first.
    void Show(ProjectTileType newType) override {
        ProjectTile_Collider2D::Show(newType);
        caught_ = false;
        SetDir(true);
        animator->Play("Run");
        disappear = Timer::After(this, kRunSeconds, [this] { Hide(); });
    }

    void Tick() override {
        if (!caught_) {
            Advance({0, -pace_});
        }
    }

    void OnContactEnter(Collider* other) override {
        ProjectTile_Collider2D::OnContactEnter(other);
        // Testing caught_ lets a single catch through, so touching the hero again during the
        // charge pays nothing.
        if (other->HasTag("Etc") && !caught_) {
            CollideWithHero();
        }
    }

    void SetHeroCollide(Callback callback) { onCollide = std::move(callback); }

private:
    static constexpr float kRunSeconds = 3;
    static constexpr float kChargeDistance = 20;
    static constexpr float kChargeSeconds = 1.5f;

    void CollideWithHero() {
        caught_ = true;
        // Without this, the run's timer would cut the charge short: a deer caught after 2.5
        // seconds would vanish 0.5 seconds into its 1.5.
        disappear.Cancel();
        animator->Play("Out");
        const Monster* target = NearestMonster(GetPos());
        // The direction is settled at the catch, so the deer does not follow a target that moves.
        // One 3 to the right and 4 up gives (0.6, 0.8), and the charge ends 12 right and 16 up.
        // With no monster about, it goes straight up.
        const Vec2 direction = target ? (target->GetPos() - GetPos()).Normalized() : Vec2{0, 1};
        SetDir(direction.x >= 0);
        Tween::Move(node(), GetPos() + direction * kChargeDistance, kChargeSeconds)
            .SetEase(Ease::Linear)
            .OnComplete([this] { Hide(); });
        Call(onCollide);
    }

    Handle<Animator> animator;
    Callback onCollide;
    Timer disappear;
    float pace_ = 0;  // Units a second.
    bool caught_ = false;
};

// Noel: catches the deer that run down the field. Each catch stuns all monsters in view and calls another.
class Hero_21 : public HoveringHero {
public:
    void OnCreate() override {
        HoveringHero::OnCreate();
        EventManager::Add_Event<UEventType::UiBuffTimerEnd>(this, &Hero_21::UiBuffTimerEnd);
    }

    void SetHero(const HeroSetup& setup) override {
        HoveringHero::SetHero(setup);
        // These deer keep coming whether or not earlier ones were caught, in addition to the one
        // that each catch summons.
        Timer::Every(this, Value(1), [this] {
            SummonDear();
            if (RollStat(StatType::Hero121_3)) {
                SummonDear();
            }
        });
    }

    float GetAtt(int idx) const override {
        return Hero::GetAtt(idx) * (buffCnt + 1) * StatManager::GetStat(StatType::Hero121_1, 2, 100) / 100;
    }

    // Read afresh on each call, so it follows the stacks: no bonus at zero, three times the stat's
    // amount at three.
    float GetCriDmg() const override {
        return Hero::GetCriDmg() + StatManager::GetStat(StatType::Hero121_1, 2) * buffCnt;
    }

    void Cheat() override { SummonDear(); }

private:
    static constexpr float kSideMargin = 2;
    static constexpr float kViewMargin = 0.5f;
    static constexpr float kTrampleStun = 1;
    static constexpr int kMostOrbs = 3;

    // No wall holds him.
    void CheckIsHeroLocked() override {}

    void SummonDear() {
        auto* deer = ProjectTileManager::CreateProjectTile<Hero_21_Object>(
            ProjectTileManager::GetSkin(GameManager::_outGameData()._skin, ProjectTileType::Hero_21_Object));
        // Starts at the top edge of the view, kSideMargin in from the sides: with edges at -5 and
        // 5, x lies between -3 and 3.
        deer->SetPos({Random::Shared().Range(MainCamera::GetPosition(Dir::Left).x + kSideMargin,
                                             MainCamera::GetPosition(Dir::Right).x - kSideMargin),
                      MainCamera::GetPosition(Dir::Up).y});
        // The attack info is fetched at the hit and not at the summons, so stacks won in between
        // count.
        deer->SetTrigger2D(Owned(this, [this](Monster* monster) {
            monster->GetDamage(GetAttInfo());
            monster->AddCC(CC_Stun(kTrampleStun));
        }));
        deer->SetHeroCollide(Owned(this, [this] { Catch(); }));
        Sound_Manager::Play_Sound("Bell");
    }

    void Catch() {
        Monsters inView = MonsterManager::GetMonsters();
        // Works on a local copy, so dropping the monsters out of view leaves the manager's own
        // list alone.
        std::erase_if(inView, [](const Monster* monster) {
            return !MainCamera::IsInCam(monster->GetPos(), kViewMargin);
        });
        StunAll(inView, Value(2));
        SummonDear();
        if (StatManager::IsStat(StatType::Hero121_2)) {
            GetGift();
        }
        if (StatManager::IsStat(StatType::Hero121_1)) {
            SetBuff(buffCnt + 1);
        }
        Sound_Manager::Play_Sound("Hit");
    }

    void GetGift() {
        enum Gift { kOrbs, kBreakCard, kTowerCard };
        // The weights stand in the order of the Gift values and add up to 100, so a new gift needs
        // its weight at the same position.
        const int gift = MainUiHelper::Pick_Among_Possibility(std::vector{88, 8, 4});
        if (gift == kOrbs) {
            // The upper bound is excluded, so this gives zero to three orbs, and a catch may yield
            // none.
            for (int left = Random::Shared().Range(0, kMostOrbs + 1); left > 0; --left) {
                MapObjManager::CreateMapObj(MapObjType::Exp, GetPos())->Scatter();
            }
        } else if (gift == kBreakCard) {
            InGameShop::AddShopCard(ShopGoodsType::Break);
            ShowGift({.type = ShopGoodsType::Break});
        } else if (const std::vector<UnitType> equips = TowerManager::GetEquips(); !equips.empty()) {
            const UnitType tower = MainUiHelper::PickOne(equips);
            InGameShop::AddTowerCard(tower);
            ShowGift({.etc = ToInt(tower)});
        }
    }

    void ShowGift(const StructShopCard& card) {
        ShowEf<Ef_Sprite>(Ef_Type::Ef_AcquiredSkill)->SetSprite(InGameShop::GetCardSprite(card));
    }

    // Sets the stacks and their time together. The cap is the stat cut to a whole number: at 3.7,
    // a catch with three stacks asks for four and stays at three, but sets the timer anew.
    void SetBuff(float count) {
        const float seconds = StatManager::GetStat(StatType::Hero121_1, 1);
        BattleManager::SetTimer(InTimer::Hero21, seconds);
        buffCnt = std::clamp(count, 0.0f, std::trunc(StatManager::GetStat(StatType::Hero121_1)));
        if (buffCnt > 0) {
            EventManager::Invoke_Event<UEventType::UiBuffIcon>(InTimer::Hero21, seconds,
                                                               Format("{0}", buffCnt));
        } else {
            EventManager::Invoke_Event<UEventType::UiBuffIconDelete>(InTimer::Hero21);
        }
    }

    // The event reports every battle timer, hence the check. One stack goes, SetBuff times the
    // next, and SetStat then works from the lowered count.
    void UiBuffTimerEnd(InTimer timer) {
        if (timer == InTimer::Hero21) {
            SetBuff(buffCnt - 1);
            SetStat();
        }
    }

    float buffCnt = 0;  // Stacks: each catch adds one, and they wear off one by one.
};

}  // namespace

REGISTER_COMPONENT(Hero_21);
REGISTER_COMPONENT(Hero_21_Object);

}  // namespace game
