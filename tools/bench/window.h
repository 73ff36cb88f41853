#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/step_budget.h"
#include "engine/platform/window.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"

namespace driver {
class Driver;
}

namespace bench {

// A display of the bench's own, on a virtual frame buffer (Xvfb), for as long as the object lives: the real
// game opens its window there.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Such as ":91".
    const std::string& name() const { return name_; }

private:
    std::string name_;
    pid_t server_ = -1;
};

// The display that this process's windows open on: the one it was given, or else a virtual one of its own
// for as long as the object lives.
class SharedDisplay {
public:
    SharedDisplay();
    ~SharedDisplay();
    SharedDisplay(const SharedDisplay&) = delete;
    SharedDisplay& operator=(const SharedDisplay&) = delete;

private:
    pid_t server_ = 0;
};

// The loop of App::Run, frame for frame, in a real window drawn by the real renderer: a step of the real time
// gone by (capped as the app caps it, with at most the physics steps that the frame can afford), the draw
// list, the picture (handed to the device's thread once it has taken the frame before, the window's events
// pumped then; there the frame before goes on the window and this one to the renderer), then a sleep until
// the next frame is due at the app's target rate, and the window's events again if the device is idle.
class WindowedLoop {
public:
    WindowedLoop(int width, int height);

    // The renderer that SDL chose for the window.
    std::string Renderer() const;

    struct Run {
        int frames = 0;
        double seconds = 0;
        // The game's clock over them, which falls behind the real one when frames cannot afford their steps.
        double gameSeconds = 0;
        int steps = 0;
        // A frame's own work, without the sleep.
        std::vector<double> workMs;
        // The same work in its three parts.
        std::vector<double> stepMs;
        std::vector<double> listMs;
        std::vector<double> pictureMs;
        // The processor time of the process's other threads, which are the renderer's (the device's thread
        // and the renderer's own) where the world is drawn on the main thread alone: what the picture
        // costs, less than the time it takes a busy machine.
        double othersCpuSeconds = 0;
        // The time the device's thread spent showing frames and handing them to the renderer, the frame
        // before waited for included, which bounds the rate whatever the cores free.
        double deviceSeconds = 0;

        double FramesPerSecond() const { return frames / seconds; }
        double OthersCpuMsPerFrame() const { return 1000 * othersCpuSeconds / frames; }
        double DeviceMsPerFrame() const { return 1000 * deviceSeconds / frames; }
        double GameSpeed() const { return gameSeconds / seconds; }
        void Add(const Run& other);
    };

    // `move` is called before each step with the time since the loop began, to move a finger or fill a field.
    Run Play(driver::Driver& driver, std::chrono::duration<double> length,
             const std::function<void(double)>& move);

private:
    engine::Window window_;
    engine::Atlas atlas_;
    engine::Graphics graphics_;
    engine::GraphicsThread device_;
    engine::DrawList list_{atlas_};
    engine::StepBudget budget_;
};

// Runs `measure` in a process of its own, which leaves this one's game as it was: the game keeps its state
// in statics and a window's in SDL. Throws if it fails.
void InProcessOfItsOwn(std::string_view what, const std::function<void()>& measure);

double Median(std::vector<double> values);
double P99(std::vector<double> values);

// A program of the build started with its standard output to read, ended (if still running) when the object
// goes.
class Child {
public:
    Child(const std::filesystem::path& program, const std::vector<std::string>& arguments,
          const std::vector<std::string>& environment = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next line, without its end; throws if the program ends or stays silent for `seconds`.
    std::string ReadLine(double seconds);
    // The resident memory now, in MB.
    double ResidentMb() const;
    // Waits until it ends by itself; whether it succeeded.
    bool Wait();
    // Ends it.
    void Stop();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffer_;
};

}  // namespace bench
