#pragma once

#include <string>
#include <vector>

#include "game/battle/projectiles/project_tile.h"
#include "game/battle/units/battle_unit.h"
#include "game/catalogue/item_types.h"
#include "game/player/item_data.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ProjectTile_Collider2D;

// An item as it is worn in battle. One template serves a whole family: it shows the item's own picture.
class HeroItem_InGame : public Component {
public:
    // From the template that the item chart names, put on by `unit`.
    static HeroItem_InGame* Create(const ItemData::Item& item, BattleUnit* unit, Node* parent);

    void Load(const Element& element) override;

    virtual void SetWeapon(const ItemData::Item& item, BattleUnit* unit);
    virtual void SetAnimAttackSpeed(float speed);

    ItemType itemType() const { return _itemType; }
    ItemSort itemSort() const { return _itemSort; }

    int _grade = 0;  // Of a weapon in one of Hero_20's extra hands.

protected:
    Handle<Animator> animator;  // Null for an item that does not move.

private:
    Handle<SpriteRenderer> picture_;
    ItemType _itemType = ItemType::None;
    ItemSort _itemSort = ItemSort::MainWeapon;
};

// Base of the weapon families. The wearer calls Attack when its cooldown ends; the clip "Attack" then calls
// AnimationCallBack at the moment of the hit, where each family launches its shots and reports to the wearer.
// Damage and reach are the wearer's, so any unit can wear a weapon.
class HeroWeapon : public HeroItem_InGame {
public:
    using Monsters = std::vector<Monster*>;

    void Load(const Element& element) override;
    void SetWeapon(const ItemData::Item& item, BattleUnit* unit) override;
    // Takes the wearer's seconds between attacks: the clip speeds up as those fall below the weapon's own.
    void SetAnimAttackSpeed(float speed) override;
    // `listMon` are the monsters in range.
    virtual void Attack(const Monsters& listMon);

    // Which of its wearer's attacks it is.
    void SetIdx(int idx) { _idx = idx; }
    void SetDir(Vec2 dir) { node()->SetRotation(dir.Angle()); }
    Vec2 GetPos() const { return node()->position(); }

    // The item's own numbers, fixed when it is put on.
    float GetAtt() const { return _atk; }
    float GetRange() const { return _range; }
    float GetAspd() const { return _aspd; }

protected:
    using MonsterCallback = ProjectTile::MonsterCallback;

    static constexpr float kShotSpeed = 15;
    // Of splashes and bursts.
    static constexpr float kSplashRadius = 1.5f;

    virtual void AnimationCallBack(const std::string& anim) {}
    // Shots beyond the first.
    virtual int GetProjectTileCnt() const;
    // Each hit rolls its own.
    virtual SetDamageInfo GetAttInfo(DamageType damageType = DamageType::None) const;
    virtual float GetHeroRange() const { return _hero->GetRange(_idx); }

    Monsters FindInRange() const;
    // Up to `count` of them, those nearest to the wearer first.
    Monsters Nearest(const Monsters& monsters, int count) const;
    Vec2 FirePos() const { return trFire->position(); }
    // The projectile that a cell of the item's row names with that ending; None when there is no such type.
    ProjectTileType ProjectTileIn(std::string_view column, std::string_view ending = "") const;

    // A projectile at a point, as large as the wearer's stats make it.
    template <class T>
    T* Launch(ProjectTileType type, Vec2 position, float sizeFactor = 1) const {
        T* shot = ProjectTileManager::CreateProjectTile<T>(type);
        Prepare(*shot, position, sizeFactor);
        return shot;
    }
    // The item's own projectile, turned along `dir`; its template moves it.
    void Swing(Vec2 from, Vec2 dir, MonsterCallback onTouch) const;
    // A shot that flies through everything until it has left the view.
    void ShootThrough(ProjectTileType type, Vec2 from, Vec2 dir, MonsterCallback onTouch) const;

    void Hit(Monster* monster) const;
    // What a projectile does to each monster that it touches: a hit, and a push away from the weapon.
    MonsterCallback Hitter() const;
    MonsterCallback Pusher(float seconds) const;

    Handle<BattleUnit> _hero;  // The wearer.
    ProjectTileType _projectTileType = ProjectTileType::None;

private:
    void Prepare(ProjectTile& shot, Vec2 position, float sizeFactor) const;

    Handle<Node> trFire;
    float _atk = 0;
    float _range = 0;
    float _aspd = 0;  // Seconds between attacks.
    int _idx = 0;
};

}  // namespace game
