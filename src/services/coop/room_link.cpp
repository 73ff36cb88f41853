#include "services/coop/room_link.h"

#include <utility>

#include "engine/scene/world.h"

namespace services {

RoomLink::RoomLink(backend::live::Rooms& rooms, std::string account) : rooms_(rooms) {
    rooms_.Join(mailbox_, std::move(account));
    engine::World::FrameBegan().Add(this, [this] { Pump(); });
}

RoomLink::~RoomLink() {
    rooms_.Leave(*mailbox_);
}

void RoomLink::Send(const nlohmann::json& frame) {
    if (!closed_) {
        rooms_.Receive(*mailbox_, frame.dump());
    }
}

// What came before the rooms closed the link, and then its end, as a server's link would tell them.
void RoomLink::Pump() {
    const engine::Lifetime alive = lifetime();
    while (alive.IsAlive() && !mailbox_->frames.empty()) {
        const std::string text = std::move(mailbox_->frames.front());
        mailbox_->frames.pop_front();
        if (onFrame) {
            onFrame(nlohmann::json::parse(text));
        }
    }
    if (alive.IsAlive() && mailbox_->closed && !std::exchange(closed_, true)) {
        rooms_.Leave(*mailbox_);
        if (onClosed) {
            onClosed("the rooms closed the link");
        }
    }
}

}  // namespace services
