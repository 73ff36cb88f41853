#pragma once

#include <deque>
#include <memory>
#include <string>

#include "backend/live/rooms.h"
#include "engine/core/handle.h"
#include "services/coop/coop_link.h"

namespace services {

// A link into co-op rooms kept in this very process: the gallery's pictures and the game's tests meet a
// partner that way, without a server. Frames come in at the start of the next frame, as from a server.
class RoomLink : public CoopLink, private engine::Tracked {
public:
    RoomLink(backend::live::Rooms& rooms, std::string account);
    ~RoomLink() override;

    void Send(const nlohmann::json& frame) override;
    bool IsClosed() const override { return closed_; }
    double RoundTripMs() const override { return 0; }

private:
    struct Mailbox : backend::live::Peer {
        void Deliver(std::string text) override { frames.push_back(std::move(text)); }
        void Close() override { closed = true; }
        std::deque<std::string> frames;
        bool closed = false;
    };

    void Pump();

    backend::live::Rooms& rooms_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    bool closed_ = false;
};

}  // namespace services
