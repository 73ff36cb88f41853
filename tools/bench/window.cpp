/*
 * Starts and ends the processes that a measurement needs and times the game's frame loop in a real
 * window. The display classes must be built before a window that is to open on them: one hands out
 * its display's name, the other puts it into this process's environment. Play then runs frames and
 * collects their times in a Run, and Median and P99 boil such samples down. Child and
 * InProcessOfItsOwn run work outside this process, the first read through a pipe and the second
 * judged by its exit status alone.
 */
#include "bench/window.h"

#include <sys/resource.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "driver/driver.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/scene_drawing.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"

extern char** environ;

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Everything that allocates happens before the fork, as the child of a process with several
// threads may only make async-signal-safe calls until it execs. A negative `output` discards what
// the program prints. A program that cannot be executed is not noticed here: its process ends with
// status 127.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, int output) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `words`, which must not change from here to the
    // exec.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        // The name keeps its '=', so that a given "DISPLAY=:90" replaces an inherited "DISPLAY=:0"
        // but leaves a "DISPLAY_MODE=1" alone.
        const std::string name = text.substr(0, text.find('=') + 1);
        if (std::ranges::none_of(environment,
                                 [&](const std::string& own) { return own.starts_with(name); })) {
            variables.push_back(text);
        }
    }
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        engine::Fail("cannot start {}", program);
    }
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(output >= 0 ? output : quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        // Not exit(), which would run the parent's exit handlers and flush its copied buffers a
        // second time.
        _exit(127);
    }
    return pid;
}

// The check matters because kill() takes 0 and -1 as whole groups of processes. Waiting afterwards
// reaps the process and blocks until it has really gone.
void End(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
    // The first number with no display on it.
    int number = 90;
    // Either file marks a number as taken: with a socket for 90 and only a lock for 91, the
    // display becomes ":92".
    while (std::filesystem::exists(fmt::format("/tmp/.X11-unix/X{}", number)) ||
           std::filesystem::exists(fmt::format("/tmp/.X{}-lock", number))) {
        ++number;
    }
    name_ = fmt::format(":{}", number);
    server_ =
        Spawn("/usr/bin/Xvfb",
              {name_, "-screen", "0", fmt::format("{}x{}x24", width, height), "-nolisten", "tcp"}, {}, -1);
    const Clock::time_point start = Clock::now();
    // The server's socket is the sign that clients can connect. With WNOHANG, waitpid gives 0
    // while the server runs, so a missing Xvfb ends the wait at once instead of after ten seconds.
    while (!std::filesystem::exists(fmt::format("/tmp/.X11-unix/X{}", number))) {
        if (Clock::now() - start > std::chrono::seconds(10) || waitpid(server_, nullptr, WNOHANG) != 0) {
            End(std::exchange(server_, -1));
            engine::Fail("Xvfb did not start a display");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

VirtualDisplay::~VirtualDisplay() {
    End(server_);
}

SharedDisplay::SharedDisplay() {
    // An empty DISPLAY counts as none. On this return `server_` stays 0, which tells the
    // destructor to leave the variable and the display alone.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        return;
    }
    int pipe[2];
    if (::pipe(pipe) != 0) {
        engine::Fail("no pipe for the virtual display");
    }
    // Xvfb inherits the pipe's writing end and is told its descriptor, so it chooses a free
    // display number by itself and reports it there.
    const std::string fd = std::to_string(pipe[1]);
    std::vector<std::string> words{"Xvfb", "-displayfd",   fd,          "-screen",
                                   "0",    "1280x2048x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without this the pipe would keep a writer in this process, and the read below would never
    // see the end if Xvfb died without an answer.
    close(pipe[1]);
    if (spawned != 0) {
        close(pipe[0]);
        engine::Fail("there is no display, and Xvfb could not be started");
    }
    // Xvfb writes its display's number once it takes connections.
    std::string number;
    char c = 0;
    // An answer of "97" and a line end makes DISPLAY ":97"; a pipe that closes with nothing
    // written leaves the number empty.
    while (read(pipe[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipe[0]);
    if (number.empty()) {
        engine::Fail("Xvfb did not start");
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

SharedDisplay::~SharedDisplay() {
    if (server_ > 0) {
        End(server_);
        unsetenv("DISPLAY");
    }
}

// Members are built in the order of their declaration, so the atlas exists before the graphics
// take it, and the device goes before the graphics and the window that it was given.
WindowedLoop::WindowedLoop(int width, int height)
    : window_("Gladeward", width, height, false),
      graphics_(window_.handle(), atlas_),
      device_(graphics_, window_.handle()) {}

std::string WindowedLoop::Renderer() const {
    SDL_RendererInfo info{};
    SDL_Renderer* renderer = SDL_GetRenderer(window_.handle());
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
}

// Totals are summed and samples joined, so that rates come from the whole: 100 frames in 1 s and
// 100 in 3 s make 50 frames per second, not the mean of 100 and 33.
void WindowedLoop::Run::Add(const Run& other) {
    frames += other.frames;
    seconds += other.seconds;
    othersCpuSeconds += other.othersCpuSeconds;
    deviceSeconds += other.deviceSeconds;
    gameSeconds += other.gameSeconds;
    steps += other.steps;
    for (const auto part : {&Run::workMs, &Run::stepMs, &Run::listMs, &Run::pictureMs}) {
        (this->*part).insert((this->*part).end(), (other.*part).begin(), (other.*part).end());
    }
}

// The length is checked only between frames, so the last frame and its sleep may run past it.
// Processor and device times are counters read before and after, and the run keeps the
// differences.
WindowedLoop::Run WindowedLoop::Play(driver::Driver& driver, std::chrono::duration<double> length,
                                     const std::function<void(double)>& move) {
    constexpr float kLongestFrame = 0.1f;
    const auto milliseconds = [](Clock::duration duration) {
        return std::chrono::duration<double, std::milli>(duration).count();
    };
    Run run;
    // The processor time of all the process's threads, and of this one alone.
    const auto cpuSeconds = [](int who) {
        rusage usage{};
        getrusage(who, &usage);
        const auto seconds = [](const timeval& time) {
            return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
        };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    };
    const double othersBefore = cpuSeconds(RUSAGE_SELF) - cpuSeconds(RUSAGE_THREAD);
    const double deviceBefore = device_.busySeconds();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    Clock::time_point due = start;
    // Events are pumped here only while the device is idle; while it is busy, the callback given
    // to Hand does it.
    if (device_.idle()) {
        window_.PumpEvents();
    }
    while (Clock::now() - start < length) {
        const Clock::time_point frame = Clock::now();
        move(std::chrono::duration<double>(frame - start).count());
        // Exchanging `last` measures from the start of the frame before, its sleep included. A gap
        // of 0.25 s is stepped as 0.1 s, and the game's clock falls behind by the rest.
        driver.app().Step(
            std::min(std::chrono::duration<float>(frame - std::exchange(last, frame)).count(), kLongestFrame),
            budget_.mostSteps());
        const Clock::time_point stepped = Clock::now();
        list_.Begin(engine::Screen::size());
        // As the game draws a frame: the UI beside the world's runs where the workers draw them.
        if (!engine::DrawWorld(list_, engine::Ui::Draw)) {
            engine::Ui::Draw(list_);
        }
        list_.End();
        const Clock::time_point listed = Clock::now();
        const engine::Camera* camera = engine::Camera::Main();
        device_.Hand(list_,
                     list_.background().value_or(camera ? camera->background() : engine::Color::Black()),
                     window_.corner(), [this] { window_.PumpEvents(); });
        const Clock::time_point shown = Clock::now();
        const engine::World::Steps& steps = engine::World::LastSteps();
        const std::chrono::nanoseconds period =
            std::chrono::nanoseconds(std::chrono::seconds(1)) / engine::Screen::targetFrameRate();
        // The budget gets the frame in separate shares: if stepping and listing took 9 ms and 6 ms
        // of that were the counted steps, 3 ms are noted as other work, then the picture's time
        // and the period it all has to fit.
        budget_.Note(steps.count, steps.seconds,
                     std::chrono::duration<double>(listed - frame).count() - steps.seconds,
                     std::chrono::duration<double>(shown - listed).count(),
                     std::chrono::duration<double>(period).count());
        run.gameSeconds += engine::Time::Delta();
        run.steps += steps.count;
        run.workMs.push_back(milliseconds(shown - frame));
        run.stepMs.push_back(milliseconds(stepped - frame));
        run.listMs.push_back(milliseconds(listed - stepped));
        run.pictureMs.push_back(milliseconds(shown - listed));
        ++run.frames;
        driver.CheckLog();
        // A frame on time keeps the rhythm, while a late one starts the schedule afresh rather
        // than letting a burst of short frames catch up. With a period of 16 ms and the last due
        // time at 100, work done at 108 sleeps until 116, but work done at 130 goes on at once and
        // the next is due at 146.
        due = std::max(due + period, Clock::now());
        std::this_thread::sleep_until(due);
        if (device_.idle()) {
            window_.PumpEvents();
        }
    }
    // The sleeps count here, unlike in `workMs`, so the frame rate is the one actually reached,
    // bounded by the target.
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.othersCpuSeconds = cpuSeconds(RUSAGE_SELF) - cpuSeconds(RUSAGE_THREAD) - othersBefore;
    run.deviceSeconds = device_.busySeconds() - deviceBefore;
    return run;
}

void InProcessOfItsOwn(std::string_view what, const std::function<void()>& measure) {
    // Text still in the buffer would be copied by the fork and printed by both processes.
    std::cout << std::flush;
    const pid_t child = fork();
    if (child < 0) {
        engine::Fail("could not start a process for {}", what);
    }
    if (child == 0) {
        // An exception must not leave this block, or the child would unwind into the caller and
        // carry on as a second copy of the bench.
        int status = EXIT_SUCCESS;
        try {
            measure();
        } catch (const std::exception& error) {
            std::cerr << what << ": " << error.what() << '\n';
            status = EXIT_FAILURE;
        }
        std::cout << std::flush;
        // The parent's exit handlers and static destructors are skipped, which is why the output
        // is flushed by hand just before.
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status and counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS) {
        engine::Fail("{} could not be measured", what);
    }
}

// Sorts its own copy. Of an even number it takes the upper middle one, so 1, 2, 3, 4 give 3; no
// values at all throw, through at().
double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

// Of 200 values this is index 198, the second largest; up to 100 values it is simply the largest.
// An empty list throws.
double P99(std::vector<double> values) {
    std::ranges::sort(values);
    return values.at(values.size() * 99 / 100);
}

Child::Child(const std::filesystem::path& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment) {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) {
        engine::Fail("cannot make a pipe");
    }
    pid_ = Spawn(program, arguments, environment, pipe[1]);
    // Only the program may hold the writing end, or ReadLine would wait out its time instead of
    // seeing that the program has ended.
    close(pipe[1]);
    output_ = pipe[0];
}

Child::~Child() {
    Stop();
}

// One read may bring several lines or part of one, so whatever follows the line end stays in
// `buffer_` for the next call. The deadline is set once: output that trickles in without a line
// end does not extend it.
std::string Child::ReadLine(double seconds) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (buffer_.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{output_, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            engine::Fail("the game said nothing for {} s", seconds);
        }
        std::array<char, 256> bytes{};
        const ssize_t read = ::read(output_, bytes.data(), bytes.size());
        // A last line without its line end is not returned but counts as the end of the program.
        if (read <= 0) {
            engine::Fail("the game ended before it said what was awaited");
        }
        buffer_.append(bytes.data(), static_cast<size_t>(read));
    }
    const size_t end = buffer_.find('\n');
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    return line;
}

double Child::ResidentMb() const {
    std::ifstream status(fmt::format("/proc/{}/status", pid_));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            // The kernel gives the figure in kB and stod stops at the unit, so "204800 kB" becomes
            // 200.
            return std::stod(line.substr(6)) / 1024;
        }
    }
    engine::Fail("the game's memory cannot be read");
}

// Blocks without a limit. Clearing both members leaves nothing for Stop or the destructor to do,
// and call it only while the program has not been waited for: a pid of -1 would mean any child.
bool Child::Wait() {
    int status = 0;
    waitpid(std::exchange(pid_, -1), &status, 0);
    close(std::exchange(output_, -1));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Child::Stop() {
    if (pid_ > 0) {
        End(std::exchange(pid_, -1));
        close(std::exchange(output_, -1));
    }
}

}  // namespace bench
