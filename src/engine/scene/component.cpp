#include "engine/scene/component.h"

#include "engine/scene/schedule.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    enabled_ = enabled;
    UpdateRunning();
}

void Component::Destroy() {
    Schedule::Doom(this);
}

const Action* Component::FindAction(std::string_view name) const {
    // From the back, so that a subclass can replace what its base exposed.
    for (auto entry = actions_.rbegin(); entry != actions_.rend(); ++entry) {
        if (entry->first == name) {
            return &entry->second;
        }
    }
    return nullptr;
}

void Component::Expose(std::string_view name, std::function<void()> action) {
    Expose(name, Action([action = std::move(action)](const std::string&) { action(); }));
}

void Component::Expose(std::string_view name, Action action) {
    actions_.emplace_back(name, std::move(action));
}

void Component::Create() {
    if (!std::exchange(created_, true)) {
        Schedule::Enlist(this);
        // Takes its place in the queue now, so that it begins before whatever its OnCreate makes.
        Schedule::QueueBegin(this);
        RunGuarded(*this, [this] { OnCreate(); });
    }
}

void Component::UpdateRunning() {
    const bool running = created_ && !removed_ && enabled_ && node_->IsActive();
    if (running == running_) {
        return;
    }
    running_ = running;
    if (running && !begun_) {
        Schedule::QueueBegin(this);
    }
    RunGuarded(*this, [&] { running ? OnShown() : OnHidden(); });
}

void Component::Remove() {
    if (std::exchange(removed_, true)) {
        return;
    }
    UpdateRunning();
    if (created_) {
        RunGuarded(*this, [this] { OnRemove(); });
    }
}

}  // namespace engine
