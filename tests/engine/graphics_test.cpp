#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/c_pointer.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"

namespace engine {
namespace {

using Rgb = std::array<int, 3>;

Rgb Centre(SDL_Surface* loaded) {
    EXPECT_NE(loaded, nullptr) << SDL_GetError();
    const CPointer<SDL_Surface, SDL_FreeSurface> picture(
        SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
    const auto* pixel = static_cast<const Uint8*>(picture->pixels) +
                        static_cast<std::ptrdiff_t>(picture->h / 2) * picture->pitch +
                        static_cast<std::ptrdiff_t>(picture->w / 2) * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

// A frame goes to the device at the end of its own and onto the window at the end of the next, as the app
// draws, whether the device is driven from the thread that records the lists or from a thread of its own:
// each frame must reach the window once and in turn, a picture taken meanwhile must be of its own list and
// never reach the window, and a picture that cannot be written fails without stopping the frames. The window
// here keeps every frame it is shown as a file.
class ShownFrames : public testing::TestWithParam<bool> {};

TEST_P(ShownFrames, EachFrameReachesTheWindowOnceAndInTurn) {
    const bool onThread = GetParam();
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / (onThread ? "shown_frames_thread" : "shown_frames");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    setenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1", 1);
    // Drawn straight into the window's own pixels, which are what it keeps.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::filesystem::path png = folder / "picture.png";
    {
        Screen::SetSize(64, 64);
        Window window("", 64, 64, true);
        Atlas atlas;
        Graphics graphics(window.handle(), atlas);
        std::optional<GraphicsThread> device;
        if (onThread) {
            device.emplace(graphics, window.handle());
        }
        // Each list is gone once handed over, as the app records the next into the same one.
        const auto filled = [&](Color color) {
            auto list = std::make_unique<DrawList>(atlas);
            list->Begin(Screen::size());
            list->Box({{0, 0}, Screen::size()}, color);
            return list;
        };
        const auto submit = [&](Color color) {
            const auto list = filled(color);
            if (device) {
                device->Hand(*list, Color::Black(), {});
            } else {
                graphics.Show();
                graphics.Submit(*list, Color::Black(), {});
            }
        };
        const auto save = [&](const std::filesystem::path& path) {
            const auto list = filled(Color::White());
            if (device) {
                device->SavePng(*list, Color::Black(), path);
            } else {
                graphics.SavePng(*list, Color::Black(), path);
            }
        };
        submit({1, 0, 0, 1});
        submit({0, 1, 0, 1});
        save(png);
        EXPECT_THROW(save(folder / "no such folder" / "picture.png"), std::exception);
        submit({0, 0, 1, 1});
        device.reset();
        graphics.Show();
        // Nothing waits now.
        graphics.Show();
    }
    unsetenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES");
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    std::filesystem::current_path(before);

    std::vector<std::filesystem::path> shown;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() == ".bmp") {
            shown.push_back(file.path());
        }
    }
    std::ranges::sort(shown);
    std::vector<Rgb> colours;
    colours.reserve(shown.size());
    for (const std::filesystem::path& frame : shown) {
        colours.push_back(Centre(SDL_LoadBMP(frame.c_str())));
    }
    EXPECT_EQ(colours, (std::vector<Rgb>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}));
    EXPECT_EQ(Centre(IMG_Load(png.c_str())), (Rgb{255, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Graphics, ShownFrames, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnAThreadOfItsOwn" : "Directly";
                         });

}  // namespace
}  // namespace engine
