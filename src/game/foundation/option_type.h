#pragma once

#include "game/foundation/prelude.h"

namespace game {

ENGINE_ENUM(OptionType, BGM, Sfx, MovingPad, Quality, DmgFont, Vibe, LowPerformance, Chat, HideMonHp);

// The new value of an option: a volume for BGM and Sfx, a switch for the others.
struct OptionValue {
    OptionValue(float newVolume) : volume(newVolume), on(newVolume > 0) {}
    OptionValue(bool isOn) : volume(isOn ? 1.0f : 0.0f), on(isOn) {}

    float volume;
    bool on;
};

}  // namespace game
