#pragma once

#include "game/battle/projectiles/hit_areas.h"
#include "game/battle/projectiles/shots.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

// Flies straight on, and either pierces or bursts on the first monster. Its clip "Attack" calls
// "AnimationCallBack_Boom", and then "Hide".
class Hero_10_Ability_Projectile : public ProjectTile_Fly {
public:
    void Load(const Element& element) override;
    void OnContactEnter(Collider* other) override;

    void SetTarget(Vec2 dir, float speed, bool piercing);
    void SetTrigger(MonsterCallback action) { onMonster_ = std::move(action); }

private:
    void AnimationCallBack_Boom();

    MonsterCallback onMonster_;
    UnitRef<Monster> struck_;
    bool pierce = false;
};

// A homing playing card.
class Hero14Card_Projectile : public ProjectTile_Bullet {
public:
    enum class Card { Gold, Red, Blue, Max };

    static Card GetRand();
    void SetCard(Card card);
};

// Crashes down, then slows the monsters and helps the towers around it until its time is up and the next one
// falls. The hero hurries it by standing close. Its clip calls "AnimationBoom" at the crash.
class Hero_16_Anchor : public ProjectTile {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    void Tick() override;
    void Show(ProjectTileType newType) override;

    void SetAnchor(float seconds);

private:
    void AnimationBoom();
    void EnableAreas(bool enabled);
    void OnHero(const Collider* other, bool inside);
    void Expire();

    Handle<SpriteRenderer> gauge;
    Handle<Trigger2D> find_hero;
    Handle<Trigger2D> find_tower;
    Handle<Trigger2D> find_mon;
    int _isHeroNear = 0;
    float duration = 0;
    float second = 0;  // Time left.
};

// The hero's fog. With the right ability, it tells the hero's turrets that it covers them.
class Hero_19_Skill2 : public ProjectTile_Collider2D_Timer {
public:
    void OnCreate() override;
};

// A straight shot that strengthens the towers it passes.
class Ef_Weapon_011_12 : public ProjectTile_Fly {
public:
    void OnCreate() override;
};

// A blade that spirals out from a centre, and back again.
class Ef_Weapon_011_13_Pierce : public ProjectTile_Collider2D_Timer {
public:
    void Tick() override;

    void Set(Vec2 dir, Vec2 center);
    // When it turns back; at 0 it never does.
    void SetChangeTime(float seconds) { changeTime = seconds; }
    void SetSpeed(float unitsPerSecond) { speed = unitsPerSecond; }

private:
    float speed = 0;
    bool isReturning = false;
    Vec2 vDir;
    Vec2 vCenter;
    float changeTime = 0;
};

// A hit area that keeps throwing bombs at the monsters nearest to it.
class Ef_Weapon_061_6 : public ProjectTile_Collider2D {
public:
    void OnCreate() override;
    void Tick() override;
    void Show(ProjectTileType newType) override;

private:
    void ThrowBomb(Monster* monster) const;

    float second = 0;  // Until the next throw.
    int enemyCnt = 0;
    float splashRatio = 0;
};

// A log that rolls up the field. One that has a Trigger2D named "stop" ends at whatever that touches.
class Ef_Weapon_071 : public ProjectTile_Collider2D {
public:
    void OnCreate() override;
    void Hide() override;

    void SetLog(Vec2 start, float range, float duration);

private:
    Tween roll_;
};

// A log that shoots chain lightning as it rolls.
class Ef_Weapon_071_7 : public Ef_Weapon_071 {
public:
    void Tick() override;
    void Show(ProjectTileType newType) override;

private:
    float second = 0;  // Until the next bolt.
};

}  // namespace game
