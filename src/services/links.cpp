/*
 * Lets through links of three schemes and passes them to the opener given at construction, of
 * which OpenOnDesktop is one.
 */
#include "services/links.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "engine/core/log.h"
#include "services/http_client.h"

namespace services {

// True means that the program started, not that it could open the link.
bool Links::OpenOnDesktop(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        engine::Log::Warning("Cannot open {}: {} did not start", url, program);
        return false;
    }
    // A child that has ended stays a zombie until it is waited for; the thread does that without
    // holding up the caller.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

bool Links::Open(const std::string& url) const {
    if (url.empty()) {
        return false;
    }
    const bool knownScheme =
        url.starts_with("http://") || url.starts_with("https://") || url.starts_with("mailto:");
    // As a signed char, a UTF-8 byte such as 0xC3 would be -61 and count as a blank.
    if (!knownScheme || std::ranges::any_of(url, [](unsigned char letter) { return letter <= ' '; })) {
        engine::Log::Warning("Refused to open \"{}\": not a web or mail link", url);
        return false;
    }
    return opener_(url);
}

// Unescaped, a space in the subject would make Open refuse the link.
bool Links::OpenMail(const std::string& address, const std::string& subject, const std::string& body) const {
    return !address.empty() &&
           Open("mailto:" + address + "?subject=" + EscapeUrl(subject) + "&body=" + EscapeUrl(body));
}

}  // namespace services
