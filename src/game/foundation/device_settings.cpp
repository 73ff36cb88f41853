/*
 * Keeps one non-owning pointer to the settings in use, which Answer sets and Get requires; a null
 * pointer unsets it.
 */
#include "game/foundation/device_settings.h"

namespace game {
namespace {

const DeviceSettings* answering = nullptr;

}  // namespace

const DeviceSettings& DeviceSettings::Get() {
    if (!answering) {
        Fail("The device's settings are read before the game has named them");
    }
    return *answering;
}

void DeviceSettings::Answer(const DeviceSettings* settings) {
    answering = settings;
}

}  // namespace game
