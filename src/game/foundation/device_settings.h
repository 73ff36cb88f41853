#pragma once

#include "game/foundation/system_language.h"

namespace game {

// The device's settings that the foundation's managers start from: the sound's volumes, the language and the
// quality. The player's device records keep them, and the game names them at its start; reading them before
// that fails.
class DeviceSettings {
public:
    virtual ~DeviceSettings() = default;

    // From 0 to 1.
    virtual float MusicVolume() const = 0;
    virtual float EffectsVolume() const = 0;
    virtual SystemLanguage Language() const = 0;
    // Draws the game at a lower resolution, for slow devices.
    virtual bool LowPerformance() const = 0;

    static const DeviceSettings& Get();
    static void Answer(const DeviceSettings* settings);
};

}  // namespace game
