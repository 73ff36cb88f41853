/*
 * Runs the game headless, one fixed frame at a time, and feeds it touches as a player's finger
 * would give them. The constructor settles profile, log listener, clock and seed before it creates
 * the game, and Start then chooses where play begins. Waits and gestures advance through Step,
 * which looks at the log after each frame, so an error logged in a frame ends the script there
 * unless the options let it go on. Gestures share one finger position, set by Press and emptied by
 * Release, and find their targets through Find.
 */
#include "driver/driver.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "driver/targets.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/platform/device.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "game/app/command_line.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/services/login_manager.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/player/user_option.h"
#include "services/services.h"

namespace driver {
namespace {

namespace fs = std::filesystem;

constexpr int kFinger = 0;
// Wednesday 7 January 2026, at noon on the server's clock: far from every daily and weekly reset.
constexpr std::int64_t kFirstStartMilliseconds = 1'767'754'800'000;

// mkdtemp replaces the X's inside the string it is given, so the pattern has to be a writable
// copy, which then holds the real path.
fs::path MakeTemporaryFolder() {
    std::string pattern = fs::temp_directory_path() / "gladeward-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        Fail("cannot make a temporary profile");
    }
    return pattern;
}

// Rounds to the nearest frame but never below one: 0.3 s gives 18 frames, and 0 s still gives 1.
int FramesIn(float seconds) {
    return std::max(RoundToInt(seconds / Driver::kFrame), 1);
}

}  // namespace

// An option that is not on the command line keeps the value it already had, so callers can set
// their own defaults first.
void Driver::Options::Read(game::CommandLine& commandLine) {
    game.Read(commandLine);
    if (const std::optional<std::string> text = commandLine.TakeValue("--seed")) {
        const std::optional<std::int64_t> number = ParseInt64(*text);
        if (!number) {
            Fail("--seed takes a whole number");
        }
        seed = *number;
    }
    if (const std::optional<std::string> name = commandLine.TakeValue("--language")) {
        language = ParseEnum<game::SystemLanguage>(*name);
    }
    scene = commandLine.TakeValue("--scene").value_or(scene);
    record = commandLine.TakeValue("--record").value_or(record);
    battle = commandLine.TakeValue("--battle").value_or(battle);
    keepGoing = commandLine.TakeFlag("--keep-going");
}

// ownsProfile_ must look at options_, since the parameter has been moved from by then; that works
// because options_ is declared first. It records the answer before the temporary path fills the
// profile in.
Driver::Driver(Options options) : options_(std::move(options)), ownsProfile_(options_.game.profile.empty()) {
    if (ownsProfile_) {
        options_.game.profile = MakeTemporaryFolder();
    }
    options_.game.app.headless = true;
    // Listening starts before the game exists, so errors logged while it is being created are kept
    // too; they surface at the next CheckLog.
    Log::Listen(this, [this](LogLevel level, const std::string& message) {
        if (level == LogLevel::Error) {
            OnError(message);
        }
    });
    // A profile that is played again goes on from the time at which it stopped.
    std::int64_t now = 0;
    std::ifstream(ClockFile()) >> now;
    // A missing or unreadable clock file leaves now at 0, and the larger value then picks the
    // fixed first start.
    Time::SetWallClock(std::max(now, kFirstStartMilliseconds));
    Random::Shared() = Random(options_.seed);
    Device::SetLocale("en");
    game::Lan::ReportMissingKeys(true);

    game_ = std::make_unique<game::GameApp>(options_.game);
    if (options_.language) {
        game::LocalSaving::GetOption().SetLan(*options_.language);
    }
    game::Global::SetLanguage(options_.language.value_or(game::SystemLanguage::English));
}

Driver::~Driver() {
    // The game goes first, while its profile folder still exists; only then is the folder removed
    // or the clock written.
    game_.reset();
    if (ownsProfile_) {
        std::error_code ignored;
        fs::remove_all(options_.game.profile, ignored);
    } else {
        std::ofstream(ClockFile()) << Time::WallMilliseconds();
    }
}

fs::path Driver::ClockFile() const {
    return options_.game.profile / "driver-clock.txt";
}

// The record is installed before anything loads. A battle takes precedence over a scene, and
// "none" matches no branch, which leaves the stage empty.
void Driver::Start() {
    if (!options_.record.empty()) {
        InstallRecord();
    }
    if (!options_.battle.empty()) {
        StartBattle(options_.battle);
    } else if (options_.scene.empty()) {
        game_->Start();
        Step(2);
    } else if (options_.scene != "none") {
        LoadScene(options_.scene);
    }
}

// Each request is sent from the answer to the one before: configuration, sign-in, load. The
// sign-in's own result is not looked at; the load's success decides. An empty load means no answer
// yet, which tells a timeout from a refusal.
bool Driver::SignIn() {
    using namespace game;
    constexpr float kPatience = 10;
    const Tracked owner;
    std::optional<CallBack_Load> load;
    ServerManager& server = ServerManager::Create();
    server.RemoteConfig(&owner, [&](const std::optional<RemoteConfig>& config) {
        if (!config) {
            Fail("the backend does not answer");
        }
        AssetManager::GetConfig() = *config;
        LoginManager::AccountSocialSignIn(LoginManager::StoredLoginType(), &owner, [&](bool, auto&&...) {
            server.StorageLoad(
                &owner, [&](const CallBack_Load& result) { load = result; }, /*server=*/true);
        });
    });
    WaitUntil([&] { return load.has_value(); }, kPatience, "the sign-in");
    if (!load->success) {
        Fail("signing in and loading the record failed: {}", load->errorCode);
    }
    return load->newbie;
}

void Driver::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        app().Step(kFrame);
        CheckLog();
    }
}

void Driver::Wait(float seconds) {
    Step(FramesIn(seconds));
}

void Driver::WaitUntil(const std::function<bool()>& condition, float seconds, std::string_view what) {
    // At the pace of play the answers come from other threads whenever they are ready, so frames must leave
    // those threads time, and the patience is the wall clock's.
    if (services::Services::Get().pace() == services::Pace::WhenReady) {
        const auto start = std::chrono::steady_clock::now();
        while (!condition()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<float>(seconds)) {
                Fail("waited {} s in vain for {}", seconds, what);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        return;
    }
    // The condition is tried before each frame, so one that already holds costs none. With 10 s,
    // up to 600 frames run, and the condition gets a last try after the final one.
    for (int frame = 0; !condition(); ++frame) {
        if (frame >= FramesIn(seconds)) {
            Fail("waited {} s in vain for {}", seconds, what);
        }
        Step();
    }
}

Node* Driver::WaitFor(std::string_view target, float seconds) {
    const auto isReady = [](const Node* node) { return !TakesFingers(*node) || ReachablePoint(*node); };
    WaitUntil([&] { return std::ranges::any_of(FindVisible(target), isReady); }, seconds, target);
    return Find(target);
}

Node* Driver::Find(std::string_view target) const {
    const std::vector<Node*> found = FindVisible(target);
    if (found.empty()) {
        Fail("nothing visible is called {}", target);
    }
    const auto reachable =
        std::ranges::find_if(found, [](const Node* node) { return ReachablePoint(*node).has_value(); });
    // With none in reach the first visible node is still returned, so a caller that needs to touch
    // it must check for itself, as Aim does.
    return reachable != found.end() ? *reachable : found.front();
}

Vec2 Driver::Aim(std::string_view target) {
    if (const std::optional<Vec2> point = ParsePoint(target)) {
        return *point;
    }
    // A popup that is still opening would slip from under the finger. Some buttons never rest.
    constexpr float kLongestSettling = 0.5f;
    std::optional<Rect> before;
    // The target is looked up anew each time round, because a Step may replace the node. Without a
    // widget there is nothing to wait for.
    for (int frame = 0; frame < FramesIn(kLongestSettling) && Find(target)->TryGet<Widget>(); ++frame) {
        const Rect rect = ScreenRectOf(*Find(target));
        // On the first pass before is empty and equals no rectangle, so at least one frame runs
        // before two equal positions can end the wait.
        if (std::exchange(before, rect) == rect) {
            break;
        }
        Step();
    }
    const Node* node = Find(target);
    const std::optional<Vec2> point = ReachablePoint(*node);
    if (!point) {
        // The hit test only serves the message, to name what covers the target's centre.
        const Widget* cover = Ui::HitTest(ScreenRectOf(*node).Centre());
        Fail("a finger cannot reach {}{}", node->Path(),
             cover ? ": it lands on " + cover->node()->Path() : "");
    }
    return *point;
}

void Driver::Press(std::string_view target) {
    if (finger_) {
        Fail("the finger is already down");
    }
    finger_ = Aim(target);
    Input::InjectTouchDown(kFinger, *finger_);
    Step();
}

// Unlike Aim, this neither waits for the target to settle nor asks that it be reachable, so a drag
// may end on anything visible.
void Driver::MoveTo(std::string_view target, float seconds) {
    if (!finger_) {
        Fail("no finger is down");
    }
    const Vec2 from = *finger_;
    const std::optional<Vec2> point = ParsePoint(target);
    const Vec2 to = point ? *point : ScreenRectOf(*Find(target)).Centre();
    const int frames = FramesIn(seconds);
    // Counting from 1 makes the last fraction exactly 1: over 18 frames the finger is halfway at
    // the 9th and on the target at the 18th.
    for (int frame = 1; frame <= frames; ++frame) {
        finger_ = Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames));
        Input::InjectTouchMove(kFinger, *finger_);
        Step();
    }
}

void Driver::Release() {
    if (!finger_) {
        Fail("no finger is down");
    }
    Input::InjectTouchUp(kFinger, *std::exchange(finger_, std::nullopt));
    Step(2);
}

// A Tap asks for two frames here, so the finger is down for three, counting the one in Press, and
// Release adds two more.
void Driver::Hold(std::string_view target, float seconds) {
    Press(target);
    Wait(seconds);
    Release();
}

void Driver::Drag(std::string_view from, std::string_view to, float seconds) {
    Press(from);
    MoveTo(to, seconds);
    Step();
    Release();
}

void Driver::LoadScene(std::string_view name) {
    game::SceneManager::Change_Scene_Sync(std::string(name));
    Step(2);
}

Node* Driver::Open(std::string_view name, Vec2 position) {
    Node* node = Instantiate(name, nullptr, position);
    if (!node->TryGet<Widget>() && !Camera::Main()) {
        Camera* camera = Node::Create("camera")->Add<Camera>();
        camera->SetOrthographicSize(5);
        camera->SetBackground(Color::Hex(0x86CC62));
    } else if (node->TryGet<Widget>() && !node->TryGet<Canvas>()) {
        if (!canvas_) {
            Templates::Define("DriverCanvas", "<Canvas/>");
            canvas_ = Instantiate("DriverCanvas");
        }
        node->SetParent(canvas_);
    }
    // Step runs game code that may destroy the node, so it is held by a handle across the frame.
    const Handle<Node> opened = node;
    Step();
    return opened;
}

void Driver::Shot(const fs::path& png) {
    app().SaveScreenshot(png);
    // Saving happens outside Step, so errors it logs need their own check.
    CheckLog();
}

// Must come before the error does, since OnError sorts each message as it arrives.
void Driver::ExpectError(std::string text) {
    expected_.push_back({std::move(text)});
}

void Driver::OnError(const std::string& message) {
    bool wanted = false;
    // The loop does not stop at the first match, so one message can fulfil several expectations.
    for (ExpectedError& expected : expected_) {
        if (message.find(expected.text) != std::string::npos) {
            wanted = expected.seen = true;
        }
    }
    if (!wanted) {
        errors_.push_back(message);
    }
}

void Driver::CheckLog() {
    if (!errors_.empty() && !options_.keepGoing) {
        // The list is emptied before the throw, so a caller that catches the failure does not meet
        // the same errors at the next check.
        Fail("an error was logged: {}", std::exchange(errors_, {}).front());
    }
}

// keepGoing has no say here: errors collected along the way still fail the run at its end.
void Driver::Finish() {
    if (!errors_.empty()) {
        Fail("{} error(s) were logged, the first: {}", errors_.size(), errors_.front());
    }
    for (const ExpectedError& expected : expected_) {
        if (!expected.seen) {
            Fail("the expected error \"{}\" was never logged", expected.text);
        }
    }
}

}  // namespace driver
