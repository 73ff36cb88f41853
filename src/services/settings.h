#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace services {

// What a publisher fills in: links, addresses and keys. All are empty by default, and what is empty is
// neither opened nor contacted.
struct Settings {
    // Takes over the values in a JSON file, if it exists. An unreadable one is logged and changes nothing.
    void Overlay(const std::filesystem::path& file);

    std::string googlePlayUrl;
    std::string oneStoreUrl;
    std::string appStoreUrl;
    std::string installUrl;  // carried by invitations
    std::string reviewUrl;
    std::string communityUrl;
    // For the players of these languages; when empty, they get the one above.
    std::string communityUrlKorean;
    std::string communityUrlPortuguese;
    std::string privacyUrl;
    std::string termsUrl;
    std::string supportAddress;

    std::string userCheckHost;
    std::string userCheckKey;
    std::string adSdkKey;
    std::string adUnitId;
    std::string googleWebClientId;
    // The server's administrator's key, for the record bench of a development build; nobody else has one.
    std::string adminKey;
    // The values that the analytics service hands out for experiments.
    std::map<std::string, std::string> experiments;
};

}  // namespace services
