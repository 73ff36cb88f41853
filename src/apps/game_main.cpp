#include <chrono>
#include <iostream>

#include "engine/core/random.h"
#include "engine/platform/device.h"
#include "game/app/command_line.h"
#include "game/app/game_app.h"

namespace {

constexpr const char* kUsage = R"(usage: gladeward [OPTIONS]

  --profile DIR   keep progress and settings in DIR (default: ~/.local/share/gladeward)
  --server URL    play on a gladeward-server (default: everything stays on this machine)
  --size WxH      the window's size (default: as large as fits the desktop)
  --version       print the version
  --help          print this

The mouse is a finger, its right button a second one. W, A, S and D steer the hero; Escape goes back.
)";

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
    commandLine.TakeRest(0);

    engine::Random::Shared() = engine::Random(std::chrono::system_clock::now().time_since_epoch().count());
    game::GameApp game(options);
    game.Start();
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
