#pragma once

#include "engine/core/math.h"

namespace engine {

// The surface that the game draws on, with or without a window. Its size may change between frames.
class Screen {
public:
    // In pixels.
    static int width();
    static int height();
    static Vec2 size();
    // The window, the driver or a test sets it.
    static void SetSize(int width, int height);

    // On a taller screen the picture is drawn this many pixels high and then enlarged, which is cheaper.
    // Sizes and positions stay in the screen's own pixels.
    static void SetMaxRenderHeight(int pixels);
    static int maxRenderHeight();

    static void SetTargetFrameRate(int framesPerSecond);
    static int targetFrameRate();
    static void SetVerticalSync(bool enabled);
    static bool verticalSync();
};

}  // namespace engine
