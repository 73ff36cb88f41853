#include "engine/platform/app.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/preferences.h"
#include "engine/platform/screen.h"
#include "engine/platform/step_budget.h"
#include "engine/platform/window.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/scene_drawing.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

// After a stall the game slows down instead of jumping ahead.
constexpr float kLongestFrame = 0.1f;

bool quitting = false;

// Between frames the loop sleeps here, until the next is due or it is woken.
struct Alarm {
    std::mutex mutex;
    std::condition_variable rung;
    bool woken = false;
};

Alarm& TheAlarm() {
    static Alarm alarm;
    return alarm;
}

// Whether it was woken before the time.
bool SleepUntil(SteadyClock::time_point due) {
    Alarm& alarm = TheAlarm();
    std::unique_lock lock(alarm.mutex);
    alarm.rung.wait_until(lock, due, [&alarm] { return alarm.woken; });
    return std::exchange(alarm.woken, false);
}

// The camera's, unless the list left part of the screen to the clear in a colour of its own.
Color Background(const DrawList& list) {
    const Camera* camera = Camera::Main();
    return list.background().value_or(camera ? camera->background() : Color::Black());
}

void SetPaused(bool paused) {
    Audio::SetPaused(paused);
    World::NotifyPause(paused);
    Preferences::Save();
}

}  // namespace

struct App::Parts {
    Atlas atlas;
    DrawList list{atlas};
    // Without a display these wait for the first screenshot.
    std::optional<Window> window;
    std::optional<Graphics> graphics;
    // While the game runs in its window.
    std::optional<GraphicsThread> device;
};

App::App(const Options& options) : parts_(std::make_unique<Parts>()) {
    quitting = false;
    Input::Reset();
    if (options.headless) {
        Screen::SetSize(options.width > 0 ? options.width : 540, options.height > 0 ? options.height : 960);
        return;
    }
    parts_->window.emplace(options.title, options.width, options.height, false);
    parts_->graphics.emplace(parts_->window->handle(), parts_->atlas);
    Audio::Open();
}

App::~App() {
    Preferences::Save();
    Audio::Close();
}

void App::Run() {
    Window& window = parts_->window.value();
    // The device is driven from a thread of its own while the game runs, so that a frame steps and records
    // its list while the one before is handed to the device.
    GraphicsThread& device = parts_->device.emplace(*parts_->graphics, window.handle());
    SteadyClock::time_point last = SteadyClock::now();
    SteadyClock::time_point due = last;
    bool paused = false;
    StepBudget budget;
    window.PumpEvents();
    while (!quitting && !window.isClosed()) {
        if (paused != window.isMinimised()) {
            paused = !paused;
            SetPaused(paused);
        }
        if (paused) {
            Guarded("drawing", [&device] { device.WaitUntilIdle(); });
            window.WaitForEvents();
            window.PumpEvents();
            continue;
        }
        const SteadyClock::time_point now = SteadyClock::now();
        Step(std::min(std::chrono::duration<float>(now - std::exchange(last, now)).count(), kLongestFrame),
             budget.mostSteps());
        const SteadyClock::time_point stepped = SteadyClock::now();
        SteadyClock::time_point listed = stepped;
        // The frame before this one went to the device at the end of its own, which has drawn it while this
        // one stepped: it goes on the window now, and this one to the device, on the device's thread, while
        // the next frame steps. The window's events are pumped once the device has taken the frame before.
        Guarded("drawing", [&] {
            const DrawList& list = BuildDrawList();
            listed = SteadyClock::now();
            device.Hand(list, Background(list), window.corner(), [&window] { window.PumpEvents(); });
        });
        const SteadyClock::time_point handed = SteadyClock::now();
        const World::Steps& steps = World::LastSteps();
        const std::chrono::nanoseconds frame =
            std::chrono::nanoseconds(std::chrono::seconds(1)) / Screen::targetFrameRate();
        budget.Note(steps.count, steps.seconds,
                    std::chrono::duration<double>(listed - now).count() - steps.seconds,
                    std::chrono::duration<double>(handed - listed).count(),
                    std::chrono::duration<double>(frame).count());

        due = std::max(due + frame, SteadyClock::now());
        if (SleepUntil(due)) {
            // The frames go on from the one that begins now.
            due = SteadyClock::now();
        }
        // What came while it slept goes to the next step, where the device has done with this frame.
        if (device.idle()) {
            window.PumpEvents();
        }
    }
    parts_->device.reset();
    // As on a phone, the game goes to the background before it ends: that is when it saves.
    if (!paused) {
        SetPaused(true);
    }
}

void App::Step(float seconds, float mostSteps) {
    Input::BeginFrame();
    Guarded("input", Ui::ProcessInput);
    World::Step(seconds, mostSteps);
    Preferences::SaveNewChanges();
}

const DrawList& App::BuildDrawList() {
    DrawList& list = parts_->list;
    list.Begin(Screen::size());
    // The UI may be drawn on this thread while the workers draw the world's runs.
    bool drawnUi = false;
    Guarded("drawing the world", [&] { drawnUi = DrawWorld(list, Ui::Draw); });
    if (!drawnUi) {
        Guarded("drawing the UI", [&] { Ui::Draw(list); });
    }
    list.End();
    return list;
}

void App::SaveScreenshot(const std::filesystem::path& png) {
    if (!parts_->graphics) {
        parts_->window.emplace("", 1, 1, true);
        parts_->graphics.emplace(parts_->window->handle(), parts_->atlas);
    }
    if (png.has_parent_path()) {
        std::filesystem::create_directories(png.parent_path());
    }
    const DrawList& list = BuildDrawList();
    if (parts_->device) {
        parts_->device->SavePng(list, Background(list), png);
    } else {
        parts_->graphics->SavePng(list, Background(list), png);
    }
}

void App::WakeUp() {
    Alarm& alarm = TheAlarm();
    {
        const std::scoped_lock lock(alarm.mutex);
        alarm.woken = true;
    }
    alarm.rung.notify_one();
}

void App::Quit() {
    quitting = true;
}

bool App::IsQuitting() {
    return quitting;
}

}  // namespace engine
