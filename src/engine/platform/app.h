#pragma once

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace engine {

class DrawList;

// The frame loop: input, one step of the world, then the picture. The shipped game runs it in a window on
// the real clock; the driver and tests step it by hand on a virtual one.
class App {
public:
    struct Options {
        std::string title;
        // Without a window there is no sound either, and drawing happens only on request.
        bool headless = false;
        // In pixels. Zero gives the largest portrait window that fits the desktop, or 540x960 without one.
        int width = 0;
        int height = 0;
    };

    // Throws when no window can be opened.
    explicit App(const Options& options);
    ~App();

    // Runs paced frames until the window is closed or Quit is called.
    void Run();
    // One frame of the given length, without drawing, covering at most the game time of `mostSteps` physics
    // steps (see World::Step). The driver and the tests step on a virtual clock, where every step that is due
    // is taken.
    void Step(float seconds, float mostSteps = std::numeric_limits<float>::infinity());
    // Records the world and the UI as they stand. Needs no graphics device.
    const DrawList& BuildDrawList();
    void SaveScreenshot(const std::filesystem::path& png);

    // Begins the next frame at once rather than at its time, for news that is better taken up without
    // waiting, such as an answer of the backend that the player waits for. Any thread may call it.
    static void WakeUp();
    // Ends the game after this frame.
    static void Quit();
    static bool IsQuitting();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace engine
