#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The folder that holds all that the game keeps for a player on this device.
class Profile {
public:
    // By default "gladeward" in the user's data folder. Created on first use.
    static const std::filesystem::path& folder();
    static void SetFolder(const std::filesystem::path& folder);
};

// Facts about this program and the machine it runs on.
class Device {
public:
    // Such as "3.0.0".
    static std::string_view appVersion();
    // Random, made once for each profile.
    static std::string uniqueId();
    static std::string model();
    static std::string operatingSystem();
    static int memoryMegabytes();
    // The user's locale, such as "en", "pt_BR" or "zh_TW".
    static std::string locale();
    // Replaces the system's locale, so that scripted runs are the same everywhere.
    static void SetLocale(std::string locale);
    // Whether some network interface other than loopback is up.
    static bool HasNetwork();
    // Rumbles a connected game controller or haptic device; most desktops have none.
    static void Vibrate();
};

// The system's clipboard; without a window, one that is private to the process.
class Clipboard {
public:
    static std::string Get();
    static void Set(std::string_view text);
};

}  // namespace engine
