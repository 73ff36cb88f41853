#pragma once

#include "driver/driver.h"

namespace driver {

// One entry of the gallery at work: a driver with an empty stage and a fresh profile, in a process of its
// own. Entries live in tools/gallery:
//
//     GALLERY(options) {
//         gallery.Run("popup Popup_Option");
//         gallery.Save("options");
//     }
class Gallery : public Driver {
public:
    using Entry = void (*)(Gallery& gallery);

    static bool Register(std::string name, Entry entry);
    // Runs the entries whose name holds `only`. Returns whether all went well.
    static bool Write(const std::filesystem::path& folder, const Options& options, std::string_view only);

    // Writes the screen as "<name>.png".
    void Save(std::string_view name);

private:
    Gallery(const Options& options, std::filesystem::path folder)
        : Driver(options), folder_(std::move(folder)) {}

    std::filesystem::path folder_;
};

}  // namespace driver

#define GALLERY(name)                                       \
    static void Gallery_##name(::driver::Gallery& gallery); \
    [[maybe_unused]] static const bool kInGallery_##name =  \
        ::driver::Gallery::Register(#name, Gallery_##name); \
    static void Gallery_##name(::driver::Gallery& gallery)
