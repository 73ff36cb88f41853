/*
 * Answers questions about the machine from the environment, the kernel and SDL, and holds the
 * profile folder, a locale override and a private clipboard in file-level variables. Preferences
 * and the profile depend on each other: the store finds its file through the profile folder, and
 * changing that folder saves and drops the store. The device id lives in that store, so it follows
 * the profile.
 */
#include "engine/platform/device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <fstream>
#include <random>

#include "engine/core/c_pointer.h"
#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/window.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path profileFolder;
std::string chosenLocale;
std::string privateClipboard;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

utsname System() {
    utsname system{};
    uname(&system);
    return system;
}

}  // namespace

const fs::path& Profile::folder() {
    if (profileFolder.empty()) {
        // Only an absolute XDG_DATA_HOME counts: "/data" gives "/data/gladeward", while "data"
        // falls back to .local/share under HOME.
        const fs::path data = Environment("XDG_DATA_HOME");
        SetFolder((data.is_absolute() ? data : fs::path(Environment("HOME")) / ".local/share") / "gladeward");
    }
    return profileFolder;
}

void Profile::SetFolder(const fs::path& folder) {
    // True only when the folder was newly made, so the permissions of an existing one stay as they
    // are.
    if (fs::create_directories(folder)) {
        fs::permissions(folder, fs::perms::owner_all);
    }
    // The loaded store still holds its old path, so pending changes go to the old folder before it
    // is dropped; the next access reads from the new one.
    Preferences::Save();
    Preferences::Reload();
    profileFolder = fs::absolute(folder);
}

std::string_view Device::appVersion() {
    return APP_VERSION;
}

std::string Device::uniqueId() {
    constexpr std::string_view kKey = "DeviceId";
    if (!Preferences::HasKey(kKey)) {
        std::random_device random;
        Preferences::SetString(
            kKey, fmt::format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random()));
        // Saved at once, so that a crash before the frame's end does not give the profile another
        // id next time.
        Preferences::Save();
    }
    return Preferences::GetString(kKey);
}

std::string Device::model() {
    std::ifstream file("/sys/class/dmi/id/product_name");
    std::string name;
    return std::getline(file, name) && !name.empty() ? name : System().machine;
}

std::string Device::operatingSystem() {
    const utsname system = System();
    return fmt::format("{} {}", system.sysname, system.release);
}

int Device::memoryMegabytes() {
    return SDL_GetSystemRAM();
}

std::string Device::locale() {
    if (!chosenLocale.empty()) {
        return chosenLocale;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = Environment(variable);
        // Cuts off encoding and modifier: "pt_BR.UTF-8" becomes "pt_BR", and "C.UTF-8" becomes
        // "C", which is answered as "en".
        const std::string name = value.substr(0, value.find_first_of(".@"));
        if (!name.empty()) {
            return name == "C" || name == "POSIX" ? "en" : name;
        }
    }
    return "en";
}

void Device::SetLocale(std::string locale) {
    chosenLocale = std::move(locale);
}

bool Device::HasNetwork() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) {
        return false;
    }
    // Frees the whole list on every return below.
    const CPointer<ifaddrs, freeifaddrs> owner(first);
    for (const ifaddrs* address = first; address; address = address->ifa_next) {
        if ((address->ifa_flags & IFF_RUNNING) != 0 && (address->ifa_flags & IFF_LOOPBACK) == 0) {
            return true;
        }
    }
    return false;
}

void Device::Vibrate() {
    if (Window* window = Window::Current()) {
        window->Rumble();
    }
}

std::string Clipboard::Get() {
    if (!Window::Current()) {
        return privateClipboard;
    }
    const CPointer<char, SDL_free> text(SDL_GetClipboardText());
    return text ? text.get() : "";
}

void Clipboard::Set(std::string_view text) {
    // Kept even with a window, as SDL needs the terminated string that a view does not promise.
    privateClipboard = text;
    if (Window::Current() && SDL_SetClipboardText(privateClipboard.c_str()) != 0) {
        Log::Warning("cannot copy to the clipboard: {}", SDL_GetError());
    }
}

}  // namespace engine
