/*
 * Lays a JSON file over the current settings, name by name; a missing file is passed over
 * silently.
 */
#include "services/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace services {

// A field left out of this list is neither read from a file nor carried through an overlay.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Settings, googlePlayUrl, oneStoreUrl, appStoreUrl, installUrl, reviewUrl,
                                   communityUrl, communityUrlKorean, communityUrlPortuguese, privacyUrl,
                                   termsUrl, supportAddress, userCheckHost, userCheckKey, adSdkKey, adUnitId,
                                   googleWebClientId, adminKey, experiments)

void Settings::Overlay(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) {
        return;
    }
    try {
        // Reading back needs every listed name, so the merge starts from the current values and a
        // file may hold just one.
        nlohmann::json merged = *this;
        // Replaces whole values: a file's "experiments" takes the place of the earlier map and is
        // not mixed into it.
        merged.update(nlohmann::json::parse(stream));
        *this = merged.get<Settings>();
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Error("{} was ignored: {}", file.string(), error.what());
    }
}

}  // namespace services
