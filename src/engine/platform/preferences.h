#pragma once

#include <string>
#include <string_view>

namespace engine {

// Small values kept on this device, in one file of the profile that only its owner can read. Changes
// reach the disk at the end of the frame. A key read as another type than it was set gives the fallback.
class Preferences {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);

    // Writes any changes now. On failure it logs, answers false and keeps them for the next attempt.
    static bool Save();
    // The same, but after a failure it waits for a further change: what the frame loop calls.
    static void SaveNewChanges();
    // Forgets what is in memory, as a restart would.
    static void Reload();
};

}  // namespace engine
