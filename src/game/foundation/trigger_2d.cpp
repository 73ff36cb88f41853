/*
 * Relays a collider's contacts and collisions to callbacks set by a unit, and animation clip
 * events to named actions. Each physics override gives Relay its event and the member of Actions
 * to call; Relay drops the event when that action is empty or the owner is gone. The setters for
 * radius and size convert world units by the node's scale. The animation components work apart
 * from the trigger and look their target up by name.
 */
#include "game/foundation/trigger_2d.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"

namespace game {

REGISTER_COMPONENT(Trigger2D);

struct Trigger2D::Actions {
    Lifetime owner;
    ContactAction onEnter;
    ContactAction onExit;
    CollisionAction onCollisionEnter;
    CollisionAction onCollisionExit;
};

void Trigger2D::SetCallBack(const Tracked* owner, ContactAction onEnter, ContactAction onExit,
                            CollisionAction onCollisionEnter, CollisionAction onCollisionExit) {
    // Builds a new set and leaves the old one untouched, since one of its actions may be running.
    // The owner must not be null; only its lifetime is kept.
    actions_ =
        std::make_shared<const Actions>(Actions{owner->lifetime(), std::move(onEnter), std::move(onExit),
                                                std::move(onCollisionEnter), std::move(onCollisionExit)});
}

template <class Member, class Contact>
void Trigger2D::Relay(Member action, const Contact& contact) {
    // This copy keeps the running function alive if it calls SetCallBack, which would otherwise
    // destroy it in mid-call.
    const std::shared_ptr<const Actions> actions = actions_;
    // Calling an empty std::function throws, so an action that was left out has to be skipped
    // here.
    if (actions && actions->owner.IsAlive() && (*actions).*action) {
        ((*actions).*action)(contact);
    }
}

void Trigger2D::OnContactEnter(Collider* other) {
    Relay(&Actions::onEnter, other);
}

void Trigger2D::OnContactExit(Collider* other) {
    Relay(&Actions::onExit, other);
}

void Trigger2D::OnCollisionEnter(const Collision& collision) {
    Relay(&Actions::onCollisionEnter, collision);
}

void Trigger2D::OnCollisionExit(const Collision& collision) {
    Relay(&Actions::onCollisionExit, collision);
}

void Trigger2D::EnableTrigger(bool enabled) {
    GetCollider()->SetEnabled(enabled);
}

void Trigger2D::OnAndOff() {
    GetCollider()->Rearm();
    // The collider ends up enabled even if it was off before the call.
    EnableTrigger(true);
}

Collider* Trigger2D::GetCollider() const {
    return node()->Get<Collider>();
}

std::vector<Collider*> Trigger2D::GetContacts() const {
    return GetCollider()->Contacts();
}

// A unit that faces left is mirrored, which must not turn its areas inside out: hence the absolute scales.
void Trigger2D::SetRadius(float radius) {
    // Only the x scale counts, and it must not be 0. A radius of 3 at scale -1.5 is stored as 2,
    // and GetRadius gives back 2 * 1.5 = 3.
    node()->Get<CircleCollider>()->SetRadius(radius / std::abs(node()->WorldScale().x));
}

float Trigger2D::GetRadius() const {
    return node()->Get<CircleCollider>()->radius() * std::abs(node()->WorldScale().x);
}

void Trigger2D::SetSize(float width, float height) {
    const Vec2 scale = node()->WorldScale();
    // At scale (-2, 1) a size of 6 by 2 is stored as 3 by 2, and that is what GetSize returns.
    node()->Get<BoxCollider>()->SetSize({width / std::abs(scale.x), height / std::abs(scale.y)});
}

Vec2 Trigger2D::GetSize() const {
    return node()->Get<BoxCollider>()->size();
}

// Passes the clip event "AnimCallBack" on, with its text, to the action that the attribute `callBack` names.
// A clip that several templates share can so call a different operation in each.
class AnimationCallBack : public Component {
protected:
    void Load(const Element& element) override { Forward("AnimCallBack", element.String("callBack")); }

    void Forward(std::string_view event, const std::string& target) {
        Expose(event, Action([this, target](const std::string& text) {
                   // The target is looked up when the event fires, not on loading, so a wrong name
                   // in a template fails only once the clip reaches its event.
                   const Action* action = node()->FindAction(target);
                   if (!action) {
                       Fail("Nothing at or above {} offers '{}'", node()->Path(), target);
                   }
                   (*action)(text);
               }));
    }
};
REGISTER_COMPONENT(AnimationCallBack);

// Also passes "AnimCallBack2" on to `callBack2`.
class AnimationCallBack2 : public AnimationCallBack {
    void Load(const Element& element) override {
        // Without the base call the first event, "AnimCallBack", would not be forwarded.
        AnimationCallBack::Load(element);
        Forward("AnimCallBack2", element.String("callBack2"));
    }
};
REGISTER_COMPONENT(AnimationCallBack2);

}  // namespace game
