#pragma once

#include <functional>

#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/shots.h"
#include "game/battle/stats/buff_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/towers/tower_areas.h"
#include "game/towers/tower_manager.h"

namespace game {

// What the tower types are made of: reading buffs, finding targets, hitting, splashing, and sending shots.
// A type adds only what makes it different.
//
// It uses these nodes where a template has them: "head", which faces the target; "muzzle", where shots start;
// "reach", a trigger that watches for monsters; and "link", which finds towers of the same type.
class ArmedTower : public Tower {
public:
    void Load(const Element& element) override;
    void MyDestroyed() override;

protected:
    // `target` is null when the monster that was aimed at has died on the way.
    using Impact = std::function<void(Vec2 point, Monster* target)>;

    static constexpr float kSplashRadius = 1.5f;
    static constexpr float kFlightTime = 0.5f;
    // A repeated attack waits for the last hundredth of its cooldown.
    static constexpr float kRepeatCut = 99;

    const TowerManager::Data& Numbers() const { return TowerManager::GetData(unitType); }
    float Level() const { return static_cast<float>(lv); }

    static bool Picked(BuffType buff) { return BuffManager::IsBuff(buff); }
    // A value of a buff for all its picks together, and for one pick. Both are 0 when it was not picked.
    static float Value(BuffType buff, int idx = 0) { return BuffManager::GetBuffValue(buff, idx); }
    static float ValueOnce(BuffType buff, int idx) { return BuffManager::GetBuffValue(buff, idx, 0, true); }
    static bool Chance(BuffType buff, int idx = 0) { return MainUiHelper::Is_Lotto(Value(buff, idx)); }
    // One shot, and those that the buff adds.
    static int Shots(BuffType buff) { return 1 + RoundToInt(Value(buff)); }
    static int WholeShots(BuffType buff) { return 1 + static_cast<int>(Value(buff)); }
    // Adds a buff's chance and damage of critical hits to the stored ones.
    void AddCritical(BuffType buff);
    // Hastens the tower by `percent` for a while, under a countdown bar. False while an earlier haste lasts.
    bool Hasten(float seconds, float percent);
    // The same on the chance, seconds and percent of a buff; with `atOnce` the running cooldown shrinks too.
    void TryHasten(BuffType buff, bool atOnce);

    // Fits a round "reach" to the range.
    void OnAndOffCollider() override;
    // The monsters inside "reach", in the order of their coming.
    Monsters Watched() const;
    Monsters InRange() const { return MonsterManager::GetRangeMonster(GetPos(), GetRange(0)); }
    // Up to `count` of those in range, nearest first.
    Monsters Nearest(int count = 1) const;
    // Plays the attack clip and faces the first of the targets, if there are any. Returns the targets.
    Monsters Engage(Monsters targets);
    // How most attacks begin: the cooldown restarts, whether or not there is anything to engage.
    Monsters BeginAttack(int count = 1);
    // The sound named like the type.
    void PlaySound() const { Sound_Manager::Play_Sound(EnumName(unitType)); }

    // Each hit has a critical roll of its own.
    GetDamageInfo Hit(Monster* monster, float factor = 1);
    // Hits all around a point; nothing at a factor of 0.
    void Splash(Vec2 point, float radius, float factor = 1, const Monster* except = nullptr);
    // One roll for the target and, at `ratio`, for those around it.
    void HitAndShare(Monster* target, float ratio);
    static Monsters Around(Vec2 point, float radius, const Monster* except = nullptr);
    // For a hit without a shot: stretches the node "streak" to the target, puts "mark" on it, and plays their
    // clip.
    void ShowStrike(const Monster& target) const;
    // Every monster that enters the area is hit.
    void HitOnContact(Trigger2D* area);
    // On the percent, seconds and chance of a buff.
    static void TrySlow(Monster* monster, BuffType buff, CrowdControl slow);
    // Pushes a monster away from the tower.
    void KnockBack(Monster* monster, float seconds) const;

    // Shots that reach their target in a fixed time. The first vanishes on arrival; the second explodes, and
    // has its impact at the height of the explosion. Either may land after the tower is gone.
    template <class Shot = ProjectTile_Target>
    static Shot* NewShot(ProjectTileType type) {
        return ProjectTileManager::CreateProjectTile<Shot>(type);
    }
    static void Throw(ProjectTile_Target* shot, Vec2 from, Monster* target, Impact impact,
                      float seconds = kFlightTime);
    static void Lob(ProjectTile_Target_Boom* shell, Vec2 from, Monster* target, Impact impact);
    // The same two from the muzzle.
    void Throw(ProjectTileType type, Monster* target, Impact impact) const;
    void Lob(ProjectTileType type, Monster* target, Impact impact) const;
    // The impact of a plain shot.
    Impact HitTarget();
    Vec2 Muzzle() const { return trFire->position(); }

    // The event of the attack clip. It runs `_animCallBack` once; that step may store the next.
    virtual void AnimationCallBack();

    std::function<void()> _animCallBack;
    Handle<Node> trLook;
    Handle<Node> trFire;
    Handle<Trigger2D> _findMon;
    Handle<TowerLink> _link;

private:
    bool fitsReach_ = false;
};

}  // namespace game
