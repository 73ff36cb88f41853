/*
 * Runs the game client from its command line. A call for the help text or the version prints and
 * returns before anything of the game is built; otherwise the options are read, the shared random
 * generator is seeded, and the app is started and run. Errors on that path travel as exceptions to
 * main, which prints one line and returns a failing status.
 */
#include <chrono>
#include <iostream>

#include "engine/core/random.h"
#include "engine/platform/device.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "game/app/command_line.h"
#include "game/app/game_app.h"
#include "game/foundation/scene_manager.h"

namespace {

constexpr const char* kUsage = R"(usage: gladeward [OPTIONS]

  --profile DIR   keep progress and settings in DIR (default: ~/.local/share/gladeward)
  --server URL    play on a gladeward-server (default: everything stays on this machine)
  --size WxH      the window's size (default: as large as fits the desktop)
  --report-start  print "lobby" once the lobby's first frame that takes a tap begins, for timing a start
  --version       print the version
  --help          print this

The mouse is a finger, its right button a second one. W, A, S and D steer the hero; Escape goes back.
)";

// Each frame until the lobby is up and a finger on the middle of the screen would meet it.
void ReportStart() {
    // Static, as the callback runs on later frames, when this call has long returned: the address
    // handed to Add must stay valid.
    static const engine::Tracked owner;
    static bool reported = false;
    engine::World::FrameBegan().Add(&owner, [] {
        if (!reported && engine::World::SceneName() == game::SceneManager::kLobby &&
            engine::Ui::HitTest(engine::Screen::size() / 2)) {
            reported = true;
            // std::endl also flushes, so that a program timing the start through a pipe gets the
            // word at once.
            std::cout << "lobby" << std::endl;
        }
    });
}

void Play(game::CommandLine commandLine) {
    if (commandLine.TakeFlag("--help")) {
        std::cout << kUsage;
        return;
    }
    if (commandLine.TakeFlag("--version")) {
        std::cout << engine::Device::appVersion() << '\n';
        return;
    }
    game::GameApp::Options options;
    options.Read(commandLine);
    const bool reportStart = commandLine.TakeFlag("--report-start");
    commandLine.TakeRest(0);

    // Seeded before the app is built, so that numbers drawn during its construction or start
    // already come from this seed.
    engine::Random::Shared() = engine::Random(std::chrono::system_clock::now().time_since_epoch().count());
    game::GameApp game(options);
    game.Start();
    if (reportStart) {
        ReportStart();
    }
    game.app().Run();
}

}  // namespace

int main(int count, char** arguments) {
    try {
        Play({count, arguments});
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << "gladeward: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
