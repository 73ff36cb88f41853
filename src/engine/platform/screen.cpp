/*
 * Keeps one set of display settings for the whole process, which the static setters write and the
 * getters read back. Sizes, render height and frame rate are raised to at least 1 on the way in,
 * so code that divides by them never meets zero.
 */
#include "engine/platform/screen.h"

namespace engine {
namespace {

struct Settings {
    int width = 540;
    int height = 960;
    // No screen is taller than this, so the limit has no effect until one is set.
    int maxRenderHeight = std::numeric_limits<int>::max();
    int targetFrameRate = 60;
    bool verticalSync = false;
};

constinit Settings settings;

}  // namespace

int Screen::width() {
    return settings.width;
}

int Screen::height() {
    return settings.height;
}

Vec2 Screen::size() {
    return {static_cast<float>(settings.width), static_cast<float>(settings.height)};
}

void Screen::SetSize(int width, int height) {
    settings.width = std::max(width, 1);
    settings.height = std::max(height, 1);
}

void Screen::SetMaxRenderHeight(int pixels) {
    settings.maxRenderHeight = std::max(pixels, 1);
}

int Screen::maxRenderHeight() {
    return settings.maxRenderHeight;
}

void Screen::SetTargetFrameRate(int framesPerSecond) {
    settings.targetFrameRate = std::max(framesPerSecond, 1);
}

int Screen::targetFrameRate() {
    return settings.targetFrameRate;
}

void Screen::SetVerticalSync(bool enabled) {
    settings.verticalSync = enabled;
}

bool Screen::verticalSync() {
    return settings.verticalSync;
}

}  // namespace engine
