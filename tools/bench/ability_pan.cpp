#include "bench/ability_pan.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "driver/driver.h"
#include "driver/targets.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/scene_drawing.h"
#include "engine/scene/node.h"
#include "engine/ui/pan_view.h"
#include "engine/ui/ui.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"

extern char** environ;

namespace bench {
namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kFinger = 0;
// Each drag holds the finger down this long, swinging it to and fro along its direction.
constexpr std::chrono::duration<double> kDrag{2.5};
constexpr double kSwingSeconds = 1.0;
constexpr float kSwingPixels = 180;
// Frames before the first drag, for the atlas and the caches to fill.
constexpr std::chrono::duration<double> kWarmUp{1.0};

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

double P99(std::vector<double> values) {
    std::ranges::sort(values);
    return values.at(values.size() * 99 / 100);
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The loop of App::Run, frame for frame: the window's events, a step of the real time gone by (capped as the
// app caps it), the draw list, the picture on the window, then a sleep until the next frame is due at the
// app's target rate. `move` is called before each step with the time since the loop began, to move a finger.
class WindowedLoop {
public:
    WindowedLoop() : window_("Gladeward", 540, 960, false), graphics_(window_.handle(), atlas_) {}

    // The renderer that SDL chose for the window.
    std::string Renderer() const {
        SDL_RendererInfo info{};
        SDL_Renderer* renderer = SDL_GetRenderer(window_.handle());
        return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
    }

    struct Run {
        int frames = 0;
        double seconds = 0;
        std::vector<double> workMs;
        // The same work in its three parts.
        std::vector<double> stepMs;
        std::vector<double> listMs;
        std::vector<double> pictureMs;
    };

    Run Play(driver::Driver& driver, std::chrono::duration<double> length,
             const std::function<void(double)>& move) {
        constexpr float kLongestFrame = 0.1f;
        Run run;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        Clock::time_point due = start;
        while (Clock::now() - start < length) {
            window_.PumpEvents();
            const Clock::time_point frame = Clock::now();
            move(std::chrono::duration<double>(frame - start).count());
            driver.app().Step(std::min(
                std::chrono::duration<float>(frame - std::exchange(last, frame)).count(), kLongestFrame));
            const Clock::time_point stepped = Clock::now();
            list_.Begin(Screen::size());
            DrawWorld(list_);
            Ui::Draw(list_);
            const Clock::time_point listed = Clock::now();
            const Camera* camera = Camera::Main();
            graphics_.Present(list_, camera ? camera->background() : Color::Black(), window_.corner());
            const Clock::time_point shown = Clock::now();
            run.workMs.push_back(Milliseconds(shown - frame));
            run.stepMs.push_back(Milliseconds(stepped - frame));
            run.listMs.push_back(Milliseconds(listed - stepped));
            run.pictureMs.push_back(Milliseconds(shown - listed));
            ++run.frames;
            driver.CheckLog();
            due =
                std::max(due + std::chrono::nanoseconds(std::chrono::seconds(1)) / Screen::targetFrameRate(),
                         Clock::now());
            std::this_thread::sleep_until(due);
        }
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return run;
    }

private:
    Window window_;
    Atlas atlas_;
    Graphics graphics_;
    DrawList list_{atlas_};
};

void Measure() {
    driver::Driver::Options options;
    options.scene = "none";
    driver::Driver driver(options);
    driver.Start();
    driver.Run("sign-in");
    // The page opens once the first stages are behind the player.
    const Tracked owner;
    std::optional<bool> changed;
    game::ServerManager::instance().StorageChange(
        [] { game::QuestData::info().p = 5; }, &owner,
        [&changed](const game::CallBack_Change& change) { changed = change.success; });
    driver.WaitUntil([&changed] { return changed.has_value(); }, 10, "the record to change");
    if (!*changed) {
        Fail("the record could not be changed");
    }
    // Every node of the board is laid out when the page is first built.
    driver.Run("scene 00.Lobby; wait 2; tap btnAbility; wait 1");
    PanView* pan = driver.Find("pan")->Get<PanView>();

    WindowedLoop loop;
    std::cout << "ability_pan_renderer " << loop.Renderer() << '\n';
    loop.Play(driver, kWarmUp, [](double) {});

    const Vec2 centre = driver::ScreenRectOf(*pan->node()).Centre();
    std::vector<double> framesPerSecond;
    WindowedLoop::Run all;
    for (int direction = 0; direction < 8; ++direction) {
        const float angle = static_cast<float>(direction) * std::numbers::pi_v<float> / 4;
        const Vec2 along{std::cos(angle), std::sin(angle)};
        Input::InjectTouchDown(kFinger, centre);
        const Vec2 before = pan->offset();
        float farthest = 0;
        const WindowedLoop::Run run = loop.Play(driver, kDrag, [&](double seconds) {
            const auto swing = static_cast<float>(std::sin(2 * std::numbers::pi * seconds / kSwingSeconds));
            Input::InjectTouchMove(kFinger, centre + along * (kSwingPixels * swing));
            farthest = std::max(farthest, (pan->offset() - before).Length());
        });
        Input::InjectTouchUp(kFinger, centre);
        // The board coasts to rest before the next drag.
        loop.Play(driver, std::chrono::duration<double>(0.5), [](double) {});
        // A drag that the page let through, or a page that changed, would measure nothing.
        if (farthest < kSwingPixels / 2 || driver.Find("pan")->Get<PanView>() != pan) {
            Fail("the drag at {} degrees did not pan the board ({:.0f} units)", direction * 45, farthest);
        }
        framesPerSecond.push_back(run.frames / run.seconds);
        for (const auto part : {&WindowedLoop::Run::workMs, &WindowedLoop::Run::stepMs,
                                &WindowedLoop::Run::listMs, &WindowedLoop::Run::pictureMs}) {
            (all.*part).insert((all.*part).end(), (run.*part).begin(), (run.*part).end());
        }
    }
    std::cout << fmt::format(
                     "ability_pan_fps {:.3g}\nability_pan_frame_ms {:.3g} {:.3g}\n"
                     "ability_pan_step_list_picture_ms {:.3g} {:.3g} {:.3g}\n",
                     Median(framesPerSecond), Median(all.workMs), P99(all.workMs), Median(all.stepMs),
                     Median(all.listMs), Median(all.pictureMs))
              << std::flush;
}

// A virtual display for as long as it lives, unless there is one already.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            return;
        }
        int pipe[2];
        if (::pipe(pipe) != 0) {
            Fail("no pipe for the virtual display");
        }
        const std::string fd = std::to_string(pipe[1]);
        std::vector<std::string> words{"Xvfb", "-displayfd",   fd,          "-screen",
                                       "0",    "1024x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        if (spawned != 0) {
            close(pipe[0]);
            Fail("there is no display, and Xvfb could not be started");
        }
        // Xvfb writes its display's number once it takes connections.
        std::string number;
        char c = 0;
        while (read(pipe[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(pipe[0]);
        if (number.empty()) {
            Fail("Xvfb did not start");
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            unsetenv("DISPLAY");
        }
    }

private:
    pid_t pid_ = 0;
};

}  // namespace

void MeasureAbilityPan() {
    const VirtualDisplay display;
    // The game keeps its state in statics and the window's in SDL: a process of its own leaves the other
    // parts' game as it was.
    std::cout << std::flush;
    const pid_t child = fork();
    if (child < 0) {
        Fail("could not start the pan's process");
    }
    if (child == 0) {
        int status = EXIT_SUCCESS;
        try {
            Measure();
        } catch (const std::exception& error) {
            std::cerr << "ability_pan: " << error.what() << '\n';
            status = EXIT_FAILURE;
        }
        std::cout << std::flush;
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS) {
        Fail("the Ability page's pan could not be measured");
    }
}

}  // namespace bench
