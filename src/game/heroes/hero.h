#pragma once

#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/timers.h"
#include "game/battle/units/battle_unit.h"
#include "game/heroes/hero_figure.h"
#include "game/player/pet_data.h"

namespace engine {
class Animator;
class Body;
class CircleCollider;
}  // namespace engine

namespace game {

class HpBarHero;
class Pet;
class PetPositions;
class Tower;
enum class BuffType : int;

// What a hero takes into battle.
struct HeroSetup {
    UnitType unitType = UnitType::None;
    int heroLv = 1;
    std::vector<ItemData::Item> itemTypes;  // By slot; an empty slot has type None.
    std::vector<StatType> listStats;        // Every stat that the battle starts with.
    std::vector<PetData::Pet> listPets;
};

// The player's figure in a battle: it is steered by the move pad, attacks by itself with its weapon, leads
// its pets, dies and revives. Each of the hero types adds one ability through the virtual operations.
//
// A dead hero's node is switched off, so its frame steps stop, but its timers and event handlers go on. Its
// body collider is tagged "Hero".
class Hero : public BattleUnit {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    void FixedTick() override;
    void Tick() override;
    void LateTick() override;

    // Call it once, to start the battle. The loadout must hold a main weapon.
    virtual void SetHero(const HeroSetup& setup);
    void EquipItem(const std::vector<ItemData::Item>& items) { figure_.EquipItem(items, this); }
    // Leaves only the idling figure with what it wears, for menus, and returns its node.
    Node* SetLobby();
    const std::vector<Handle<HeroItem_InGame>>& GetHeroItems() const { return figure_.items(); }
    Dir GetDir() const { return figure_.dir(); }
    const std::vector<Handle<Pet>>& pets() const { return l_pets; }

    void SetUnit(const UnitParams& parameters) override;
    void SetState(UnitState state) override;
    void SetStat() override;
    void SetHp(float hp) override;
    void MyDestroyed() override;
    virtual void Revive();

    float GetAtt(int idx = 0) const override;
    SetDamageInfo GetAttInfo(DamageType damageType = DamageType::None, int idx = 0) override;
    // A weapon has struck: the hero turns to the first monster, and may earn extra attacks.
    void AttackMonster(const Monsters& monsters) override;
    GetDamageInfo GetDamage(SetDamageInfo info) override;
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override;

    // Attacks `percent` faster for a while, beginning with the attack that it is waiting for.
    void Hasten(CrowdControl type, float duration, float percent);
    void ShowSkillBar(float duration);

    // Whether the buff choice should mark an offer that would be picked for the `cnt`-th time.
    virtual bool IsBuffSpecial(BuffType t, int cnt) const { return false; }
    // Whether the buff choice deals a fourth card of random buffs.
    virtual bool IsDoubleRandBuff() const { return false; }
    // Sets off the type's ability, for developers.
    virtual void Cheat() {}
    // Brings every drop on the field within reach.
    void GameEnd();

protected:
    // How long after the start of a life a type deals its own tower cards.
    static constexpr float kFirstCardDelay = 0.2f;

    // Attacks with the weapon of that index, if a monster is in its range.
    virtual void Attack(int idx);
    virtual void WeaponAttack(const Monsters& listMon, int idx);
    // Keeps the weapon's clip in step with the time between attacks.
    virtual void HeroWeaponAspdChanged();
    virtual void PlayAnimation(std::string_view name);
    virtual void Look(Dir dir) { figure_.Look(dir); }

    virtual void PadBeginDrag();
    virtual void PadDrag(Vec2 direction);
    virtual void PadEndDrag();
    virtual void TowerBuilt(Tower& tower, bool built) { CheckIsHeroLocked(); }
    // Frees a hero that towers have walled in.
    virtual void CheckIsHeroLocked();
    // Deals the cards that worn items and stats give at a new wave.
    virtual void WaveChanged(int wave);

    bool CanAct() const { return !_playerDead && !IsCC(CrowdControl::Stun); }
    // The type's own number in the hero chart's column Value_<column>.
    float Value(int column) const;
    // What the battle's stats make of a weapon's attack and of its interval. `extraPercent` adds to the
    // buff cards' share.
    static float AttackWith(const HeroWeapon& weapon, float extraPercent = 0);
    // The four factors of a weapon's attack: owned bonuses, picked bonuses, the multiplier and the curses'
    // cut. Each product applies them in its own rule's order, since a float product depends on it.
    struct AttackFactors {
        float owned = 1;
        float picked = 1;
        float multiply = 1;
        float down = 1;
    };
    static AttackFactors AttackFactorsWith(float extraPercent);
    static float IntervalWith(const HeroWeapon& weapon);

    HeroFigure figure_;
    Handle<HpBarHero> _hpBar;
    Handle<Collider> _collider2D;
    bool _isMoving = false;

private:
    void CreatePet(std::vector<PetData::Pet> listPets, float interval);
    void RollExtraAttacks();
    void UpdateRecovery();
    void CrowdControlChanged();

    // The specials of worn items: those that start with the battle, and those that a death sets off.
    void GetItemStat(StatType t);
    void Item_Meteor();
    void Ef_Wisp();
    void Ef_Wisp_Ice();
    void Outlet();
    void Ef_Flag();
    void ShowWisp(Ef_Type type, float duration, float share);
    void Item_GhostCrown();
    void Item_LordHelmet();
    void Item_SoulLamp();

    Handle<Body> rg;
    Handle<Animator> _animator;
    Handle<CircleCollider> _mapobjCollider2D;  // Picks up drops.
    Handle<Node> trDirection;                  // The arrow on the ground.
    Handle<PetPositions> _petPositions;
    std::vector<Handle<Pet>> l_pets;
    Signal<> _heroRevived;
    Timer _footStep;
    Vec2 vDir;  // Zero while it stands.
    bool _playerDead = false;
    float _recoveryTime = 0;  // Until it next regenerates.
    float _healRatio = 0;     // The percent of its full HP that it regains then.
    float _doNotMove = 0;     // Until the curse on standing still next hurts.
    int doubleAtk = 0;        // Extra attacks that it is still owed.
};

}  // namespace game
