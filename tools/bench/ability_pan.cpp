#include "bench/ability_pan.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <numbers>
#include <vector>

#include "bench/window.h"
#include "driver/driver.h"
#include "driver/targets.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/scene/node.h"
#include "engine/ui/pan_view.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"

namespace bench {
namespace {

using namespace engine;
constexpr int kFinger = 0;
// Each drag holds the finger down this long, swinging it to and fro along its direction.
constexpr std::chrono::duration<double> kDrag{2.5};
constexpr double kSwingSeconds = 1.0;
constexpr float kSwingPixels = 180;
// Frames before the first drag, for the atlas and the caches to fill.
constexpr std::chrono::duration<double> kWarmUp{1.0};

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

    WindowedLoop loop(540, 960);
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
        framesPerSecond.push_back(run.FramesPerSecond());
        all.Add(run);
    }
    std::cout << fmt::format(
                     "ability_pan_fps {:.3g}\nability_pan_frame_ms {:.3g} {:.3g}\n"
                     "ability_pan_step_list_picture_ms {:.3g} {:.3g} {:.3g}\n",
                     Median(framesPerSecond), Median(all.workMs), P99(all.workMs), Median(all.stepMs),
                     Median(all.listMs), Median(all.pictureMs))
              << std::flush;
}

}  // namespace

void MeasureAbilityPan() {
    const SharedDisplay display;
    InProcessOfItsOwn("the Ability page's pan", Measure);
}

}  // namespace bench
