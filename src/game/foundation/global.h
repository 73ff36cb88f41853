#pragma once

#include <string_view>

#include "game/foundation/int_pair.h"
#include "game/foundation/system_language.h"

namespace game {

ENGINE_ENUM(InstallerStore, GooglePlay, OneStore, GalaxyStore, Apple);

// The process-wide settings that the first scene establishes.
class Global {
public:
    // Applies the player's options to input, screen and language. Only the first call does anything.
    static void Initialize();

    // Caps the height at which the game is drawn, lower for slow devices.
    static void SetPerformance(bool low);
    static void SetResolution(int maxHeight);
    // The width and height that a screen gets under the cap.
    static IntPair FitResolution(int width, int height, int maxHeight);

    static SystemLanguage GetLanguage() { return language; }
    static void SetLanguage(SystemLanguage value);

    static inline InstallerStore installerStore = InstallerStore::GooglePlay;

private:
    static inline SystemLanguage language = SystemLanguage::Korean;
    static inline bool isInitialized = false;
    static inline int originalWidth = 0;
    static inline int originalHeight = 0;
};

}  // namespace game
