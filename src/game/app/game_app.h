#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/app.h"
#include "game/foundation/prelude.h"
#include "services/backend/transport.h"

namespace game {

class CommandLine;

// The game put together: the one place where engine, services and game meet. The shipped program, the driver
// and the tests all start it this way.
class GameApp : public Tracked {
public:
    struct Options {
        // Takes --profile, --server and --size.
        void Read(CommandLine& commandLine);

        // Empty for the user's own data folder.
        std::filesystem::path profile;
        // Empty for the backend inside this process.
        std::string server;
        // When the backend's answers come in; unset, a headless run takes each in the next frame.
        std::optional<services::Pace> pace;
        App::Options app{.title = "Gladeward"};
    };

    // Sets everything up, but loads no scene.
    explicit GameApp(const Options& options);
    ~GameApp() override;

    // Loads the first scene, at the end of the next frame.
    void Start();
    App& app() { return app_; }

private:
    App app_;
};

}  // namespace game
