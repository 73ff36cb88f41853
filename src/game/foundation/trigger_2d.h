#pragma once

#include <functional>
#include <vector>

#include "engine/physics/collider.h"
#include "game/foundation/prelude.h"

namespace game {

// Passes the contacts of the collider on its node to the unit that owns it, so that one unit can have
// several areas and handle each in its own way.
class Trigger2D : public Component {
public:
    using ContactAction = std::function<void(Collider*)>;
    using CollisionAction = std::function<void(const Collision&)>;

    // Replaces all four actions; any may be empty. They end with `owner`.
    void SetCallBack(const Tracked* owner, ContactAction onEnter, ContactAction onExit = {},
                     CollisionAction onCollisionEnter = {}, CollisionAction onCollisionExit = {});

    void EnableTrigger(bool enabled);
    // Makes everything that is inside enter again.
    void OnAndOff();
    Collider* GetCollider() const;
    std::vector<Collider*> GetContacts() const;

    // In world units, for a circle.
    void SetRadius(float radius);
    float GetRadius() const;
    // For a box: set in world units, but read in the collider's own.
    void SetSize(float width, float height);
    Vec2 GetSize() const;

    void OnContactEnter(Collider* other) override;
    void OnContactExit(Collider* other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

private:
    struct Actions;

    template <class Member, class Contact>
    void Relay(Member action, const Contact& contact);

    // Shared, so that an action may replace itself while it runs.
    std::shared_ptr<const Actions> actions_;
};

}  // namespace game
