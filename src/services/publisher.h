#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "services/http_client.h"

namespace services {

class Links;
struct Settings;

// Tells the publisher's web service who has signed in. Without a host in the settings nothing is sent.
class UserCheck {
public:
    using Form = std::vector<std::pair<std::string, std::string>>;

    UserCheck(const Settings& settings, Pace pace) : settings_(settings), http_(pace) {}

    // Posts the fields after "client_key", which is a setting. Whatever comes of it is of no consequence.
    void Send(const Form& fields);

    static std::string Encode(const Form& fields);

private:
    const Settings& settings_;
    HttpClient http_;
};

// A store's invitation to rate the game.
class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;

    // Asks the store whether it will take a review now; it answers in a later frame.
    virtual void Request(const engine::Tracked* owner, std::function<void(bool ready)> done) = 0;
    virtual void Launch() = 0;
};

// Leads to the review page of the settings, where there is one.
class LinkReviewPrompt : public ReviewPrompt {
public:
    LinkReviewPrompt(const Settings& settings, const Links& links) : settings_(settings), links_(links) {}

    void Request(const engine::Tracked* owner, std::function<void(bool ready)> done) override;
    void Launch() override;

private:
    const Settings& settings_;
    const Links& links_;
};

}  // namespace services
