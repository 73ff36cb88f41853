#pragma once

#include <memory>
#include <string_view>

#include "game/battle/control/drag_manager.h"
#include "game/battle/units/battle_unit.h"

namespace engine {
class Animator;
class Figure;
class NavObstacle;
}  // namespace engine

namespace game {

class TowerPreview;
struct StructShopCard;

// Why a tower that was let go over the field went back into the hand, where the player is told
// (TowerRefused).
enum class TowerRefusal : int { Full, MergeAfterTraining };

// What the player puts on the grid. This base has what all types share: the level, the cooldown that calls
// Attack, the numbers, the reactions to crowd control, and the way from a card to the field.
//
// A template's root carries the body collider, tagged "Tower". What lies under its node "built" works only
// once the tower stands, and what lies under "auras" only while it is not locked as well.
class Tower : public BattleUnit, public IDrag {
public:
    using Card = std::shared_ptr<StructShopCard>;

    // The shortest time between two attacks. GetAspd ignores it for an index of kUnfloored or more.
    static constexpr float kMinInterval = 0.033f;
    static constexpr int kUnfloored = 1000;
    // Where towers wait while they are not on the field.
    static constexpr Vec2 kParking{1000, 0};

    void Load(const Element& element) override;
    void Tick() override;

    void SetUnit(const UnitParams& parameters) override;
    void SetState(UnitState state) override;
    void SetStat() override;
    void MyDestroyed() override;
    // Leaves only the idling picture, under the tower's parent, and returns that. For menus.
    Node* SetLobby(int level = 0);

    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override;
    virtual bool IsLock() const { return IsCC(CrowdControl::Lock); }

    float GetAtt(int idx = 0) const override;
    float GetAspd(int idx = 0) const override;
    float GetCri() const override;
    float GetRange(int idx = 0) const override;
    void ResetCoolTime(int idx = 0) override;
    // An attack out of turn; answers whether it was made.
    virtual bool ForceAttack() { return true; }

    virtual void LvUp(int n);
    // A tower that would sink below its first level is destroyed.
    void LvDown(int n);
    int GetMaxLv() const;
    // Also true in the first two tutorial battles, where nothing merges.
    bool IsMaxLv() const;
    // The mark that invites a card of `type` to merge into this tower.
    void ShowUpgrade(bool show, UnitType type);
    void ShowSuccessFail(bool success);

    // Hangs the tower above the finger, or with auto-play places it at once. A map's tower has no card.
    void ShowTower(Card card);
    virtual void Build();
    // Builds, merges or refuses where the tower hangs. Only the first two use the card up.
    void OnTryBuiltTower();
    bool IsMergeHeldBackByTraining() const;
    bool CancelBuild() const { return _isDragging; }
    TowerPreview* GetTowerPreview() const;
    Animator* GetAnimator() const;

    void OnPointerDown() override { ShowRange(true); }
    void OnPointerUp() override { ShowRange(false); }
    void OnPointerExit() override { ShowRange(false); }
    void OnEndDrag() override { ShowRange(false); }
    void OnClick() override;
    Vec2 GetDragPos() const override { return GetPos(); }

    int lv = 0;  // Shown to the player as one more.
    Card data;   // The card that it came from, if any.
    bool _isDragging = false;

    // Also shows the node "oRange", which draws an aura, where there is one. Its card shows it while open.
    virtual void ShowRange(bool show);

protected:
    // The step of a built tower: crowd control, the cooldown, and Attack when that has run out.
    virtual void Update_Battle();
    virtual void TimeFlow() { GetBattleData().TimeFlow(); }
    // Is called every frame until it restarts the cooldown.
    virtual void Attack() {}

    virtual void SetPreview(bool on);
    // Plays the state of that name for the present level: "3_Attack".
    virtual void PlayAnimation(std::string_view anim);
    // Fits the areas to the present range, and has every aura give its bonuses anew.
    virtual void OnAndOffCollider();
    // Switches the auras, as a lock comes and goes.
    virtual void EnableCollider(bool on);

    // Mirrors a part so that it faces a point.
    void Look(Vec2 point, Node* part) const;
    // Keeps the attack clip in step with the time between attacks.
    void UpdateAnimationSpeed();

private:
    void LvChanged();

    void UpdateDrag();
    void FollowFinger();
    void CheckRoute();
    void Drop();
    void Merge(Tower& target, int levels);
    void RandomBuiltOrUpgrade();
    bool TryBuildOnRandomTile();

    Handle<NavObstacle> _navObstacle;  // A tower that monsters walk through has none.
    Handle<Collider> _collider2D;
    Handle<TowerPreview> _towerPreview;
    Handle<Animator> _animator;
    Handle<Animator> flourish_;  // Plays "Build" and "LvUp" on top of the other clips.
    Handle<Figure> figure_;
    Handle<Node> _uiTowerUpgrade;
    Handle<Node> _trRange;
    Handle<Node> oRange;
    Handle<Node> _image;
    Handle<Node> built_;
    Handle<Node> auras_;
    Layer layer_tower;
    Vec2 vPrevious;  // Where the footprint was last tested.
};

}  // namespace game
