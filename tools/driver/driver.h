#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/game_app.h"
#include "game/foundation/system_language.h"

namespace engine {
class Node;
}

namespace game {
struct OutGameData;
}

namespace driver {

using namespace engine;

// Plays the real game without a display, on a virtual clock, through the same input as a player's fingers.
// The same seed and script give the same run. Whatever goes wrong, a logged error included, throws.
// The game keeps state in statics, so a process has one driver. targets.h says how things are named.
class Driver : public Tracked {
public:
    static constexpr float kFrame = 1.0f / 60;

    struct Options {
        void Read(game::CommandLine& commandLine);

        // Without a profile, a temporary one is made and removed again.
        game::GameApp::Options game;
        std::int64_t seed = 1;
        std::optional<game::SystemLanguage> language;
        // The scene that Start loads in place of the first one; "none" for an empty stage.
        std::string scene;
        // A player's record as JSON to start from, in place of the profile's.
        std::filesystem::path record;
        // The battle that Start goes straight into; see BattleChoice::Parse.
        std::string battle;
        // Logged errors do not stop a script.
        bool keepGoing = false;
    };

    explicit Driver(Options options);
    ~Driver() override;

    // Starts the game where the options say. Until then the stage is empty.
    void Start();

    // What the title scene does, without the scene: fetches the configuration, signs in with the stored kind
    // and loads the record. Returns whether the player is new.
    bool SignIn();

    // One command to a line, or separated by ';'. A failure names the script and the line.
    void Run(std::string_view script);
    void Run(std::istream& script, std::string_view name);
    // One line for each command.
    static std::string DescribeCommands();

    void Step(int frames = 1);
    // In real seconds, whatever the game's speed.
    void Wait(float seconds);
    // Until the target is visible and, if it takes fingers, within their reach.
    Node* WaitFor(std::string_view target, float seconds = 10);
    void WaitUntil(const std::function<bool()>& condition, float seconds, std::string_view what);

    void Hold(std::string_view target, float seconds);
    void Tap(std::string_view target) { Hold(target, 2 * kFrame); }
    void Drag(std::string_view from, std::string_view to, float seconds = 0.3f);
    // A finger that stays down across other commands.
    void Press(std::string_view target);
    void MoveTo(std::string_view target, float seconds = 0.3f);
    void Release();

    // The visible node; of several, the first that a finger could reach.
    Node* Find(std::string_view target) const;
    void LoadScene(std::string_view name);
    // Enters a battle without the lobby: with the loadout of the record given in the options, or else with
    // the default one.
    void StartBattle(std::string_view choice);
    void StartBattle(game::OutGameData loadout);
    // Puts a template on show, with a canvas or a camera if it needs one.
    Node* Open(std::string_view name, Vec2 position = {});
    void Shot(const std::filesystem::path& png);

    // Errors that hold this text are wanted, and at least one must come.
    void ExpectError(std::string text);
    // Throws if an unexpected error was logged since the last check.
    void CheckLog();
    // The same at the end of a run, when the expected errors must have come too.
    void Finish();

    App& app() { return game_->app(); }

private:
    struct ExpectedError {
        std::string text;
        bool seen = false;
    };

    // Makes the record of the options the signed-in player's.
    void InstallRecord();
    void Execute(const std::vector<std::string>& words);
    void OnError(const std::string& message);
    // Where a finger lands on the target, once that has come to rest.
    Vec2 Aim(std::string_view target);
    std::filesystem::path ClockFile() const;

    Options options_;
    bool ownsProfile_ = false;
    std::unique_ptr<game::GameApp> game_;
    std::optional<Vec2> finger_;
    Handle<Node> canvas_;
    std::vector<ExpectedError> expected_;
    std::vector<std::string> errors_;
};

}  // namespace driver
