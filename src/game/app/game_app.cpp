#include "game/app/game_app.h"

#include "engine/core/strings.h"
#include "engine/platform/device.h"
#include "engine/platform/window.h"
#include "engine/render/artwork.h"
#include "engine/scene/timers.h"
#include "engine/scene/world.h"
#include "engine/text/markup.h"
#include "engine/ui/ui.h"
#include "game/app/command_line.h"
#include "game/display/reward_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/device_settings.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/services/session_popups.h"
#include "game/player/user_option.h"
#include "services/services.h"

namespace game {
namespace {

constexpr float kIconSeconds = 0.2f;

}  // namespace

void GameApp::Options::Read(CommandLine& commandLine) {
    profile = commandLine.TakeValue("--profile").value_or(profile);
    server = commandLine.TakeValue("--server").value_or(server);
    if (const std::optional<std::string> size = commandLine.TakeValue("--size")) {
        constexpr int kLargest = 8192;
        const std::vector<std::string_view> sides = Split(*size, 'x');
        app.width = ParseInt(sides.front()).value_or(0);
        app.height = ParseInt(sides.back()).value_or(0);
        if (sides.size() != 2 || std::min(app.width, app.height) <= 0 ||
            std::max(app.width, app.height) > kLargest) {
            Fail("--size takes a width and a height in pixels, such as 540x960");
        }
    }
}

GameApp::GameApp(const Options& options) : app_(options.app) {
    if (!options.profile.empty()) {
        Profile::SetFolder(options.profile);
    }
    Log::OpenFile(Profile::folder() / "log.txt");
    Log::Info("Gladeward {} on {}", Device::appVersion(), Device::operatingSystem());
    // The icon is drawn once the team logo is up: the logo begins as soon as the window can show it.
    Timer::After(
        this, kIconSeconds,
        [] {
            if (Window* window = Window::Current()) {
                window->SetIcon(Sprite::Find("Emblem").artwork().svg);
            }
        },
        Clock::Real);
    services::Services::Start(
        {.serverUrl = options.server, .scripted = options.app.headless, .pace = options.pace});
    // Texts name a tower's picture by the tower's number, and a currency's by its reward type. The two
    // ranges of numbers do not meet.
    MarkedText::resolveSprite = [](const std::string& name) {
        const std::optional<int> number = ParseInt(name);
        if (!number) {
            return name;
        }
        if (!ChartManager::IsIDExist(Chart::Chart_Tower, *number) &&
            ChartManager::IsIDExist(Chart::Chart_Reward, *number)) {
            return RewardDisplay::GetRewardIcon(static_cast<RewardType>(*number));
        }
        return TowerDisplay::GetTowerIcon(static_cast<UnitType>(*number));
    };
    Ui::SetTranslator([](std::string_view key) { return Lan::Get(key); });
    // The floors below the screens' kit reach the popups, the session its dialogs and the foundation the
    // device's settings through these.
    Overlay::Answer(&PopUpManager::AsOverlay());
    SessionDialogs::Answer(&SessionPopups::Get());
    DeviceSettings::Answer(&UserOption::AsDeviceSettings());
}

GameApp::~GameApp() {
    World::Clear();
    services::Services::Stop();
}

void GameApp::Start() {
    World::LoadScene(SceneManager::kTeamLogo);
}

}  // namespace game
