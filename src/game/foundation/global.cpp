/*
 * Sets up screen, input, language and store once per process and keeps the values that later calls
 * build on. Initialize stores the screen size before it applies the performance option, because
 * SetResolution works from that stored size. A later change of the option takes the same path and
 * still uses the size from the start.
 */
#include "game/foundation/global.h"

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/text/text_layout.h"
#include "game/foundation/debug_log.h"
#include "game/foundation/device_settings.h"
#include "game/foundation/main_ui_helper.h"

namespace game {

void Global::Initialize() {
    if (std::exchange(isInitialized, true)) {
        return;
    }
    Input::SetMultiTouch(true);
    Screen::SetVerticalSync(false);
    Screen::SetTargetFrameRate(60);
    originalWidth = Screen::width();
    originalHeight = Screen::height();
    const DeviceSettings& settings = DeviceSettings::Get();
    SetPerformance(settings.LowPerformance());
    SetLanguage(settings.Language());
    installerStore = MainUiHelper::GetAndroidStore();
}

void Global::SetLanguage(SystemLanguage value) {
    language = value;
    // Languages other than these three pass an empty tag.
    SetTextLanguage(value == SystemLanguage::Korean               ? "ko"
                    : value == SystemLanguage::Japanese           ? "ja"
                    : value == SystemLanguage::ChineseTraditional ? "zh-Hant"
                                                                  : "");
}

void Global::SetPerformance(bool low) {
    SetResolution(low ? 1280 : 1920);
}

void Global::SetResolution(int maxHeight) {
    // The cap itself is handed on, because a window can grow after the start.
    Screen::SetMaxRenderHeight(maxHeight);
    // The fitted size serves only the log line.
    const IntPair size = FitResolution(originalWidth, originalHeight, maxHeight);
    D::Log(fmt::format("{0} x {1}", size.Item1, size.Item2));
}

IntPair Global::FitResolution(int width, int height, int maxHeight) {
    if (height <= maxHeight) {
        return {width, height};
    }
    // Keeps the aspect ratio and drops the fraction: 1440 x 3200 under a cap of 1920 gives 1440 *
    // 1920 / 3200 = 864, so 864 x 1920.
    return {static_cast<int>(static_cast<float>(width * maxHeight) / static_cast<float>(height)), maxHeight};
}

}  // namespace game
