#pragma once

#include <functional>
#include <string>

namespace services {

// Hands links to the player's browser or mail program.
class Links {
public:
    // Returns whether the link was handed over.
    using Opener = std::function<bool(const std::string& url)>;

    // Starts the desktop's own opener, with the link as its one argument and no shell in between.
    static bool OpenOnDesktop(const std::string& url);

    explicit Links(Opener opener) : opener_(std::move(opener)) {}

    // Opens http, https and mailto links only. An empty link, as of a setting that is not set, does nothing.
    bool Open(const std::string& url) const;
    bool OpenMail(const std::string& address, const std::string& subject, const std::string& body) const;

private:
    Opener opener_;
};

}  // namespace services
