/*
 * Carries each request from Call through Send and Receive to Finish, which hands the outcome to
 * the caller. On the way, Receive may send it again after a pause, or renew the access token once
 * and then resend. Requests hold the session object they began with: a renewed token reaches all
 * that share it, while a new sign-in gets a new object and leaves older requests on theirs. Finish
 * updates the channel's state before the caller hears anything.
 */
#include "services/backend/backend_channel.h"

#include <array>
#include <nlohmann/json.hpp>

#include "backend/secrets.h"
#include "engine/scene/timers.h"

namespace services {
namespace {

using Json = nlohmann::json;
namespace errors = backend::errors;

// Seconds before each repetition of a request.
constexpr std::array kRetryPauses{0.5f, 1.5f};
constexpr float kSessionCheckSeconds = 10;
constexpr std::size_t kRequestIdBytes = 16;

// A missing key or a value that is not text gives an empty string. It also copes with JSON that is
// no object, which Decode relies on.
std::string TextOf(const Json& values, const char* key) {
    const auto found = values.find(key);
    return found != values.end() && found->is_string() ? found->get<std::string>() : "";
}

// Whatever else may answer in the service's place, such as a proxy's error page, counts as no answer.
std::pair<Status, Json> Decode(const std::optional<backend::Response>& response) {
    if (response) {
        Json values = Json::parse(response->body, nullptr, /*allow_exceptions=*/false);
        const Status status{TextOf(values, "ErrorCode")};
        // The two verdicts must agree: an ok status needs kStatusOk, and any other needs a
        // different HTTP status. A reply that contradicts itself falls through to kNoAnswer.
        if (values.is_object() && status.ok() == (response->status == backend::kStatusOk)) {
            return {status, std::move(values)};
        }
    }
    return {Status{std::string(kNoAnswer.code)}, Json::object()};
}

bool IsUnsettled(const Status& status) {
    return status.Is(kNoAnswer) || status.Is(errors::kUnavailable);
}

}  // namespace

// Both are empty before sign-in, and once the session has been replaced.
struct BackendChannel::Session {
    std::string accessToken;
    std::string refreshToken;
};

struct BackendChannel::Pending {
    Kind kind;
    backend::Request request;
    std::shared_ptr<Session> session;
    Done done;
    // Spent by the first renewal, so a token refused again afterwards ends the call.
    bool mayRefresh = true;
    // Also the index of the next pause; a token renewal does not reset it.
    std::size_t retries = 0;
};

std::string BackendChannel::AccessToken() const {
    return session_ ? session_->accessToken : "";
}

BackendChannel::BackendChannel(Transport& transport)
    : transport_(transport), session_(std::make_shared<Session>()) {
    engine::Timer::Every(
        this, kSessionCheckSeconds, [this] { CheckSession(); }, engine::Clock::Real);
}

void BackendChannel::Call(Kind kind, std::string name, const Json& arguments, Done done) {
    // Invalid UTF-8 in a text is replaced, where the default handling would throw.
    backend::Request request{.call = std::move(name),
                             .id = backend::RandomHex(kRequestIdBytes),
                             .body = arguments.dump(-1, ' ', false, Json::error_handler_t::replace)};
    if (kind != Kind::Read) {
        // Any write or sign-in empties the memory, so only the very next one can take over the id.
        // Reads leave it alone.
        const auto last = std::exchange(lastUnansweredWrite_, std::nullopt);
        if (last && last->call == request.call && last->body == request.body) {
            request.id = last->id;
        }
    }
    if (kind == Kind::SignIn) {
        ++signInsUnderWay_;
    }
    Send(std::make_shared<Pending>(Pending{kind, std::move(request), session_, std::move(done)}));
}

void BackendChannel::RefreshToken(Done done) {
    Refresh(session_, std::move(done));
}

void BackendChannel::EndSession(Done done) {
    // Must come before the swap, so that the request still carries the old session's token.
    Call(Kind::Write, "session.end", Json::object(), std::move(done));
    session_ = std::make_shared<Session>();
}

void BackendChannel::Send(const std::shared_ptr<Pending>& call) {
    // Read anew at each sending, so a repetition after a renewal goes out with the new token.
    call->request.token = call->session->accessToken;
    transport_.Send(call->request,
                    engine::Owned(this, [this, call](const auto& response) { Receive(call, response); }));
}

void BackendChannel::Receive(const std::shared_ptr<Pending>& call,
                             const std::optional<backend::Response>& response) {
    const auto [status, values] = Decode(response);
    // A request is sent at most three times for want of an answer: at once, 0.5 seconds after the
    // first failure and 1.5 after the second. The third failure goes on to Finish.
    if (IsUnsettled(status) && call->retries < kRetryPauses.size()) {
        engine::Timer::After(
            this, kRetryPauses[call->retries++], [this, call] { Send(call); }, engine::Clock::Real);
        return;
    }
    const bool tokenIsOld = status.Is(errors::kTokenExpired) || status.Is(errors::kNoSession);
    // The order of the tests matters: the one renewal is spent only when the token is old.
    if (tokenIsOld && std::exchange(call->mayRefresh, false) && !call->session->refreshToken.empty()) {
        Refresh(call->session, [this, call](const Status& refreshed, const Json& refusal) {
            if (refreshed.ok()) {
                Send(call);
            } else {
                Finish(*call, refreshed, refusal);
            }
        });
        return;
    }
    Finish(*call, status, values);
}

void BackendChannel::Finish(const Pending& call, const Status& status, const Json& values) {
    if (call.kind == Kind::SignIn) {
        --signInsUnderWay_;
        if (status.ok()) {
            // A new object, not new tokens in the old one, which would move older calls into this
            // session.
            session_ = std::make_shared<Session>(
                Session{TextOf(values, "access_token"), TextOf(values, "refresh_token")});
        }
    }
    if (call.kind == Kind::Write && IsUnsettled(status)) {
        lastUnansweredWrite_ = call.request;
    }
    // This device's own new sign-in replaces its session too, and is no duplicate.
    if (status.Is(errors::kSessionReplaced) && call.session == session_ && signInsUnderWay_ == 0) {
        // The ended session is no longer current from here on, so later answers to its calls do
        // not raise the flag again.
        session_ = std::make_shared<Session>();
        duplicate_ = true;
    }
    // Last, so that a callback which makes another call finds the state up to date.
    call.done(status, values);
}

void BackendChannel::Refresh(const std::shared_ptr<Session>& session, Done done) {
    const Json arguments = {{"refresh_token", session->refreshToken}};
    const backend::Request request{
        .call = "session.refresh", .id = backend::RandomHex(kRequestIdBytes), .body = arguments.dump()};
    const auto keepToken = [session, done = std::move(done)](const Status& status, const Json& values) {
        if (status.ok()) {
            session->accessToken = TextOf(values, "access_token");
        }
        done(status, values);
    };
    // As a Read it is never remembered as an unanswered write, and without mayRefresh it cannot
    // start a renewal of its own.
    Send(std::make_shared<Pending>(Pending{Kind::Read, request, session, keepToken, /*mayRefresh=*/false}));
}

void BackendChannel::CheckSession() {
    // The flag is set only when a check really goes out, since only its answer clears it. That
    // answer needs no reading here: Finish has already noticed a replaced session.
    if (!session_->accessToken.empty() && !std::exchange(checking_, true)) {
        Call(Kind::Read, "session.check", Json::object(),
             [this](const Status&, const Json&) { checking_ = false; });
    }
}

}  // namespace services
