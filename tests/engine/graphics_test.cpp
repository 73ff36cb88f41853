#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>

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
// draws: each must reach the window once and in turn, and a picture taken meanwhile must be of its own
// list and never reach the window. The window here keeps every frame it is shown as a file.
TEST(Graphics, EachFrameReachesTheWindowOnceAndInTurn) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "shown_frames";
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
        const auto submit = [&](Color color) {
            DrawList list(atlas);
            list.Begin(Screen::size());
            list.Box({{0, 0}, Screen::size()}, color);
            graphics.Show();
            graphics.Submit(list, Color::Black(), {});
        };
        submit({1, 0, 0, 1});
        submit({0, 1, 0, 1});
        DrawList picture(atlas);
        picture.Begin(Screen::size());
        picture.Box({{0, 0}, Screen::size()}, Color::White());
        graphics.SavePng(picture, Color::Black(), png);
        submit({0, 0, 1, 1});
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

}  // namespace
}  // namespace engine
