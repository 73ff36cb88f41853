#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "services/backend/replies.h"
#include "services/backend/transport.h"

namespace services {

// Makes calls dependable over a transport that is not: keeps the session, renews its token, repeats what
// got no answer under the same request id, and notices when another device has taken the account over.
class BackendChannel : private engine::Tracked {
public:
    enum class Kind { Read, Write, SignIn };
    // The values are an object, also on failure.
    using Done = std::function<void(const Status&, const nlohmann::json& values)>;

    explicit BackendChannel(Transport& transport);

    // The call belongs to the session of this moment, even if it is repeated after another sign-in.
    void Call(Kind kind, std::string name, const nlohmann::json& arguments, Done done);
    void RefreshToken(Done done);
    // Asks the service to end the current session, and at once stops using it.
    void EndSession(Done done);

    // The session's current access token; empty before sign-in. The co-op link proves who it is with it.
    std::string AccessToken() const;

    // True once for each time that another device ended this session.
    bool TakeDuplicateConnection() { return std::exchange(duplicate_, false); }

private:
    struct Session;
    struct Pending;

    void Send(const std::shared_ptr<Pending>& call);
    void Receive(const std::shared_ptr<Pending>& call, const std::optional<backend::Response>& response);
    void Finish(const Pending& call, const Status& status, const nlohmann::json& values);
    void Refresh(const std::shared_ptr<Session>& session, Done done);
    void CheckSession();

    Transport& transport_;
    std::shared_ptr<Session> session_;
    // When the player tries this write again, it is the same request to the service.
    std::optional<backend::Request> lastUnansweredWrite_;
    int signInsUnderWay_ = 0;
    bool checking_ = false;
    bool duplicate_ = false;
};

}  // namespace services
